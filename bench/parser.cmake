folionix_bench(parser
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/parser_bench.cpp"
  DEPS cos)
