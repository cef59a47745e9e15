add_executable(tamberlok_bench_match ${CMAKE_CURRENT_LIST_DIR}/match/MatchBench.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/MallocCounter.cpp)
target_include_directories(tamberlok_bench_match PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(tamberlok_bench_match PRIVATE tamberlok_app)
target_compile_definitions(tamberlok_bench_match PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
