set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# With the base directory set, every checkout of the project shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD AND CMAKE_CROSSCOMPILING)
    # A cross compiler looks for mold under the target's name, and finds it as the plain linker in mold's own folder.
    add_link_options(-B/usr/libexec/mold)
elseif(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # GCC 12 raises both falsely, from inside std::string and std::optional.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()

set(ADIT_SANITIZE "" CACHE STRING "The value of -fsanitize=")
if(ADIT_SANITIZE)
    add_compile_options(-fsanitize=${ADIT_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
        # Clang 14 cannot compile a coroutine with this check.
        add_compile_options(-fno-sanitize=function)
    endif()
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${ADIT_SANITIZE})
endif()
if(ADIT_SANITIZE MATCHES thread)
    # The thread sanitizer cannot follow a bare fence, and Asio's locks give the same order.
    add_compile_definitions(ASIO_DISABLE_FENCED_BLOCK)
endif()
