# Sanitizer builds. ZARN_SANITIZE=address,undefined builds every library,
# program and test under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer; ZARN_SANITIZE=thread builds under
# ThreadSanitizer, where the unit tests labelled `threads` run (target
# zarn_thread_tests). The fuzz build uses the same flags through
# zarn_use_sanitizers.
include_guard(GLOBAL)

set(ZARN_SANITIZE "" CACHE STRING
    "Build under these sanitizers: address,undefined or thread (empty: none)")
set_property(CACHE ZARN_SANITIZE PROPERTY STRINGS "" "address,undefined" "thread")

# zarn_use_sanitizers(<sanitizers>): compiles and links every target defined
# after the call under them. Undefined behaviour stops the process at once
# rather than being reported and carried on from.
macro(zarn_use_sanitizers sanitizers)
  add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer)
  if("${sanitizers}" MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  add_link_options(-fsanitize=${sanitizers})
endmacro()

if(NOT ZARN_SANITIZE STREQUAL "")
  if(ZARN_FUZZ)
    message(FATAL_ERROR "ZARN_FUZZ brings its own sanitizers; leave ZARN_SANITIZE empty")
  endif()
  if(ZARN_RELEASE)
    message(FATAL_ERROR "ZARN_SANITIZE is for test builds, not ZARN_RELEASE")
  endif()
  if(NOT ZARN_SANITIZE MATCHES "^(address,undefined|address|undefined|thread)$")
    message(FATAL_ERROR "ZARN_SANITIZE must be address,undefined or thread, not '${ZARN_SANITIZE}'")
  endif()
  # clang, as for fuzzing: gcc 12's null-pointer checks stop it from taking
  # a function's address as non-null in a constant expression, which
  # handle.h's requires-clauses need.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZARN_SANITIZE needs clang (CC=clang CXX=clang++)")
  endif()
  zarn_use_sanitizers(${ZARN_SANITIZE})
endif()

# The sanitizer runtimes' default options and the suppression files of
# tests/sanitizers, compiled into every executable of a sanitizer build: a
# test run by CTest, the program that an end-to-end script starts and a
# binary started by hand all report, suppress and fail alike. Also the target
# zarn_thread_tests: the unit tests labelled `threads`. Call once, at the end
# of the top-level list file, when every target exists.
function(zarn_add_sanitizer_defaults)
  if(ZARN_SANITIZE STREQUAL "")
    return()
  endif()
  set(suppressions "${PROJECT_SOURCE_DIR}/tests/sanitizers")
  set(source "${PROJECT_BINARY_DIR}/sanitizers/sanitizer_defaults.cpp")
  configure_file("${suppressions}/sanitizer_defaults.cpp.in" "${source}" @ONLY)
  zarn_executables_below("${PROJECT_SOURCE_DIR}" executables)
  foreach(executable IN LISTS executables)
    target_sources(${executable} PRIVATE "${source}")
  endforeach()
  get_property(thread_tests GLOBAL PROPERTY ZARN_THREAD_TESTS)
  if(thread_tests)
    add_custom_target(zarn_thread_tests)
    add_dependencies(zarn_thread_tests ${thread_tests})
  endif()
endfunction()

# zarn_executables_below(<dir> <out>): every executable target defined in
# <dir> or a folder below it.
function(zarn_executables_below dir out)
  set(found "")
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    zarn_executables_below("${child}" below)
    list(APPEND found ${below})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
