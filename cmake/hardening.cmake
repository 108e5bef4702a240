# The usual hardening of a distribution's programs, each flag only where the compiler and linker take
# it (MinGW, clang and g++ differ). The sanitizer and fuzzing builds do their own checking instead.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(RINGUP_HARDEN "Build with stack protector, fortified C library calls, full RELRO and PIE" ON)
# What the package test expects of the programs it unpacks.
set(RINGUP_HARDENED plain)
if(NOT RINGUP_HARDEN OR RINGUP_SANITIZE OR RINGUP_FUZZ OR MSVC)
  return()
endif()
set(RINGUP_HARDENED hardened)

check_cxx_compiler_flag(-fstack-protector-strong RINGUP_HAS_STACK_PROTECTOR)
if(RINGUP_HAS_STACK_PROTECTOR)
  # On the link line as well: MinGW links its stack protector library only when it sees the flag.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
endif()

# Fortified calls need optimization, and a header that knows them: try one that uses a checked call.
set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2")
check_cxx_source_compiles([[
#include <cstring>
int main(int argc, char** argv) {
    char buffer[8];
    std::strcpy(buffer, argc > 1 ? argv[1] : "x");
    return buffer[0];
}]] RINGUP_HAS_FORTIFY)
unset(CMAKE_REQUIRED_FLAGS)
if(RINGUP_HAS_FORTIFY)
  # A compiler that fortifies on its own may pick another level: say which, without a redefinition warning.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

# Windows programs have no ELF sections to protect nor PIE to ask for (their linker relocates them).
if(NOT WIN32)
  check_linker_flag(CXX "-Wl,-z,relro,-z,now" RINGUP_HAS_RELRO_NOW)
  if(RINGUP_HAS_RELRO_NOW)
    add_link_options("-Wl,-z,relro,-z,now")
  endif()
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  else()
    message(STATUS "Position-independent executables not supported here: ${pie_output}")
  endif()
endif()
