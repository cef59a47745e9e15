target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KnifeRingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WeaponTriggerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerControlTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopControlTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoystickViewTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeathRecapTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_player)
target_link_libraries(tamberlok_game_tests PRIVATE SDL2::SDL2)
