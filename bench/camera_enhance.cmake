folionix_bench(camera_enhance
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_enhance_bench.cpp
  DEPS engine render_mupdf fmt::fmt)
