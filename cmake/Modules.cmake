# Helpers that keep every module's build description to one line.

# Flags for the project's own code: strict, warnings are errors. Nothing reads errno after a
# maths call, so sqrt and friends compile to single instructions that can be vectorised.
add_library(mf_warnings INTERFACE)
target_compile_options(mf_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -fno-math-errno)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports std::string concatenation at -O3 as overlapping memcpy (a known false positive).
  target_compile_options(mf_warnings INTERFACE -Wno-restrict)
endif()

add_library(mf_sanitize INTERFACE)
if(MOWFORGE_SANITIZE)
  target_compile_options(mf_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(mf_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# mf_sanitizer_defaults(<executable>)
# In the sanitizer build, the leak checker's view of the EGL driver (tests/SanitizerDefaults.cpp)
# for a test program that may make a GL context. Only programs built for the tests get it: the
# shipped executables carry nothing of the tests.
function(mf_sanitizer_defaults target)
  if(MOWFORGE_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/SanitizerDefaults.cpp)
  endif()
endfunction()

# mf_module(<target> <dir> [DEPS <targets...>] [EXCLUDE <file names...>] [INTERNAL <headers...>])
# A static library of every .cpp in <dir> (an interface library when it has none); EXCLUDE drops
# the sources of those whole file names (e.g. a backend a platform lacks). INTERNAL names the
# module's internal headers: the engine's own code, the tests and the benchmarks may include
# them, the game and the apps may not (scripts/check-layers reads this list); every other header
# of <dir> is the module's public face. A name that is not in <dir> is an error, so neither list
# can outlive its file unnoticed.
function(mf_module target dir)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE;INTERNAL" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(name IN LISTS M_EXCLUDE)
    set(path ${CMAKE_SOURCE_DIR}/${dir}/${name})
    if(NOT path IN_LIST sources)
      message(FATAL_ERROR "mf_module(${target}): EXCLUDE names ${name}, which is not a source in ${dir}")
    endif()
    list(REMOVE_ITEM sources ${path})
  endforeach()
  foreach(name IN LISTS M_INTERNAL)
    if(NOT name MATCHES "\\.h$" OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${name})
      message(FATAL_ERROR "mf_module(${target}): INTERNAL names ${name}, which is not a header in ${dir}")
    endif()
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS} mf_sanitize PRIVATE mf_warnings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS} mf_sanitize)
  endif()
endfunction()

# mf_tests(<target> <dir> [DEPS <targets...>])
# One GoogleTest executable of every .cpp in <dir>, registered with CTest. A folder without a
# test source is an error: a module registered for tests must have them.
function(mf_tests target dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "mf_tests(${target}): ${dir} holds no test source")
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${T_DEPS} mf_test_common GTest::gtest GTest::gtest_main mf_warnings)
  mf_sanitizer_defaults(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MOWFORGE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# mf_bench(<target> <source> [DEPS <targets...>])
function(mf_bench target source)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main mf_warnings)
endfunction()
