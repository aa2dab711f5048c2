find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Protobuf REQUIRED)
find_package(spdlog REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(Httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LuaJit REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
pkg_check_modules(Sound REQUIRED IMPORTED_TARGET alsa openal sndfile)
pkg_check_modules(Thrift REQUIRED IMPORTED_TARGET thrift)
pkg_check_modules(Utf8proc REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)

# The VM is linked in: a call from a script into the host then costs a third less than through the shared library,
# where each of the VM's functions is reached through a table. The Lua modules find its functions in the program.
find_library(LUAJIT_STATIC libluajit-5.1.a REQUIRED)
add_library(LuaJitArchive STATIC IMPORTED)
set_target_properties(LuaJitArchive PROPERTIES IMPORTED_LOCATION ${LUAJIT_STATIC})
add_library(LuaJitStatic INTERFACE)
target_include_directories(LuaJitStatic INTERFACE ${LuaJit_INCLUDE_DIRS})
target_link_libraries(LuaJitStatic INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,LuaJitArchive>" ${CMAKE_DL_LIBS} m)
target_link_options(LuaJitStatic INTERFACE
    LINKER:--export-dynamic-symbol=lua_*,--export-dynamic-symbol=luaL_*,--export-dynamic-symbol=luaopen_*)

# The .pc files of the Lua modules would pull in a second Lua.
foreach(module cjson lpeg socket)
    find_library(LUA_MODULE_${module} lua5.1-${module} REQUIRED)
    list(APPEND LUA_MODULES ${LUA_MODULE_${module}})
endforeach()
