target_sources(tamberlok_game_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PilotTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/AutopilotLoopTests.cpp)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_autopilot tamberlok_app)
