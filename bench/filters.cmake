folionix_bench(filters
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/filters_bench.cpp
  DEPS filters ZLIB::ZLIB)
