# What `cmake --install` puts under the prefix besides the programs (their install() lines sit with
# their targets), and the packages CPack makes of it: a .deb and a .tar.gz.
include(GNUInstallDirs)

# One documentation folder for both programs, named after the package.
set(ringup_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/ringup)
install(FILES README.md DESTINATION ${ringup_doc_dir})
# Debian's place and name for the licence; plain text is one of the forms it takes.
install(FILES LICENSE DESTINATION ${ringup_doc_dir} RENAME copyright)
install(FILES examples/bbslist.txt examples/syncterm.lst examples/dialdirectory.xml examples/bbslist.csv DESTINATION ${ringup_doc_dir}/examples)
# The manual pages and the changelog (compressed where gzip is there: always on Debian).
if(NOT WIN32)
  find_program(RINGUP_GZIP gzip)
endif()
configure_file(cmake/install_docs.cmake.in install_docs.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/install_docs.cmake)

set(CPACK_PACKAGE_NAME ringup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The address is a placeholder until the project has one to publish.
set(ringup_maintainer "RINGUP maintainers <maintainers@ringup.invalid>")
set(CPACK_PACKAGE_VENDOR "RINGUP maintainers")
set(CPACK_PACKAGE_CONTACT "${ringup_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BBS lists to and from the dialing directories of 21 terminal programs")
# Debian shows the description as it stands: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "ringup turns a BBS list, a plain text file laid out in columns, into the\n"
  "dialing directory of one of 21 old terminal programs, and reads such a\n"
  "directory back into the list. lineup prints a comma separated file as\n"
  "aligned columns.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ringup_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The programs link the C++ runtime dynamically; without dpkg-shlibdeps to work that out, name it.
find_program(RINGUP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RINGUP_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libstdc++6")
endif()

include(CPack)

# The package test needs the programs built for this machine and the Debian tools to unpack them.
if(RINGUP_TESTS AND NOT CMAKE_CROSSCOMPILING)
  find_program(RINGUP_DPKG_DEB dpkg-deb)
  if(RINGUP_DPKG_DEB)
    add_subdirectory(tests/package)
  else()
    message(WARNING "dpkg-deb not found (Debian package dpkg): the package tests are left out")
    add_test(NAME package.not_built
      COMMAND ${CMAKE_COMMAND} -E echo "package tests not built: dpkg-deb not found (Debian package dpkg)")
    set_tests_properties(package.not_built PROPERTIES SKIP_REGULAR_EXPRESSION "not built")
  endif()
endif()
