add_executable(tamberlok_profile_saver ${CMAKE_CURRENT_LIST_DIR}/ProfileSaver.cpp)
target_link_libraries(tamberlok_profile_saver PRIVATE tamberlok_profile)

target_sources(tamberlok_game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ControlSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfilerManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfilerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileProcessTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDataTests.cpp
)
target_link_libraries(tamberlok_game_tests PRIVATE tamberlok_profile)
target_compile_definitions(tamberlok_game_tests PRIVATE
  TAMBERLOK_PROFILE_SAVER="$<TARGET_FILE:tamberlok_profile_saver>")
add_dependencies(tamberlok_game_tests tamberlok_profile_saver)
