target_sources(tamberlok_platform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimationAssetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationEventTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RagdollTests.cpp
)
