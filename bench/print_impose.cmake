folionix_bench(print_impose
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/print_impose_bench.cpp"
  DEPS print)
