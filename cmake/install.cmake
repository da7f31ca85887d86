# Install: the program to bin, its manual page to share/man/man1, the README,
# the guides (docs/), the examples, the copyright and the changelog to
# share/doc/quenor, keeping the relative links of the guides:
#   cmake --install BUILD --prefix PREFIX     (make install PREFIX=...)
# and a Debian package of the same files:
#   cd BUILD && cpack -G DEB                  (make deb)
include(GNUInstallDirs)

# Installing needs only the program: `make install` and cpack do not build
# the whole test suite first (the Makefile builds the program before).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS quenor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Bound at load time, read-only relocations (linker flags only: the compiler's
# flags, and so the floating point, stay as they are).
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,relro,-z,now" QUENOR_LINKER_BIND_NOW)
if(QUENOR_LINKER_BIND_NOW)
  target_link_options(quenor PRIVATE "LINKER:-z,relro,-z,now")
endif()
# The manual page and the changelog compressed with gzip -9n, as Debian wants
# them (cmake/install_gzip.cmake). docs/quenor.1 names the guides' folder as
# /usr/share/doc/quenor: the installed page names DOCDIR of the prefix
# installed to (cmake --install --prefix, or /usr for cpack).
install(CODE "include(\"${CMAKE_CURRENT_LIST_DIR}/install_gzip.cmake\")
quenor_install_man(\"${PROJECT_SOURCE_DIR}/docs/quenor.1\" \"${CMAKE_INSTALL_MANDIR}/man1\" quenor.1
                   \"${CMAKE_INSTALL_DOCDIR}\")
file(READ \"${PROJECT_SOURCE_DIR}/packaging/changelog\" quenor_changelog)
quenor_install_gz(\"${CMAKE_INSTALL_DOCDIR}\" changelog \"\${quenor_changelog}\")")
# The licence, as Debian's machine-readable copyright file, and the README.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
set(QUENOR_MAINTAINER "quenor developers <quenor-dev@lists.quenor.org>" CACHE STRING
    "Maintainer field of the Debian package (name <address>)")
# A build folder configured before keeps the old default, on localhost, which
# lintian refuses.
if(QUENOR_MAINTAINER STREQUAL "quenor maintainers <quenor@localhost>")
  set_property(CACHE QUENOR_MAINTAINER PROPERTY VALUE "quenor developers <quenor-dev@lists.quenor.org>")
endif()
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
