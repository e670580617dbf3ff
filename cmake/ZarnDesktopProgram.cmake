# One executable of the program, built from zarn_desktop_lib with its own
# build settings. The shipped program uses the cache values; end-to-end tests
# build another with a local hosted application, a test certificate and a
# recording opener.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ZarnGrants.cmake)

# zarn_add_desktop_program(TARGET <exe> HOSTED_APP_URL <https origin>
#                          OPENER <program> [TRUST_CERT <pem file>])
function(zarn_add_desktop_program)
  cmake_parse_arguments(ARG "" "TARGET;HOSTED_APP_URL;OPENER;TRUST_CERT" "" ${ARGN})
  foreach(required TARGET HOSTED_APP_URL OPENER)
    if(NOT ARG_${required})
      message(FATAL_ERROR "zarn_add_desktop_program: ${required} is required")
    endif()
  endforeach()
  if(NOT ARG_HOSTED_APP_URL MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${ARG_TARGET}: the hosted application must be an https origin, not '${ARG_HOSTED_APP_URL}'")
  endif()

  string(MAKE_C_IDENTIFIER "${ARG_TARGET}" id)
  set(grants_target "${id}_grants")
  set(grants_symbol "zarn::desktop::${id}::permission_grants")
  set(hosted_app_url "${ARG_HOSTED_APP_URL}")
  string(REGEX REPLACE "^https://([^:/]+).*$" "\\1" hosted_app_host "${ARG_HOSTED_APP_URL}")
  set(opener "${ARG_OPENER}")
  set(trusted_pem "")
  if(ARG_TRUST_CERT)
    file(READ "${ARG_TRUST_CERT}" trusted_pem)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_TRUST_CERT}")
  endif()

  zarn_program_grant_table(TARGET ${grants_target}
    SYMBOL ${grants_symbol}
    DEFINES "ZARN_HOSTED_APP_URL=${ARG_HOSTED_APP_URL}")

  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_settings")
  # configure_file rewrites only on change, so a second build compiles nothing.
  configure_file(${PROJECT_SOURCE_DIR}/desktop/program_settings.h.in "${out_dir}/zarn_program_settings.h" @ONLY)

  add_executable(${ARG_TARGET} ${PROJECT_SOURCE_DIR}/desktop/main.cpp)
  target_include_directories(${ARG_TARGET} PRIVATE "${out_dir}" ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_TARGET} PRIVATE zarn_desktop_lib ${grants_target} zarn_warnings)
endfunction()
