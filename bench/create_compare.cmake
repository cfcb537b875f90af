folionix_bench(create_compare
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/create_compare_bench.cpp
  DEPS engine render_mupdf codec)
