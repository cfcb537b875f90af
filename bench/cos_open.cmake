folionix_bench(cos_open
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cos_open_bench.cpp
  DEPS cos)
