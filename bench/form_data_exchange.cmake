folionix_bench(form_data_exchange
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/form_data_exchange_bench.cpp"
  DEPS engine)
