# The program as end-to-end tests run it: the same library and entry as the
# shipped one, built with a local HTTPS server on a fixed loopback port as
# the hosted application, a certificate made for it, and a recording opener.
# Included by every end-to-end test folder; the first one creates the
# program. The key and certificate are made once per build tree.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ZarnDesktopProgram.cmake)

set(ZARN_E2E_APP_PORT 47450 CACHE STRING "Port of the end-to-end tests' hosted-application server")
set(ZARN_E2E_APP_URL "https://localhost:${ZARN_E2E_APP_PORT}" CACHE INTERNAL "")
set(ZARN_E2E_CERT "${CMAKE_BINARY_DIR}/e2e/e2e-cert.pem" CACHE INTERNAL "")
set(ZARN_E2E_KEY "${CMAKE_BINARY_DIR}/e2e/e2e-key.pem" CACHE INTERNAL "")

if(NOT EXISTS "${ZARN_E2E_CERT}" OR NOT EXISTS "${ZARN_E2E_KEY}")
  find_program(OPENSSL openssl REQUIRED)
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/e2e")
  execute_process(
    COMMAND "${OPENSSL}" req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650
            -subj /CN=localhost -addext subjectAltName=DNS:localhost
            -keyout "${ZARN_E2E_KEY}" -out "${ZARN_E2E_CERT}"
    RESULT_VARIABLE openssl_status
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT openssl_status EQUAL 0)
    message(FATAL_ERROR "could not make the end-to-end test certificate with openssl")
  endif()
endif()

zarn_add_desktop_program(TARGET zarn-desktop-e2e
  HOSTED_APP_URL "${ZARN_E2E_APP_URL}"
  OPENER "${PROJECT_SOURCE_DIR}/tests/support/recording_opener.sh"
  TRUST_CERT "${ZARN_E2E_CERT}")
