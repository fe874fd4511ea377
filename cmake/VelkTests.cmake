# velk_discover_tests(<target> <prefix> [more gtest_discover_tests arguments])
#
# Registers a GoogleTest binary's cases with ctest as "<prefix><Suite>.<Case>". Parameterised
# cases keep the name their generator gives (or their index) and never get the printed bytes
# of their parameter appended, which hold heap addresses that change with every build: names
# stay short and the same from build to build, so that -R filters and --rerun-failed work.
# One prefix per test folder says which layer a case belongs to.
function(velk_discover_tests target prefix)
  gtest_discover_tests(${target} TEST_PREFIX "${prefix}" NO_PRETTY_VALUES NO_PRETTY_TYPES ${ARGN})
endfunction()
