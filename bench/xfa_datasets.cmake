folionix_bench(xfa_datasets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xfa_datasets_bench.cpp
  DEPS xfa fmt::fmt)
