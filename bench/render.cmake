folionix_bench(render
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp"
  DEPS render_mupdf engine jobs)

# A whole process to the first picture, run beside `mutool draw` by BM_FirstPageProcess (not
# named bench_*: `scripts/build.sh bench` runs those).
add_executable(first_page_process "${CMAKE_CURRENT_LIST_DIR}/first_page_process.cpp")
target_link_libraries(first_page_process PRIVATE render_mupdf engine jobs)
add_dependencies(bench_render first_page_process)
