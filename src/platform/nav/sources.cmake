target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InstallNavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavAgents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavMeshAgent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavMeshBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavMeshSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavMeshSurface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavWaypoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavigationSystem.cpp
)
target_include_directories(tamberlok_platform PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(tamberlok_platform PRIVATE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
