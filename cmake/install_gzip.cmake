# Install-time helpers of cmake/install.cmake, run by `cmake --install` and by
# cpack: the files Debian wants compressed (the manual page, the changelog),
# written with `gzip -9n` (no name or time in the header: the same text gives
# the same bytes).

# The absolute path of DIR, a GNUInstallDirs folder (relative to the prefix
# unless absolute), as the installed files see it: without DESTDIR, which
# only stages them (cpack installs into DESTDIR with the prefix /usr). A
# relative prefix is taken from the current folder, as the other files are.
function(quenor_installed_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(path "${dir}")
  else()
    set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  get_filename_component(path "${path}" ABSOLUTE)
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Installs TEXT as DIR/NAME.gz.
function(quenor_install_gz dir name text)
  find_program(QUENOR_GZIP gzip)
  if(NOT QUENOR_GZIP)
    message(FATAL_ERROR "gzip is needed to install ${name}.gz")
  endif()
  quenor_installed_path(full "${dir}")
  set(dest "$ENV{DESTDIR}${full}")
  message(STATUS "Installing: ${dest}/${name}.gz")
  file(MAKE_DIRECTORY "${dest}")
  # Written under its own name then compressed in place: gzip -f replaces an
  # earlier NAME.gz, and takes away an uncompressed NAME left by an old install.
  file(WRITE "${dest}/${name}" "${text}")
  execute_process(COMMAND "${QUENOR_GZIP}" -9nf -- "${name}" WORKING_DIRECTORY "${dest}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${dest}/${name} failed: ${status}")
  endif()
  file(CHMOD "${dest}/${name}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${dest}/${name}.gz" PARENT_SCOPE)
endfunction()

# Installs the manual page SOURCE as DIR/NAME.gz, where the guides' folder it
# names, /usr/share/doc/quenor, becomes DOCDIR of the prefix installed to.
function(quenor_install_man source dir name docdir)
  file(READ "${source}" page)
  quenor_installed_path(full_docdir "${docdir}")
  # The path as roff text: a backslash, minus, space or double quote of the
  # prefix stays itself (and a long path is not hyphenated at its minus signs).
  string(REPLACE "\\" "\\e" roff "${full_docdir}")
  string(REPLACE "-" "\\-" roff "${roff}")
  string(REPLACE " " "\\ " roff "${roff}")
  string(REPLACE "\"" "\\(dq" roff "${roff}")
  string(REPLACE "/usr/share/doc/quenor" "${roff}" page "${page}")
  quenor_install_gz("${dir}" "${name}" "${page}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} PARENT_SCOPE)
endfunction()
