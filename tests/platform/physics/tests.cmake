target_sources(tamberlok_platform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BodyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QueryAndSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriggerNotificationTests.cpp
)
