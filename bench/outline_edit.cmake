folionix_bench(outline_edit
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/outline_edit_bench.cpp"
  DEPS organize)
