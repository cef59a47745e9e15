target_sources(tamberlok_game_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ControlSettingsLoopTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/GameLoopTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/MatchResultTests.cpp)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_app)
