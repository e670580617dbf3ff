# Links with LLVM's lld where the compiler can use it: the test binaries
# carry tens of megabytes of debug information each, and lld links them about
# four times faster than the default linker. Only the link step changes, so
# the compiler cache still holds every object.

include(CheckLinkerFlag)

option(ZARN_LLD "Link with lld when it is installed" ON)
if(ZARN_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" ZARN_LINKER_LLD_WORKS)
  if(ZARN_LINKER_LLD_WORKS)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
