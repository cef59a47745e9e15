target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
)
