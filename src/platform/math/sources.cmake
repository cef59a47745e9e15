target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Quaternion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmoothDamp.cpp
)
