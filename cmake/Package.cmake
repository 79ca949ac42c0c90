# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh
# builds and checks it). Installs what cmake/Install.cmake installs, plus the
# manual pages, the bash completion, the copyright and the changelog.

# ruvo-cli writes its manual page and completion at build time (src/cli);
# the editor's and the stand-in's pages are templates carrying the version.
set(ruvo_man ${CMAKE_BINARY_DIR}/man)
configure_file(${PROJECT_SOURCE_DIR}/data/man/ruvo.1.in ${ruvo_man}/ruvo.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/man/ostracom.1.in ${ruvo_man}/ostracom.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/package/changelog.in ${ruvo_man}/changelog @ONLY)

# Without -n, gzip stores the time, and the same sources give another package.
set(ruvo_gzipped)
foreach(page ruvo.1 ruvo-cli.1 ostracom.1 changelog)
    add_custom_command(OUTPUT ${ruvo_man}/${page}.gz
        COMMAND gzip -9nc ${ruvo_man}/${page} > ${ruvo_man}/${page}.gz
        DEPENDS ${ruvo_man}/${page}
        VERBATIM)
    list(APPEND ruvo_gzipped ${ruvo_man}/${page}.gz)
endforeach()
add_custom_target(ruvo-manuals ALL DEPENDS ${ruvo_gzipped})
add_dependencies(ruvo-manuals ruvo-cli-docs)

install(FILES ${ruvo_man}/ruvo.1.gz ${ruvo_man}/ruvo-cli.1.gz ${ruvo_man}/ostracom.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/completion/ruvo-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${ruvo_man}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME ruvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "RUVO developers <ruvo@example.org>")
set(CPACK_PACKAGE_VENDOR Halvent)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and transfer manager for label-printing scales")
# CPack puts the summary first and indents each line of the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"RUVO keeps the master data of label-printing retail scales: articles with
prices, texts and ingredients, sections, VAT, operators, label formats, logos,
keyboard layouts and configuration. It designs label formats, logos and key
layouts on screen, sends the data to the scale through its communication
program, fetches sales reports and prints list reports.

The package holds the editor ruvo, the command-line tool ruvo-cli and a
stand-in communication program for machines without a scale.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.halvent.example)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SQLite driver as a plug-in, which no linker sees.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6sql6-sqlite)
set(CPACK_STRIP_FILES ON)
# The modes of the files and folders do not depend on the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
