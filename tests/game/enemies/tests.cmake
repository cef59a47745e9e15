target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EnemyManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TravelerEnemyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnemyCharacterControllerTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_enemies)
