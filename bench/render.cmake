# Draws a match-sized frame with software GL at 720 x 1280 and reports draw calls,
# triangles and milliseconds per frame.
add_executable(tamberlok_render_bench ${CMAKE_CURRENT_LIST_DIR}/render/RenderBench.cpp)
target_link_libraries(tamberlok_render_bench PRIVATE tamberlok_platform benchmark::benchmark)
target_include_directories(tamberlok_render_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_compile_definitions(tamberlok_render_bench PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
