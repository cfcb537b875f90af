# Helpers shared by the module, test and benchmark folders.

# Unity batches: the files of a target are compiled a few at a time, each batch one translation
# unit that includes them by their path below src/ (or tests/), so the headers they share are
# parsed and their templates instantiated once per batch. The include paths are relative to the
# include directories, never absolute, so that clones in other folders share the compiler cache.
# A file that can't share a batch (its file-local names clash with another file's), or whose
# compile alone is so long that its batch would be the build's longest step, sets
# FOLIONIX_ALONE in a comment of its first lines and is compiled on its own. A target whose files
# each parse the window's whole application state passes a smaller BATCH, so that no batch
# becomes the one long step the build waits for.
# About half of a batch's processor time is parsing the headers its files share, so a library
# batches sixteen files; a test program's files are heavier (each brings its own fixtures and
# the test framework's templates) and batch eight.
set(folionix_unity_batch 16)
set(folionix_unity_test_batch 8)

function(folionix_unity_sources out_var target root)
  if(NOT FOLIONIX_UNITY)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(sources ${ARGN})
  list(SORT sources)
  set(result)
  set(content "")
  set(count 0)
  set(index 0)
  foreach(source IN LISTS sources)
    file(READ "${source}" head LIMIT 400)
    string(FIND "${source}" "${root}/" under_root)
    if(head MATCHES "FOLIONIX_ALONE" OR NOT source MATCHES "\\.cpp$" OR NOT under_root EQUAL 0)
      list(APPEND result "${source}")
      continue()
    endif()
    file(RELATIVE_PATH relative "${root}" "${source}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL folionix_unity_batch)
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp")
      file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
      list(APPEND result "${batch}")
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    set(batch "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp")
    file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
    list(APPEND result "${batch}")
  endif()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# folionix_module(NAME [BATCH n] SOURCES ... DEPS ...): static library NAME, headers included as
# <NAME/x.hpp>.
function(folionix_module name)
  cmake_parse_arguments(ARG "" "BATCH" "SOURCES;DEPS" ${ARGN})
  if(ARG_BATCH)
    set(folionix_unity_batch ${ARG_BATCH})
  endif()
  folionix_unity_sources(sources ${name} "${CMAKE_SOURCE_DIR}/src" ${ARG_SOURCES})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# folionix_test(NAME [UNITY] [BATCH n] SOURCES ... DEPS ...): a GoogleTest executable registered
# with CTest.
# UNITY compiles its files in unity batches like a library's (for test programs whose files
# keep their local names apart; FOLIONIX_UNITY_TESTS does it for every test program).
# Every test program links test_support (tests/support), the helpers the programs share.
# Tests run with the source tree as working directory, so fixtures are found as tests/data/...
# and the shared corpus as ../shared/corpus/... (no absolute path is compiled in, so a clone in
# another folder reuses the compiler cache).
function(folionix_test name)
  cmake_parse_arguments(ARG "UNITY" "BATCH" "SOURCES;DEPS" ${ARGN})
  set(folionix_unity_batch ${folionix_unity_test_batch})
  if(ARG_BATCH)
    set(folionix_unity_batch ${ARG_BATCH})
  endif()
  if(FOLIONIX_UNITY_TESTS OR ARG_UNITY)
    folionix_unity_sources(sources ${name} "${CMAKE_SOURCE_DIR}/tests" ${ARG_SOURCES})
  else()
    set(sources ${ARG_SOURCES})
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support test_private_environment
                        GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    # Tesseract's OpenMP runtime reads its thread limit when it is loaded; one thread per
    # recognition keeps tests that run side by side from starving each other.
    PROPERTIES ENVIRONMENT "OMP_THREAD_LIMIT=1")
endfunction()

# folionix_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (bench_NAME).
function(folionix_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(bench_${name} PROPERTIES FOLIONIX_SHARED_CXX_RUNTIME ON)
endfunction()

# folionix_test_without_office_faces(PROGRAM FILTER): runs PROGRAM's tests FILTER once more with
# the faces of a bare machine only (tests/data/fontconfig/without-office-faces.conf leaves out
# what an office suite and TeX install), so that a behaviour which must hold whatever faces are
# installed is checked both ways wherever the suite runs.
function(folionix_test_without_office_faces program filter)
  set(test_name "${program}:${filter}:without-office-faces")
  add_test(NAME "${test_name}" COMMAND ${program} "--gtest_filter=${filter}" --gtest_brief=1)
  set_tests_properties("${test_name}" PROPERTIES
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    ENVIRONMENT "OMP_THREAD_LIMIT=1;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/data/fontconfig/without-office-faces.conf")
endfunction()

# folionix_test_without_hyphenation(PROGRAM FILTER): runs PROGRAM's tests FILTER once more with
# no hyphenation dictionary at all (the dictionaries' folder pointed at one that isn't there), so
# that what line breaking does without one is checked wherever the suite runs, beside what it
# does with the machine's own.
function(folionix_test_without_hyphenation program filter)
  set(test_name "${program}:${filter}:without-hyphenation")
  add_test(NAME "${test_name}" COMMAND ${program} "--gtest_filter=${filter}" --gtest_brief=1)
  set_tests_properties("${test_name}" PROPERTIES
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    ENVIRONMENT "OMP_THREAD_LIMIT=1;FOLIONIX_HYPHENATION_DIR=${CMAKE_BINARY_DIR}/no-hyphenation-dictionaries")
endfunction()
