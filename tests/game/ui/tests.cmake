target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UIManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_ui)
