target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptedInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlInput.cpp
)
