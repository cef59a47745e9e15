# The real arena drawn with a window at the match camera, frame by frame: draw calls,
# triangles, CPU and submit time, resident memory. See bench/frame/ArenaFrameBench.cpp.
add_executable(tamberlok_frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame/ArenaFrameBench.cpp)
target_link_libraries(tamberlok_frame_bench PRIVATE tamberlok_app)
target_compile_definitions(tamberlok_frame_bench PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
