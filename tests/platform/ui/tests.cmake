target_sources(tamberlok_platform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LayoutTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetPixelTests.cpp
)
