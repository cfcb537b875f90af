folionix_bench(paragraph_typing
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/paragraph_typing_bench.cpp"
  DEPS ui_window engine test_support fonts)
