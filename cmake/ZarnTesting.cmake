include(${CMAKE_CURRENT_LIST_DIR}/ZarnSanitizers.cmake)

# zarn_add_unit_test(NAME SOURCES <files> LIBS <targets> [LABELS <labels>])
# One GoogleTest executable, registered with CTest (one CTest entry per
# executable, so the suite stays quick to list and run). The label `threads`
# marks tests that run threads of our own; the ThreadSanitizer build runs
# those (target zarn_thread_tests builds them).
function(zarn_add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main zarn_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    if("threads" IN_LIST ARG_LABELS)
      set_property(GLOBAL APPEND PROPERTY ZARN_THREAD_TESTS ${name})
    endif()
  else()
    set_tests_properties(${name} PROPERTIES LABELS unit)
  endif()
endfunction()

# Fuzz builds (ZARN_FUZZ=ON, clang): every library is instrumented for
# libFuzzer and built under AddressSanitizer and UndefinedBehaviorSanitizer.
if(ZARN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZARN_FUZZ needs clang (CXX=clang++)")
  endif()
  zarn_use_sanitizers(address,undefined)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zarn_add_fuzz_target(NAME SOURCES <files> LIBS <targets> SECONDS <n>
#                      [SEEDS <dir>])
# A libFuzzer executable and a CTest entry that runs it for a bounded time;
# any crash, leak, sanitizer report or hang fails the test. The corpus in the
# build tree comes first, so that is where libFuzzer writes what it finds;
# SEEDS names a checked-in directory of starting inputs (relative to the
# calling directory) that it reads as a second corpus and never writes.
function(zarn_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SECONDS;SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpora "${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus")
  file(MAKE_DIRECTORY "${corpora}")
  if(ARG_SEEDS)
    get_filename_component(seeds "${ARG_SEEDS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT IS_DIRECTORY "${seeds}")
      message(FATAL_ERROR "${name}: no seed directory ${seeds}")
    endif()
    list(APPEND corpora "${seeds}")
  endif()
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ARG_SECONDS} -timeout=10
                   -rss_limit_mb=2048 -print_final_stats=1 ${corpora})
  set_tests_properties(${name} PROPERTIES LABELS fuzz
                       TIMEOUT 600
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
