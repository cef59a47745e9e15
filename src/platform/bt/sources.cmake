target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Blackboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtBuiltins.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtNodeRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtTreeParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BtTreeInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BehaviourTreeLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BehaviourTree.cpp
)
target_link_libraries(tamberlok_platform PRIVATE tinyxml2::tinyxml2)
