add_executable(tamberlok_bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui/UiBench.cpp)
target_link_libraries(tamberlok_bench_ui PRIVATE tamberlok_platform benchmark::benchmark)
target_compile_definitions(tamberlok_bench_ui PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
