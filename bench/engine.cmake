folionix_bench(engine
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp"
  DEPS engine test_support)
# The corpus is found beside the source tree, whatever folder the benchmark runs in.
target_compile_definitions(bench_engine PRIVATE ENGINE_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
