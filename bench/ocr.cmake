folionix_bench(ocr
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/ocr_bench.cpp"
  DEPS ocr engine render_mupdf codec)
# The corpus is found beside the source tree, whatever folder the benchmark runs in.
target_compile_definitions(bench_ocr PRIVATE OCR_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
