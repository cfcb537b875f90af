folionix_bench(inspect
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/inspect_bench.cpp
  DEPS render render_mupdf cos)
