folionix_bench(form_scripts
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/form_scripts_bench.cpp"
  DEPS js)
