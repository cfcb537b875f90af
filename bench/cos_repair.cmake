folionix_bench(cos_repair
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cos_repair_bench.cpp
  DEPS cos)
# The fuzz findings are found beside the source tree, whatever folder the benchmark runs in.
target_compile_definitions(bench_cos_repair PRIVATE COS_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
