# What `cmake --install` puts under its prefix (every destination is relative,
# so a prefix or DESTDIR holds it all), and the Debian package made of it
# (`cpack` in the build folder, or ./package).

set(ORVANTA_SHARE ${CMAKE_INSTALL_DATADIR})
install(TARGETS orvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The tables and the demo working folder; ~/Orvanta is made from it.
install(DIRECTORY data/ DESTINATION ${ORVANTA_SHARE}/orvanta
  REGEX "/PS/.+[.]([Pp][Ss]|png|PNG|svg|pdf)$" EXCLUDE)  # what a developer printed there
install(FILES README.md DESTINATION ${ORVANTA_SHARE}/doc/orvanta)
install(DIRECTORY docs/ DESTINATION ${ORVANTA_SHARE}/doc/orvanta/docs)

# Debian keeps manual pages compressed.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/orvanta.1.gz
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/man/orvanta.1 > ${CMAKE_BINARY_DIR}/orvanta.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/man/orvanta.1 VERBATIM)
add_custom_target(orvanta_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/orvanta.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/orvanta.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES desktop/orvanta.desktop DESTINATION ${ORVANTA_SHARE}/applications)
install(FILES desktop/orvanta-mime.xml DESTINATION ${ORVANTA_SHARE}/mime/packages RENAME orvanta.xml)
foreach(size 48 128 256)
  install(FILES desktop/icons/orvanta-${size}.png
    DESTINATION ${ORVANTA_SHARE}/icons/hicolor/${size}x${size}/apps RENAME orvanta.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvanta developers <developers@orvanta.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lattice vectors of crystals and quasicrystals as a rotating picture")
# The package's long description, below the summary.
set(CPACK_PACKAGE_DESCRIPTION "Orvanta holds the lattice vectors of a crystal or of a quasicrystal (a five-
or six-dimensional lattice) with their connections, and shows them as a
rotating picture, mono or red/cyan stereo, in direct or reciprocal, external
or internal space. It edits, measures, expands them by symmetry and
transforms them; opens crystal structures from CIF files; shows polyhedra and
diffraction patterns, computed from a structure or read from a file; and
writes pictures as PostScript, SVG, PDF and PNG.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
