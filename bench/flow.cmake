# Start-up to the home screen's first drawn frame, and resident memory through a windowed
# match from the menu. See bench/flow/StartupBench.cpp.
add_executable(tamberlok_bench_startup ${CMAKE_CURRENT_LIST_DIR}/flow/StartupBench.cpp)
target_link_libraries(tamberlok_bench_startup PRIVATE tamberlok_app)
target_compile_definitions(tamberlok_bench_startup PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
