folionix_bench(render_bombs
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/render_bombs_bench.cpp"
  DEPS render_mupdf render)
# The bomb files are made by the renderer tests' own maker.
target_include_directories(bench_render_bombs PRIVATE "${CMAKE_SOURCE_DIR}/tests/render_mupdf")
target_link_libraries(bench_render_bombs PRIVATE ZLIB::ZLIB)
