# Adds every direct subfolder of DIR that has a CMakeLists.txt, so a new
# component or test folder joins the build without editing a shared list.
function(zarn_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
