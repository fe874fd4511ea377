# velk_discover_tests(<target> <prefix> [more gtest_discover_tests arguments])
#
# Registers a GoogleTest binary's cases with ctest as "<prefix><Suite>.<Case>". Parameterised
# cases keep the name their generator gives (or their index) and never get the printed bytes
# of their parameter appended, which hold heap addresses that change with every build: names
# stay short and the same from build to build, so that -R filters and --rerun-failed work.
# One prefix per test folder says which layer a case belongs to.
#
# The binary is built with velk_test_build (below).
function(velk_discover_tests target prefix)
  velk_test_build(${target})
  gtest_discover_tests(${target} TEST_PREFIX "${prefix}" NO_PRETTY_VALUES NO_PRETTY_TYPES ${ARGN})
endfunction()

# The precompiled header the test binaries share. Only the framework's and the standard
# library's headers go in: ours change too often, and a target's own definitions must not
# affect what the header holds.
add_library(velk_test_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/test_pch.cpp)
target_link_libraries(velk_test_pch PUBLIC GTest::gtest nlohmann_json::nlohmann_json)
target_compile_options(velk_test_pch PRIVATE -Wall -Wextra -Wpedantic -Werror
                       -Wno-missing-field-initializers -O0)
target_precompile_headers(velk_test_pch PRIVATE
  <gtest/gtest.h> <nlohmann/json.hpp> <algorithm> <chrono> <filesystem> <functional> <map>
  <memory> <optional> <set> <sstream> <string> <string_view> <utility> <vector>)

# velk_test_build(<target>)
#
# Builds a test binary or test-support library the way every test target is built: its own
# sources without optimisation (they only drive the libraries, which keep their build type's
# flags) and with the shared precompiled header above, which most of a test source's compile
# time went into. Targets built as position-independent code (the Qt ones) cannot use that
# header and keep their own includes.
function(velk_test_build target)
  target_compile_options(${target} PRIVATE -O0)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  if(NOT "${_libs}" MATCHES "Qt6::")
    target_precompile_headers(${target} REUSE_FROM velk_test_pch)
  endif()
endfunction()
