folionix_bench(optimize
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/optimize_bench.cpp"
  DEPS optimize organize cos)
