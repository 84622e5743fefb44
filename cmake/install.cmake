# Where `cmake --install` puts the game, laid out as desktops and package
# managers look for it, and the Debian package CPack makes of the same files.
include(GNUInstallDirs)

# The one name the desktop entry, the icons and the AppStream file share.
set(VINTRA_APP_ID io.github.vintra_game.Vintra)
set(VINTRA_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS vintra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VINTRA_DIST_DIR}/${VINTRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VINTRA_DIST_DIR}/${VINTRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${VINTRA_DIST_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VINTRA_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cd build && cpack -G DEB` makes vintra_<version>_<arch>.deb; its Depends
# come from the libraries the binary links (dpkg-shlibdeps), so they name
# runtime packages, never -dev ones.
set(CPACK_PACKAGE_NAME vintra)
set(CPACK_PACKAGE_VENDOR "Vintra developers")
set(CPACK_PACKAGE_CONTACT "Vintra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down dungeon action game in pixel art")
# The long description, in lines short enough for package tools to show.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Descend through floors generated anew each time, swing a sword at skeletons"
  "and at a bullet-firing plant, cut flowers to collect them or to heal, and get"
  "as deep as you can before you die. Keyboard and mouse or a gamepad.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
