folionix_bench(combine_entry_memory
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/combine_entry_memory_bench.cpp
  DEPS ui engine pages cos)
