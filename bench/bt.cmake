add_executable(tamberlok_bench_bt ${CMAKE_CURRENT_LIST_DIR}/bt/BtBench.cpp)
target_link_libraries(tamberlok_bench_bt PRIVATE tamberlok_platform benchmark::benchmark)
