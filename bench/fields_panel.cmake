folionix_bench(fields_panel
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/fields_panel_bench.cpp"
  DEPS ui_window app_core)
# The headless toolkit helper of the window tests.
target_include_directories(bench_fields_panel PRIVATE "${CMAKE_SOURCE_DIR}/tests")
