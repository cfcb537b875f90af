folionix_bench(edit_latency
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/edit_latency_bench.cpp"
  DEPS engine test_support)
