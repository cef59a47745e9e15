target_sources(tamberlok_game_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DelayServiceTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/CoreTests.cpp)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_core)
