# The browser build's libraries. Emscripten's sysroot hides /usr/include (its libc must win), so
# the header-only libraries the project uses are linked into one small include directory made
# here, holding only nlohmann, glm, stb and boost (header-only parts), and offered as the targets the native build gets from
# find_package. There is no SQLite in the browser: saves go to localStorage.
set(MF_WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${MF_WEB_INCLUDE_DIR})
foreach(lib nlohmann glm stb boost)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "The browser build needs /usr/include/${lib} (scripts/setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${MF_WEB_INCLUDE_DIR}/${lib} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MF_WEB_INCLUDE_DIR})
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MF_WEB_INCLUDE_DIR})

# Debian emscripten's libc++ has only the integer forms of std::to_chars / from_chars; this
# header adds the floating-point ones before every source (and nothing where they exist).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/engine/platform/web/FloatCharConv.h")
