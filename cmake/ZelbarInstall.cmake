# Installing like a desktop program: the two programs, their manual pages,
# the desktop entry, the icons, the AppStream metainfo and the user guide,
# each in its XDG or FHS place; and the Debian package CPack builds from them.
include(GNUInstallDirs)

set(ZELBAR_APP_ID org.zelbar.Zelbar)
set(ZELBAR_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
set(ZELBAR_GUIDE_PATH ${CMAKE_INSTALL_FULL_DOCDIR}/user-guide.md)
# PNG sizes the icon theme looks for; the SVG serves every other size.
set(ZELBAR_ICON_SIZES 16 32 48 64 128 256)
set(ZELBAR_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/${ZELBAR_APP_ID}.svg)
set(data ${CMAKE_BINARY_DIR}/data)

install(TARGETS zelbar-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zelbar)
  install(TARGETS zelbar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Manual pages, compressed as Debian keeps them (-n: no time stamp inside).
find_program(GZIP gzip REQUIRED)
set(man_pages)
foreach(page zelbar zelbar-cli)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${data}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${data}/man/${page}.1.gz
                     COMMAND ${GZIP} -9 -n -f -k ${data}/man/${page}.1
                     DEPENDS ${data}/man/${page}.1)
  list(APPEND man_pages ${data}/man/${page}.1.gz)
endforeach()
add_custom_target(zelbar_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Icons: the SVG as drawn, and PNGs rendered from it at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size ${ZELBAR_ICON_SIZES})
  set(png ${data}/icons/${size}x${size}/${ZELBAR_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/icons/${size}x${size}
                     COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZELBAR_ICON_SVG}
                     DEPENDS ${ZELBAR_ICON_SVG})
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zelbar_icons ALL DEPENDS ${icon_pngs})
install(FILES ${ZELBAR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${PROJECT_SOURCE_DIR}/data/${ZELBAR_APP_ID}.metainfo.xml ${data}/${ZELBAR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${data}/${ZELBAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET zelbar)
  install(FILES ${PROJECT_SOURCE_DIR}/data/${ZELBAR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${ZELBAR_DOC_DIR})
# Debian looks for the licence under this name.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${ZELBAR_DOC_DIR} RENAME copyright)

# `make package`: a .deb whose dependencies dpkg-shlibdeps reads from the
# programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelbar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelbar developers")
set(CPACK_PACKAGE_CONTACT "The Zelbar developers <developers@zelbar.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for text-based multi-user games such as MUME")
set(CPACK_PACKAGE_DESCRIPTION "Zelbar connects to a MUD over Telnet or a raw TCP stream, shows the game
in its own colour terminal and puts a scripting engine between the player
and the server: aliases, actions, markers, variables, key bindings, timers,
logs, an automap with speedwalk and MUME's remote editing. zelbar-cli
offers the same client in a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
