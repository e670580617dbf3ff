# Compiles through ccache where it is installed, so a rebuild after a small
# change, another build type, or a second clone on the same machine (CI runs
# in a fresh clone of its own) reuses the objects already made.
#
# Paths under the source tree are made relative before hashing, and the
# working folder is left out of the hash even with debug information, so two
# clones in different folders share their objects. Debug information then
# names the sources relative to the build folder, which gdb resolves from it.

option(ZARN_CCACHE "Compile through ccache when it is installed" ON)
if(ZARN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZARN_CCACHE_PROGRAM ccache)
  if(ZARN_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
                 ${ZARN_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()
