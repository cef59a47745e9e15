target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoxCollider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletHeap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CapsuleCollider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactTracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallPhysics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsQueries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rigidbody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SphereCollider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriggerOverlap.cpp
)
target_link_libraries(tamberlok_platform PRIVATE PkgConfig::BULLET)
