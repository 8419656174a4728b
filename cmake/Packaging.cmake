# The package's documentation folder, as a Debian package carries it: the
# copyright and the compressed changelog of debian/. A package build leaves
# them to debhelper (ASSEGNI_INSTALL_DEBIAN_DOCS=OFF).
find_program(GZIP_PROGRAM gzip REQUIRED)
if(ASSEGNI_INSTALL_DEBIAN_DOCS)
  set(ASSEGNI_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${ASSEGNI_CHANGELOG_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND ${GZIP_PROGRAM} -n -9 -c ${PROJECT_SOURCE_DIR}/debian/changelog > ${ASSEGNI_CHANGELOG_GZ}
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
  add_custom_target(assegni_doc ALL DEPENDS ${ASSEGNI_CHANGELOG_GZ})
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${ASSEGNI_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Manual pages, compressed as Debian installs them (no name or time inside).
# Their header line names the release of debian/changelog.
list(GET ASSEGNI_MONTH_NAMES ${ASSEGNI_RELEASE_MONTH} month_name)
foreach(page assegni assegni-cli)
  set(source ${PROJECT_SOURCE_DIR}/resources/man/${page}.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(TOUPPER ${page} title)
  string(REGEX REPLACE "^\\.TH [^\n]*" ".TH ${title} 1 \"${month_name} ${ASSEGNI_RELEASE_YEAR}\" \"Assegni ${ASSEGNI_VERSION}\" \"User Commands\""
         text "${text}")
  set(page_file ${PROJECT_BINARY_DIR}/man/${page}.1)
  file(WRITE ${page_file}.new "${text}")
  file(COPY_FILE ${page_file}.new ${page_file} ONLY_IF_DIFFERENT)
  set(compressed ${page_file}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${GZIP_PROGRAM} -n -9 -c ${page_file} > ${compressed}
    DEPENDS ${page_file} VERBATIM)
  list(APPEND ASSEGNI_MAN_PAGES ${compressed})
endforeach()
add_custom_target(assegni_man ALL DEPENDS ${ASSEGNI_MAN_PAGES})
install(FILES ${ASSEGNI_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
