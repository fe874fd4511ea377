# libFuzzer targets, built with Debian's clang whatever the main compiler is, and each run for a
# few seconds as a test.
#
#   velk_add_fuzzer(NAME <test and target name>
#                   SOURCES <the entry file, then the sources it links>
#                   [DEPENDS <headers the sources include>]
#                   [INCLUDES <include folders>]
#                   [LIBS <libraries to link, as the linker takes them>]
#                   [DICT <dictionary file>]
#                   CORPUS <folder of committed seeds>
#                   [SECONDS <run time, default 10>])
#
# A clang that cannot link the libFuzzer runtime must not break everybody's build: it is probed
# once per build folder, and without it no fuzz target is added.

find_program(VELK_CLANGXX NAMES clang++-14 clang++)

function(_velk_fuzz_probe)
  if(NOT VELK_CLANGXX OR DEFINED VELK_FUZZ_OK)
    return()
  endif()
  set(_dir ${CMAKE_BINARY_DIR}/velk-fuzz-probe)
  file(MAKE_DIRECTORY ${_dir})
  file(WRITE ${_dir}/probe.cpp
       "#include <cstddef>\n#include <cstdint>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${VELK_CLANGXX} -std=c++20 -fsanitize=fuzzer,address,undefined
                          ${_dir}/probe.cpp -o ${_dir}/probe
                  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(_rc EQUAL 0)
    set(VELK_FUZZ_OK ON CACHE INTERNAL "clang++ can build libFuzzer targets")
  else()
    set(VELK_FUZZ_OK OFF CACHE INTERNAL "clang++ can build libFuzzer targets")
    message(STATUS "${VELK_CLANGXX} cannot link libFuzzer; fuzz targets skipped")
  endif()
endfunction()

function(velk_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;DICT;CORPUS;SECONDS" "SOURCES;DEPENDS;INCLUDES;LIBS" ${ARGN})
  if(NOT F_NAME OR NOT F_SOURCES OR NOT F_CORPUS)
    message(FATAL_ERROR "velk_add_fuzzer needs NAME, SOURCES and CORPUS")
  endif()
  # The fuzzers carry AddressSanitizer and UndefinedBehaviorSanitizer themselves: the
  # sanitizer builds of the suite need not build and run them again.
  if(VELK_SANITIZE)
    return()
  endif()
  _velk_fuzz_probe()
  if(NOT VELK_CLANGXX OR NOT VELK_FUZZ_OK)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 10)
  endif()

  set(_bin ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}er)
  set(_includes)
  foreach(_dir IN LISTS F_INCLUDES)
    list(APPEND _includes -I${_dir})
  endforeach()
  add_custom_command(
    OUTPUT ${_bin}
    COMMAND ${VELK_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -Wall -Wextra -Wpedantic -Werror
            -Wno-missing-field-initializers ${_includes} ${F_SOURCES} ${F_LIBS} -o ${_bin}
    DEPENDS ${F_SOURCES} ${F_DEPENDS}
    COMMENT "Building ${F_NAME} with ${VELK_CLANGXX}"
    VERBATIM)
  add_custom_target(${F_NAME} ALL DEPENDS ${_bin})

  set(_work ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}-corpus)
  file(MAKE_DIRECTORY ${_work})
  set(_dict)
  if(F_DICT)
    set(_dict -dict=${F_DICT})
  endif()
  # New inputs go to the work folder; the committed seeds are only read.
  add_test(NAME ${F_NAME}
           COMMAND ${_bin} -max_total_time=${F_SECONDS} -timeout=5 -rss_limit_mb=1024 ${_dict}
                   ${_work} ${F_CORPUS})
endfunction()
