folionix_bench(redact
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/redact_bench.cpp"
  DEPS redact)
