folionix_bench(page_marks
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/page_marks_bench.cpp"
  DEPS edit)
