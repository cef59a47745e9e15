target_sources(tamberlok_platform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BehaviourTreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtConformanceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtNodeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtParserTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtPortTests.cpp
)
