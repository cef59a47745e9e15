target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Timers.cpp
)
