folionix_bench(field_detection
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/field_detection_bench.cpp"
  DEPS forms)
# The corpus is found beside the source tree, whatever folder the benchmark runs in.
target_compile_definitions(bench_field_detection PRIVATE
  FIELD_DETECTION_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
