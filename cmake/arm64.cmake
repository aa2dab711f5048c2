# The build for a phone's processor, with Debian's cross compiler and the arm64 form of the libraries beside the build
# machine's own. The programs run under the emulator, which the tests start them through.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# GCC notes that GCC 10 changed how a pair of doubles is passed by value, at each such call: all of it is built by one.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
