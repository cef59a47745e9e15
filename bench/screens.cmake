add_executable(tamberlok_bench_screens ${CMAKE_CURRENT_LIST_DIR}/screens/GameplayPanelBench.cpp)
target_link_libraries(tamberlok_bench_screens PRIVATE tamberlok_screens benchmark::benchmark)
target_compile_definitions(tamberlok_bench_screens PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
