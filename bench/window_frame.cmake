folionix_bench(window_frame
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/window_frame_bench.cpp"
  DEPS ui_window app_core)
# The private X server helper of the window tests.
target_include_directories(bench_window_frame PRIVATE "${CMAKE_SOURCE_DIR}/tests")
