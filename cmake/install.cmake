# Install: the program to bin, its manual page to share/man/man1, the README,
# the guides (docs/) and the examples to share/doc/quenor, keeping the
# relative links of the guides:
#   cmake --install BUILD --prefix PREFIX     (make install PREFIX=...)
# and a Debian package of the same files:
#   cd BUILD && cpack -G DEB                  (make deb)
include(GNUInstallDirs)

# Installing needs only the program: `make install` and cpack do not build
# the whole test suite first (the Makefile builds the program before).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS quenor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/quenor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/docs/report.md
  ${PROJECT_SOURCE_DIR}/docs/method.md
  ${PROJECT_SOURCE_DIR}/docs/formats.md
  ${PROJECT_SOURCE_DIR}/docs/json.md
  ${PROJECT_SOURCE_DIR}/docs/json-schema.json
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/figures DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package.
set(QUENOR_MAINTAINER "quenor maintainers <quenor@localhost>" CACHE STRING
    "Maintainer field of the Debian package (name <address>)")
set(CPACK_PACKAGE_NAME quenor)
set(CPACK_PACKAGE_VENDOR "quenor")
set(CPACK_PACKAGE_CONTACT "${QUENOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reduced stress tensor from fault-slip data")
set(CPACK_PACKAGE_DESCRIPTION
  "quenor finds the reduced stress tensor (the three principal stress axes and\n"
  "the ratio R) that best explains fault-slip measurements: fault planes,\n"
  "striations and senses of slip. It writes a text report, and on request a\n"
  "JSON result, a self-contained web page and SVG pictures (stereonets, Mohr\n"
  "diagram, histogram of misfits), with a verification search and bootstrap\n"
  "confidence cones.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUENOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The binary's dependencies, the C and C++ runtime libraries: found by
# dpkg-shlibdeps (Debian package dpkg-dev) when it is there, else listed.
find_program(QUENOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUENOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.35), libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
endif()
include(CPack)
