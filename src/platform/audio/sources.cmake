target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSource.cpp
)
find_package(SDL2_mixer REQUIRED CONFIG)
target_link_libraries(tamberlok_platform PRIVATE SDL2_mixer::SDL2_mixer)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/AudioDevice.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TAMBERLOK_GENERATED_ASSETS="${TAMBERLOK_GENERATED_ASSETS_DIR}")
