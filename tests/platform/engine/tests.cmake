target_sources(tamberlok_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StateDumpTests.cpp)
