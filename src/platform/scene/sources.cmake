target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World.cpp
)
