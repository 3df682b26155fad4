# The web host's cross build: the game compiled to WebAssembly by Debian's clang 19 against
# wasi-libc and libc++ for wasm32. Usage: cmake -DCMAKE_TOOLCHAIN_FILE=host/web/toolchain.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# Debian's libc++abi for wasm32 has no exception runtime: nothing here throws.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(MOLVENTARIK_WEB ON CACHE BOOL "The web host's build" FORCE)
