# The C++ runtime linked into the programs: a process then starts with a fifth of the work (the
# dynamic loader no longer resolves the C++ library's symbols, 2.0 million instructions against 0.4
# million for a run of an empty list), and the programs depend on the C library alone. The C library
# itself stays shared, as the systems that run these programs expect.
include(CheckLinkerFlag)

option(RINGUP_STATIC_RUNTIME "Link the C++ runtime into the programs" ON)
if(NOT RINGUP_STATIC_RUNTIME OR RINGUP_SANITIZE OR RINGUP_FUZZ OR MSVC OR APPLE OR WIN32)
  return()
endif()
check_linker_flag(CXX "-static-libstdc++" RINGUP_HAS_STATIC_LIBSTDCXX)
if(RINGUP_HAS_STATIC_LIBSTDCXX)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -static-libstdc++ -static-libgcc")
endif()
