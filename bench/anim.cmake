add_executable(tamberlok_bench_anim ${CMAKE_CURRENT_LIST_DIR}/anim/AnimBench.cpp)
target_link_libraries(tamberlok_bench_anim PRIVATE tamberlok_platform benchmark::benchmark)
target_compile_definitions(tamberlok_bench_anim PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
