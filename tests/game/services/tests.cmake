target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdsManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalyticsAttributionManagerTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_services)
add_dependencies(tamberlok_game_tests tamberlok_sounds)
