add_executable(tamberlok_bench_core ${CMAKE_CURRENT_LIST_DIR}/core/CoreBench.cpp)
target_link_libraries(tamberlok_bench_core PRIVATE tamberlok_platform benchmark::benchmark)
