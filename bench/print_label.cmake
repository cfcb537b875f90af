folionix_bench(print_label
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/print_label_bench.cpp"
  DEPS ui_window app_core)
