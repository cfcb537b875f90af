folionix_bench(content_parse
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/content_parse_bench.cpp"
  DEPS content)
# The fuzz findings are found beside the source tree, whatever folder the benchmark runs in.
target_compile_definitions(bench_content_parse PRIVATE CONTENT_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
