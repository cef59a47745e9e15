target_sources(tamberlok_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HapticsTests.cpp ${CMAKE_CURRENT_LIST_DIR}/AnalyticsTests.cpp ${CMAKE_CURRENT_LIST_DIR}/AdNetworkTests.cpp)
