# Helpers shared by the module, test and benchmark folders.

# folionix_module(NAME SOURCES ... DEPS ...): static library NAME, headers included as <NAME/x.hpp>.
function(folionix_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# folionix_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
# Tests run with the source tree as working directory, so fixtures are found as tests/data/...
# and the shared corpus as ../shared/corpus/... (no absolute path is compiled in, so a clone in
# another folder reuses the compiler cache).
function(folionix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
endfunction()

# folionix_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (bench_NAME).
function(folionix_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
endfunction()
