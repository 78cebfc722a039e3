# Cross-building for 64-bit Windows with Debian's mingw-w64, the variant
# with POSIX threads (std::thread and friends need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime goes into each program, so that an .exe needs only
# the DLLs every Windows has. -static-libstdc++ alone would leave the POSIX
# threads library as a DLL of its own; -static takes it in too (the system
# DLLs stay dynamic, being import libraries).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under wine, which CTest and test discovery start them with.
find_program(RECPEEK_WINE wine)
if(RECPEEK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECPEEK_WINE})
endif()
