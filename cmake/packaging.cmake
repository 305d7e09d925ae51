# What `cmake --install` puts where (GNU install directories), and the Debian package that
# `cpack -G DEB` makes of it.
install(TARGETS kinrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kinrel-unicode kinrel-pdf LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kinrel)

# Debian keeps man pages compressed; -n leaves the name and time out, so the same page always
# gives the same bytes.
set(man_pages "")
foreach(page kinrel.1 kinrel-gedcom.5)
  string(REGEX MATCH "[0-9]$" man_section ${page})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/man/${page} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
    COMMENT "Compressing the man page ${page}")
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${man_section})
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(kr_man_page ALL DEPENDS ${man_pages})

# bash-completion loads it from here by the command's name when kinrel is first completed.
install(FILES ${CMAKE_SOURCE_DIR}/completion/kinrel
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Every Debian package names its copyright holders and terms, machine-readably, and keeps its
# changelog compressed beside them.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(compressed_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${compressed_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${compressed_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(kr_changelog ALL DEPENDS ${compressed_changelog})
install(FILES ${compressed_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The database files only: the report would write its work files beside them, so users copy
# the directory somewhere writable first.
install(FILES ${CMAKE_SOURCE_DIR}/examples/demo/INDIV2.DAT ${CMAKE_SOURCE_DIR}/examples/demo/MARR2.DAT
              ${CMAKE_SOURCE_DIR}/examples/demo/NAME2.DAT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kinrel/demo)
# Its GEDCOM source opens from where it is installed: the database is made in the user's cache.
install(FILES ${CMAKE_SOURCE_DIR}/examples/demo.ged DESTINATION ${CMAKE_INSTALL_DATADIR}/kinrel)

set(CPACK_GENERATOR DEB)
# Where the program was built to be installed is where the package puts it (/usr with the
# package preset); the program knows its installed directory.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_NAME kindrex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "relatives report for PAF 2.1 genealogy databases")
# The summary is the Description's first line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kinrel reports, for one starting individual of a genealogy database in
the PAF 2.1 format (INDIV2.DAT, MARR2.DAT, NAME2.DAT), every relative the
database connects to that person, each under the name of the
relationship, with a count per section and a sorted index of names.
It runs as an 80 x 25 colour menu program in a terminal, and from the
command line for scripts. A demo database is in /usr/share/kinrel/demo.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Kindrex maintainers <maintainers@users.noreply.c-seed-95316a6b.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF of a report embeds the monospaced DejaVu face; lp queues it to the default printer,
# the Noto faces draw the scripts DejaVu lacks, the Droid fallback Chinese, Japanese and Korean,
# and dot draws the pictures of --format svg.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-core, fonts-droid-fallback, graphviz")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${CPACK_PACKAGE_NAME})
include(CPack)
