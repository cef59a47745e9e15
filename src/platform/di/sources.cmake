target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Container.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignalBus.cpp
)
