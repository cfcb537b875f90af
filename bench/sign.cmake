folionix_bench(sign
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sign_bench.cpp
  DEPS sign cos test_support)
