# The permission table is generated at build time from a capability and the
# permission manifests by tools/gen_grants (zarn_gen_grants).
include_guard(GLOBAL)

# zarn_builtin_permission_manifests(<out-var>)
# The manifests of the shell's built-in services, "core" first.
function(zarn_builtin_permission_manifests out)
  set(dir "${PROJECT_SOURCE_DIR}/shell/acl/manifests")
  set(files)
  foreach(name core app event image menu path resources tray webview window)
    list(APPEND files "${dir}/${name}.json")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zarn_program_permission_manifests(<out-var>)
# The manifests the program's table is built from: the built-in ones, then
# those of the services the program adds.
function(zarn_program_permission_manifests out)
  zarn_builtin_permission_manifests(files)
  list(APPEND files
    "${PROJECT_SOURCE_DIR}/services/opener/permissions.json"
    "${PROJECT_SOURCE_DIR}/services/window_state/permissions.json")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zarn_generate_grant_table(TARGET <lib> CAPABILITY <file> MANIFESTS <files...>
#                           SYMBOL <function name> [DEFINES NAME=VALUE...])
# Creates the static library <lib> with the generated table. Its header,
# included as "<lib>.h", declares
#   zarn::Result<zarn::acl::GrantTable> <SYMBOL>();
# which builds the live table (patterns compiled once, on each call).
# ${ZARN_PREVIEW_ORIGIN}, ${ZARN_SITE_ORIGIN}, ${ZARN_HOSTED_APP_URL} and
# ${ZARN_DEV_SERVER_URL} in the capability's remote patterns take the cache
# values; DEFINES adds or overrides placeholders.
function(zarn_generate_grant_table)
  cmake_parse_arguments(ARG "" "TARGET;CAPABILITY;SYMBOL" "MANIFESTS;DEFINES" ${ARGN})
  foreach(required TARGET CAPABILITY SYMBOL MANIFESTS)
    if(NOT ARG_${required})
      message(FATAL_ERROR "zarn_generate_grant_table: ${required} is required")
    endif()
  endforeach()

  cmake_path(ABSOLUTE_PATH ARG_CAPABILITY BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set(manifests)
  set(manifest_args)
  foreach(file IN LISTS ARG_MANIFESTS)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND manifests "${file}")
    list(APPEND manifest_args --manifest "${file}")
  endforeach()

  set(defines
    "ZARN_PREVIEW_ORIGIN=${ZARN_PREVIEW_ORIGIN}"
    "ZARN_SITE_ORIGIN=${ZARN_SITE_ORIGIN}"
    "ZARN_HOSTED_APP_URL=${ZARN_HOSTED_APP_URL}"
    "ZARN_DEV_SERVER_URL=${ZARN_DEV_SERVER_URL}"
    ${ARG_DEFINES})
  set(define_args)
  foreach(define IN LISTS defines)
    list(APPEND define_args --define "${define}")
  endforeach()

  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}")
  set(header "${out_dir}/${ARG_TARGET}.h")
  set(source "${out_dir}/${ARG_TARGET}.cpp")
  # Rewritten only when a value changes, so a changed build setting
  # regenerates the table with any generator.
  set(settings "${out_dir}/settings.txt")
  string(JOIN "\n" settings_text ${defines} "SYMBOL=${ARG_SYMBOL}")
  file(CONFIGURE OUTPUT "${settings}" CONTENT "${settings_text}\n" @ONLY)

  add_custom_command(
    OUTPUT "${source}" "${header}"
    COMMAND zarn_gen_grants
            --capability "${ARG_CAPABILITY}" ${manifest_args} ${define_args}
            --symbol "${ARG_SYMBOL}" --header "${header}" --source "${source}"
    DEPENDS zarn_gen_grants "${ARG_CAPABILITY}" ${manifests} "${settings}"
    COMMENT "Resolving permission table ${ARG_TARGET}"
    VERBATIM)

  add_library(${ARG_TARGET} STATIC "${source}" "${header}")
  target_include_directories(${ARG_TARGET} PUBLIC "${out_dir}")
  target_link_libraries(${ARG_TARGET} PUBLIC zarn_acl PRIVATE zarn_warnings)
endfunction()

# zarn_program_grant_table(TARGET <lib> SYMBOL <function name> [DEFINES NAME=VALUE...])
# The program's own table: the main-access capability over the built-in and
# service manifests. Tests and benches use it too, so they check the table
# the program ships; only DEFINES (origins) may differ.
function(zarn_program_grant_table)
  cmake_parse_arguments(ARG "" "TARGET;SYMBOL" "DEFINES" ${ARGN})
  zarn_program_permission_manifests(manifests)
  zarn_generate_grant_table(TARGET ${ARG_TARGET}
    CAPABILITY ${PROJECT_SOURCE_DIR}/desktop/config/capabilities/main-access.json
    MANIFESTS ${manifests}
    SYMBOL ${ARG_SYMBOL}
    DEFINES ${ARG_DEFINES})
endfunction()
