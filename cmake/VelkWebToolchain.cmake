# What the browser build needs beside emscripten's own system root: the header-only libraries
# from the host's Debian packages, reached through a folder that holds only them (the host's
# /usr/include as a whole would bring glibc's headers in), and no test binaries.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "VELK_WITH_WEB needs the emscripten toolchain: use the preset `web`")
endif()

set(_velk_host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${_velk_host_headers})
foreach(_header nlohmann xxhash.h xxh3.h)
  if(NOT EXISTS /usr/include/${_header})
    message(FATAL_ERROR "/usr/include/${_header} is missing: ./velk deps installs it")
  endif()
  file(CREATE_LINK /usr/include/${_header} ${_velk_host_headers}/${_header} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_velk_host_headers})
# xxHash header-only: its functions are compiled into the caller, no library to link.
add_library(velk_xxhash INTERFACE)
target_include_directories(velk_xxhash SYSTEM INTERFACE ${_velk_host_headers})
target_compile_definitions(velk_xxhash INTERFACE XXH_INLINE_ALL)

# The layers' own test folders stay out of the browser build; everything else is added as
# written.
macro(add_subdirectory _velk_dir)
  get_filename_component(_velk_leaf "${_velk_dir}" NAME)
  if(NOT _velk_leaf STREQUAL "tests")
    _add_subdirectory(${ARGV})
  endif()
endmacro()

# Stand-ins for the test helpers that layer folders call outside their tests folder: a test
# binary declared there is left out of the build (its test framework is not in this one).
function(velk_add_fuzzer)
endfunction()
function(velk_discover_tests target)
  set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
endfunction()
function(velk_test_build target)
  set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
endfunction()
foreach(_gtest GTest::gtest GTest::gtest_main GTest::gmock GTest::gmock_main)
  add_library(${_gtest} INTERFACE IMPORTED)
endforeach()

# The layers catch what the JSON reader and the standard library throw; emscripten leaves
# exception catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Where the page is put together (the build's plain names in the stage, the published page in
# app), and the glue it is made of.
set(VELK_WEB_APP_DIR ${CMAKE_BINARY_DIR}/app)
set(VELK_WEB_STAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(VELK_WEB_GLUE_DIR ${CMAKE_SOURCE_DIR}/platform/web/glue)
