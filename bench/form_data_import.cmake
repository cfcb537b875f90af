folionix_bench(form_data_import
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/form_data_import_bench.cpp"
  DEPS engine jobs test_support)
