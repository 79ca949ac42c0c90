# Where `cmake --install` puts the programs, the desktop entry, the icon, the
# software-centre description and the help pages.
include(GNUInstallDirs)

# The id the desktop knows the editor by: the desktop entry's and the icon's
# name and the AppStream id. The program hands the same id to Qt.
set(RUVO_APP_ID example.halvent.ruvo)

# Our libraries are static and Qt comes from the system, so the installed
# programs need no run path of their own (and the linker left no room for one).
set_target_properties(ruvo ruvo-cli ostracom PROPERTIES INSTALL_RPATH "")
install(TARGETS ruvo ruvo-cli ostracom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ruvo_data ${PROJECT_SOURCE_DIR}/data)
install(FILES ${ruvo_data}/desktop/ruvo.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    RENAME ${RUVO_APP_ID}.desktop)
install(FILES ${ruvo_data}/desktop/${RUVO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(ruvo_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${ruvo_data}/icons/ruvo.svg
    DESTINATION ${ruvo_icons}/scalable/apps
    RENAME ${RUVO_APP_ID}.svg)
foreach(size 48 64 128 256)
    install(FILES ${ruvo_data}/icons/app/ruvo-${size}.png
        DESTINATION ${ruvo_icons}/${size}x${size}/apps
        RENAME ${RUVO_APP_ID}.png)
endforeach()

# The editor shows the pages it carries in its resources; the installed copy
# is for reading them in a browser.
install(DIRECTORY ${ruvo_data}/help/
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/help
    FILES_MATCHING PATTERN "*.html" PATTERN "*.css")
