# Install rules and the Debian package.
include(GNUInstallDirs)

install(TARGETS recpeek recpeek-length recpeek-fields RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian policy wants manual pages compressed, and -n keeps the name and
# time out of the archive so that two builds of one source give one file.
find_program(RECPEEK_GZIP gzip REQUIRED)
set(recpeek_man_pages)
foreach(page recpeek.1 recpeek-length.1 recpeek-fields.1)
  set(source ${PROJECT_SOURCE_DIR}/doc/${page})
  set(copy ${PROJECT_BINARY_DIR}/doc/${page})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${RECPEEK_GZIP} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND recpeek_man_pages ${copy}.gz)
endforeach()
add_custom_target(recpeek_man_page ALL DEPENDS ${recpeek_man_pages})
install(FILES ${recpeek_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME recpeek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "recpeek developers")
set(CPACK_PACKAGE_CONTACT "recpeek developers <dev@recpeek.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen terminal viewer for files of fixed-length records")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "recpeek shows the first 64000 bytes of a file, or of standard input, as\n"
    "records of equal length, one record to a screen row, in up to three\n"
    "stacked panes: characters as code page 437 glyphs, hexadecimal and\n"
    "decimal. The record length and the start offset can be changed while\n"
    "viewing, which makes the layout of a file of fixed records easy to find.\n"
    "recpeek-length finds the record length and start offset by itself and\n"
    "opens the viewer aligned at the first record. recpeek-fields infers the\n"
    "fields of the records, describes them as a C declaration or a Kaitai\n"
    "Struct description, and decodes every record as CSV.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The packaged tree must not depend on the umask of whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Without dpkg-dev the dependencies cannot be computed from the binary;
# these are what dpkg-shlibdeps finds for it on Debian 12.
find_program(RECPEEK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RECPEEK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libtinfo6 (>= 6)")
endif()

include(CPack)
