# Installs the program as a desktop application (bin/, a desktop entry, the
# icons, AppStream data) and describes its Debian package for CPack. The
# desktop entry, the icon, the AppStream id, the window class and the D-Bus
# name are all the configuration's identifier, so the desktop groups the
# window with its launcher and a launch from there reaches the running one.
include(GNUInstallDirs)

set(config_source "${PROJECT_SOURCE_DIR}/desktop/config/zarn.conf.json")
file(READ "${config_source}" config_text)
string(JSON ZARN_IDENTIFIER GET "${config_text}" identifier)
string(JSON ZARN_VERSION GET "${config_text}" version)
if(NOT ZARN_IDENTIFIER STREQUAL "to.zarn.desktop")
  message(FATAL_ERROR "desktop/packaging names its files after to.zarn.desktop, "
                      "but the configuration's identifier is ${ZARN_IDENTIFIER}")
endif()

set(packaging "${PROJECT_SOURCE_DIR}/desktop/packaging")
set(icons "${PROJECT_SOURCE_DIR}/desktop/icons")
set(hicolor "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

install(TARGETS zarn-desktop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${packaging}/${ZARN_IDENTIFIER}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${icons}/128x128.png" DESTINATION "${hicolor}/128x128/apps"
        RENAME "${ZARN_IDENTIFIER}.png")
install(FILES "${icons}/128x128@2x.png" DESTINATION "${hicolor}/256x256/apps"
        RENAME "${ZARN_IDENTIFIER}.png")
install(FILES "${packaging}/${ZARN_IDENTIFIER}.svg" DESTINATION "${hicolor}/scalable/apps")
configure_file("${packaging}/${ZARN_IDENTIFIER}.metainfo.xml.in"
               "${CMAKE_CURRENT_BINARY_DIR}/${ZARN_IDENTIFIER}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${ZARN_IDENTIFIER}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The Debian package. Debian spells a pre-release with "~" so that
# 1.0.0~beta.0 sorts before 1.0.0.
string(REPLACE "-" "~" debian_version "${ZARN_VERSION}")
set(CPACK_PACKAGE_NAME "zarn-desktop")
set(CPACK_PACKAGE_VERSION "${ZARN_VERSION}")
set(CPACK_PACKAGE_VENDOR "Zarn")
set(CPACK_PACKAGE_CONTACT "Zarn developer <dev@zarn.to>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "distraction-free news reader for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Zarn is a news reader that keeps to the news. This program opens Zarn in\n"
    "a window of its own, remembers where that window was, and sends links\n"
    "to other sites to the web browser. Closing the window keeps Zarn running,\n"
    "and opening it again from the launcher brings the same window back.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_VERSION "${debian_version}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZARN_SITE_ORIGIN}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The opener hands links to the desktop's default handler through xdg-open,
# which knows each desktop's own tools. Recommended, not required: without
# it the program launches the default handler through GIO itself.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
