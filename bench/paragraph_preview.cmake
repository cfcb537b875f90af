folionix_bench(paragraph_preview
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/paragraph_preview_bench.cpp"
  DEPS engine)
