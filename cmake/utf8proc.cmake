# utf8proc, for the display width of a character: Debian's libutf8proc-dev, or a build of it in the
# folder UTF8PROC_ROOT (include/ and lib/; the Windows script makes one). The static library comes
# first, so the programs need nothing installed beside them. Gives the target utf8proc::utf8proc.
if(TARGET utf8proc::utf8proc)
  return()
endif()
if(UTF8PROC_ROOT)
  find_path(UTF8PROC_INCLUDE_DIR utf8proc.h PATHS ${UTF8PROC_ROOT}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a utf8proc PATHS ${UTF8PROC_ROOT}/lib
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_UTF8PROC QUIET libutf8proc)
  endif()
  find_path(UTF8PROC_INCLUDE_DIR utf8proc.h HINTS ${PC_UTF8PROC_INCLUDE_DIRS})
  find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a utf8proc HINTS ${PC_UTF8PROC_LIBRARY_DIRS})
endif()
if(NOT UTF8PROC_INCLUDE_DIR OR NOT UTF8PROC_LIBRARY)
  message(FATAL_ERROR "utf8proc not found: install Debian's libutf8proc-dev, or set UTF8PROC_ROOT")
endif()
message(STATUS "utf8proc: ${UTF8PROC_LIBRARY}")
add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
set_target_properties(utf8proc::utf8proc PROPERTIES
  IMPORTED_LOCATION ${UTF8PROC_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${UTF8PROC_INCLUDE_DIR})
if(UTF8PROC_LIBRARY MATCHES "\\.a$")
  # Without it the header declares the functions as imported from a DLL on Windows.
  set_property(TARGET utf8proc::utf8proc PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
endif()
