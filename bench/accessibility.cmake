folionix_bench(accessibility
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/accessibility_bench.cpp"
  DEPS a11y)
