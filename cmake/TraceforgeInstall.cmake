# Installing like a Linux program: the two programs (with the language file beside them), the data
# under share/traceforge, the desktop entry, its icon and the layout file type. A Debian package
# comes from the same rules through CPack (scripts/package.sh).
include(GNUInstallDirs)

set(TF_DATA_DIR ${CMAKE_INSTALL_DATADIR}/traceforge)

install(TARGETS traceforge-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET traceforge)
  install(TARGETS traceforge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/SPRACHE.INI DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/desktop/traceforge.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/desktop/traceforge.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES data/desktop/traceforge-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME traceforge.xml)
endif()
install(DIRECTORY data/macros/ DESTINATION ${TF_DATA_DIR}/Makros)
install(DIRECTORY data/help/ DESTINATION ${TF_DATA_DIR}/help)
install(FILES data/demo/demo.tfl DESTINATION ${TF_DATA_DIR}/demo)

set(CPACK_PACKAGE_NAME traceforge)
set(CPACK_PACKAGE_VENDOR "Traceforge")
set(CPACK_PACKAGE_CONTACT "Traceforge developers <traceforge@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for printed-circuit-board layouts")
set(CPACK_PACKAGE_DESCRIPTION
    "Draws single- and double-sided boards with tracks, pads, zones and text, checks design rules, routes connections and writes Gerber, Excellon and HPGL files.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, desktop-file-utils")
include(CPack)
