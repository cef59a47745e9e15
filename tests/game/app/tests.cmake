target_sources(tamberlok_game_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ApplicationTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/CommandLineTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/RecordingTests.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/MatchAllocationTests.cpp
                                            ${CMAKE_SOURCE_DIR}/tests/support/MallocCounter.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/StateMachineTests.cpp)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_app)
