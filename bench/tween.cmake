add_executable(tamberlok_bench_tween ${CMAKE_CURRENT_LIST_DIR}/tween/TweenBench.cpp)
target_link_libraries(tamberlok_bench_tween PRIVATE tamberlok_platform benchmark::benchmark)
