folionix_bench(page_organize
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/page_organize_bench.cpp"
  DEPS organize platform)
