target_sources(tamberlok_platform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EaseTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SequenceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenTests.cpp
)
