# What makes the installed program a desktop program: its menu entry, its
# icon in the sizes the desktop asks for, and its AppStream description.
set(ASSEGNI_DESKTOP ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${ASSEGNI_DESKTOP}/org.assegni.Assegni.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ASSEGNI_DESKTOP}/org.assegni.Assegni.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ASSEGNI_DESKTOP}/icons/assegni.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${ASSEGNI_DESKTOP}/icons/assegni-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME assegni.png)
endforeach()

# The package's documentation folder: copyright and the compressed changelog
# that Debian asks every package to carry.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ASSEGNI_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz)
add_custom_command(OUTPUT ${ASSEGNI_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
  COMMAND ${GZIP_PROGRAM} -n -9 -c ${PROJECT_SOURCE_DIR}/resources/doc/changelog > ${ASSEGNI_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/doc/changelog VERBATIM)
add_custom_target(assegni_doc ALL DEPENDS ${ASSEGNI_CHANGELOG_GZ})
install(FILES ${PROJECT_SOURCE_DIR}/resources/doc/copyright ${ASSEGNI_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages, compressed as Debian installs them.
foreach(page assegni assegni-cli)
  set(source ${PROJECT_SOURCE_DIR}/resources/man/${page}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -n -9 -c ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  list(APPEND ASSEGNI_MAN_PAGES ${compressed})
endforeach()
add_custom_target(assegni_man ALL DEPENDS ${ASSEGNI_MAN_PAGES})
install(FILES ${ASSEGNI_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
