# A Debian package of the installed program (scripts/package builds it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME assegni)
set(CPACK_PACKAGE_VENDOR "Assegni")
set(CPACK_PACKAGE_CONTACT "Assegni developers <assegni@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print bank checks onto pre-printed check sheets")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Assegni keeps check layouts and lists of checks in one archive (a file, or a\n database on a PostgreSQL server shared by several desks) and\n prints every check of a list exactly where the pre-printed sheet has its\n fields, with the amount in figures and in words (Italian, English or\n Spanish). It includes assegni-cli for scripts and machines without a\n display.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the SQLite and
# PostgreSQL drivers of QtSql, the fonts the checks are measured with, Qt's
# own translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
