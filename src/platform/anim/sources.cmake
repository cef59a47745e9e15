target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimationClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorLayerPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorPose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ragdoll.cpp
)
