folionix_bench(covering_faces
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/covering_faces_bench.cpp"
  DEPS fonts)
