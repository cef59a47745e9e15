target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Runtime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateDump.cpp
)
