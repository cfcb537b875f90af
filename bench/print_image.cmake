folionix_bench(print_image
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/print_image_bench.cpp"
  DEPS print render_mupdf engine)
