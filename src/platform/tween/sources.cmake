target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ease.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tween.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenShake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TweenSystem.cpp
)
