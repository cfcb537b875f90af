folionix_bench(edit_latency
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/edit_latency_bench.cpp"
  DEPS engine render_mupdf test_support)
