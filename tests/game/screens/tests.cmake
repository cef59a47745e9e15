target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameplayPanelTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameplayRulesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuScreenTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProbeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultScreenTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinShopTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_screens)
