target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoreSetup.cpp
)
target_link_libraries(tamberlok_platform PRIVATE SQLite::SQLite3)
