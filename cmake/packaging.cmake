# What `cmake --install` puts under the prefix besides the programs (their install() lines sit with
# their targets), and the packages CPack makes of it: a .deb and a .tar.gz.
include(GNUInstallDirs)

# One documentation folder for both programs, named after the package.
set(ringup_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/ringup)
install(FILES man/ringup.1 man/lineup.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${ringup_doc_dir})
install(FILES examples/bbslist.txt DESTINATION ${ringup_doc_dir}/examples)

set(CPACK_PACKAGE_NAME ringup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "RINGUP maintainers")
set(CPACK_PACKAGE_CONTACT "RINGUP maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BBS lists to and from the dialing directories of 21 terminal programs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "ringup turns a BBS list, a plain text file laid out in columns, into the dialing directory of one\n"
  "of 21 old terminal programs, and reads such a directory back into the list. lineup prints a comma\n"
  "separated file as aligned columns.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "RINGUP maintainers")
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
  endif()
endif()
