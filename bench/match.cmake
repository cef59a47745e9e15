add_executable(tamberlok_bench_match ${CMAKE_CURRENT_LIST_DIR}/match/MatchBench.cpp)
target_link_libraries(tamberlok_bench_match PRIVATE tamberlok_app)
target_compile_definitions(tamberlok_bench_match PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
