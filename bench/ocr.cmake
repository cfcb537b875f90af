folionix_bench(ocr
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/ocr_bench.cpp"
  DEPS ocr engine render_mupdf codec)
# The corpus is found beside the source tree, whatever folder the benchmark runs in.
target_compile_definitions(bench_ocr PRIVATE OCR_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Not a benchmark: the tool that recognises the scans of docs/recognition-check.md, built when
# asked for (cmake --build build --target recognise_pdf).
add_executable(recognise_pdf EXCLUDE_FROM_ALL "${CMAKE_CURRENT_LIST_DIR}/recognise_pdf.cpp")
target_link_libraries(recognise_pdf PRIVATE engine render_mupdf)
set_target_properties(recognise_pdf PROPERTIES FOLIONIX_SHARED_CXX_RUNTIME ON)
