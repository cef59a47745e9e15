target_sources(tamberlok_platform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CameraTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DemoSceneTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderModeTests.cpp
)
