target_sources(tamberlok_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/KeyValueStoreTests.cpp)
# The tests write rows this store never writes, straight through SQLite.
target_link_libraries(tamberlok_platform_tests PRIVATE SQLite::SQLite3)
