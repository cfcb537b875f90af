folionix_bench(large_form
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/large_form_bench.cpp"
  DEPS engine)
