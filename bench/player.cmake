add_executable(tamberlok_bench_player ${CMAKE_CURRENT_LIST_DIR}/player/RingBench.cpp)
target_link_libraries(tamberlok_bench_player PRIVATE tamberlok_player)
target_compile_definitions(tamberlok_bench_player PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
