# zarn_embed_text(TARGET <lib> NAMESPACE <c++ namespace> ENTRIES <symbol> <file> [<symbol> <file>...])
# Compiles text files (page scripts) into a static library: each symbol
# becomes `std::string_view <namespace>::<symbol>()`. Regenerated when a
# file changes.
include_guard(GLOBAL)
set(ZARN_EMBED_TEXT_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake")

function(zarn_embed_text)
  cmake_parse_arguments(ARG "" "TARGET;NAMESPACE" "ENTRIES" ${ARGN})
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}")
  set(header "${out_dir}/${ARG_TARGET}.h")
  set(source "${out_dir}/${ARG_TARGET}.cpp")
  set(files)
  set(pairs)
  list(LENGTH ARG_ENTRIES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARG_ENTRIES ${i} symbol)
    list(GET ARG_ENTRIES ${j} file)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND files "${file}")
    list(APPEND pairs "${symbol}=${file}")
  endforeach()
  string(REPLACE ";" "|" pairs_arg "${pairs}")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DSOURCE=${source}
            -DNAMESPACE=${ARG_NAMESPACE} "-DPAIRS=${pairs_arg}" -P "${ZARN_EMBED_TEXT_SCRIPT}"
    DEPENDS ${files} "${ZARN_EMBED_TEXT_SCRIPT}"
    COMMENT "Embedding text for ${ARG_TARGET}"
    VERBATIM)
  add_library(${ARG_TARGET} STATIC "${source}" "${header}")
  target_include_directories(${ARG_TARGET} PUBLIC "${out_dir}")
endfunction()
