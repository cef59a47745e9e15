# Physics and crowd under a match's load: plain executable, see bench/physics/PhysicsNavBench.cpp.
add_executable(tamberlok_physics_bench
  ${CMAKE_CURRENT_LIST_DIR}/physics/MatchLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics/PhysicsNavBench.cpp
)
target_link_libraries(tamberlok_physics_bench PRIVATE tamberlok_platform)
target_compile_definitions(tamberlok_physics_bench PRIVATE TAMBERLOK_ASSETS="${CMAKE_SOURCE_DIR}/assets")
