# What makes the installed program a desktop program: its menu entry, its
# icon in the sizes the desktop asks for, and its AppStream description.
set(ASSEGNI_DESKTOP ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${ASSEGNI_DESKTOP}/org.assegni.Assegni.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The project's pages, its maintainer and the release come from debian/ (cmake/Release.cmake).
configure_file(${ASSEGNI_DESKTOP}/org.assegni.Assegni.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/desktop/org.assegni.Assegni.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/org.assegni.Assegni.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ASSEGNI_DESKTOP}/icons/assegni.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${ASSEGNI_DESKTOP}/icons/assegni-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME assegni.png)
  # Where they are installed relative to share/assegni, for the build tree's program.
  configure_file(${ASSEGNI_DESKTOP}/icons/assegni-${size}.png
                 ${PROJECT_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps/assegni.png COPYONLY)
endforeach()
configure_file(${ASSEGNI_DESKTOP}/org.assegni.Assegni.desktop
               ${PROJECT_BINARY_DIR}/share/applications/org.assegni.Assegni.desktop COPYONLY)

