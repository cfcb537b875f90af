folionix_bench(xfa_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xfa_layout_bench.cpp
  DEPS xfa cos platform)
