folionix_bench(preview_fonts
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/preview_fonts_bench.cpp"
  DEPS ui_window engine)
# The made hostile font comes from the tests' helpers.
target_include_directories(bench_preview_fonts PRIVATE "${CMAKE_SOURCE_DIR}/tests")
