# Cross build for Windows x86-64 with the MinGW-w64 GCC of the posix thread model (std::thread and
# std::mutex on winpthreads). The programs link the compiler's runtime statically, so an .exe runs
# without the MinGW DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HELVORD_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HELVORD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HELVORD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HELVORD_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot only; programs (code generators) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${HELVORD_MINGW_TRIPLE})
# A Qt built for Windows (scripts/windows/build-qt) is one more root that packages are found in.
if(HELVORD_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${HELVORD_WINDOWS_QT})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HELVORD_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run through Wine when ctest runs them on the build machine.
find_program(HELVORD_WINE wine)
if(HELVORD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HELVORD_WINE})
endif()
