# Build settings. Each is a cache variable, so a test harness can point the
# program at a local HTTPS server or a recording opener.

set(ZARN_HOSTED_APP_URL "https://app.zarn.to" CACHE STRING
    "Origin of the hosted application (https, host, optional port, no path)")
set(ZARN_PREVIEW_ORIGIN "https://preview.zarn.to" CACHE STRING
    "Origin of the preview deployment admitted by the permission table (https)")
set(ZARN_SITE_ORIGIN "https://zarn.to" CACHE STRING
    "Origin of the product web site admitted by the permission table (https)")
set(ZARN_DEV_SERVER_URL "http://localhost:3030/" CACHE STRING
    "Address of the loopback development server (port 3030): the configuration's devUrl and an origin the permission table admits")
set(ZARN_OPENER "xdg-open" CACHE STRING
    "Program that opens addresses with the desktop's default handler")
set(ZARN_TEST_TRUST_CERT "" CACHE FILEPATH
    "Test only: a PEM certificate the web view trusts for the hosted host")
option(ZARN_RELEASE "Release build: refuses test-only settings" OFF)

# An https origin: scheme, host, optional port, nothing else.
function(zarn_require_https_origin name)
  set(value "${${name}}")
  if(NOT value MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${name} must be an https origin with no path "
                        "(https://host or https://host:port), not '${value}'")
  endif()
endfunction()

# A loopback http address with a port and the root path, nothing else.
function(zarn_require_loopback_dev_server name)
  set(value "${${name}}")
  if(NOT value MATCHES "^http://(localhost|127\\.0\\.0\\.1|\\[::1\\]):[0-9]+/$")
    message(FATAL_ERROR "${name} must be a loopback http address with a port and the path / "
                        "(http://localhost:port/), not '${value}'")
  endif()
endfunction()

if(NOT ZARN_FUZZ)
  zarn_require_loopback_dev_server(ZARN_DEV_SERVER_URL)
  zarn_require_https_origin(ZARN_HOSTED_APP_URL)
  zarn_require_https_origin(ZARN_PREVIEW_ORIGIN)
  zarn_require_https_origin(ZARN_SITE_ORIGIN)
  if(ZARN_RELEASE AND NOT ZARN_TEST_TRUST_CERT STREQUAL "")
    message(FATAL_ERROR "ZARN_TEST_TRUST_CERT is for tests; a release build refuses it")
  endif()
  if(NOT ZARN_TEST_TRUST_CERT STREQUAL "" AND NOT EXISTS "${ZARN_TEST_TRUST_CERT}")
    message(FATAL_ERROR "ZARN_TEST_TRUST_CERT names no file: ${ZARN_TEST_TRUST_CERT}")
  endif()
endif()

# Bench builds print one timing line on standard error when the first page
# has loaded (bench/startup measures start-up with it); release builds never do.
option(ZARN_BENCH_MARKERS "Bench builds only: print a start-up marker on standard error" OFF)
if(ZARN_RELEASE AND ZARN_BENCH_MARKERS)
  message(FATAL_ERROR "ZARN_BENCH_MARKERS is for bench builds; a release build refuses it")
endif()
