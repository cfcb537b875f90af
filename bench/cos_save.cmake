folionix_bench(cos_save
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cos_save_bench.cpp
  DEPS cos platform jobs)
