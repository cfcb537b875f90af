folionix_bench(render
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp"
  DEPS render_mupdf engine jobs)
