folionix_bench(window_annotations
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/window_annotations_bench.cpp"
  DEPS ui_window engine test_support)
