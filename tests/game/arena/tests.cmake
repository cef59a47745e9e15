target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MapInitManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KnifeRainTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneHelperTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneHelperEffectTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArenaWalkTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FallTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_arena)
