# Drops code and data nothing refers to from the executables of release-type
# builds: the release build that packaging makes (ZARN_RELEASE) and the Release
# build that the benches measure. Each function and object goes into a
# section of its own, and the linker keeps only the sections reachable from
# the entry and the exported symbols. The everyday test build leaves it off:
# the flags would give every object another ccache key, and rebuild them all
# for a smaller file no one ships.

set(zarn_section_gc_default OFF)
if(ZARN_RELEASE OR CMAKE_BUILD_TYPE STREQUAL "Release")
  set(zarn_section_gc_default ON)
endif()
option(ZARN_SECTION_GC "Link the executables with unreferenced sections removed"
       ${zarn_section_gc_default})
if(ZARN_SECTION_GC)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()
