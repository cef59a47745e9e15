target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallRendering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Light.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Matrix4x4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Primitives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrailRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gl/GlProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gl/OverlayPass.cpp
)
target_link_libraries(tamberlok_platform PRIVATE PkgConfig::GLES PkgConfig::STB)

# The build copies the label font into a generated asset folder beside the binaries.
set(TAMBERLOK_GENERATED_ASSETS_DIR "${CMAKE_BINARY_DIR}/generated-assets")
configure_file(/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
               "${TAMBERLOK_GENERATED_ASSETS_DIR}/fonts/DejaVuSans-Bold.ttf" COPYONLY)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TAMBERLOK_GENERATED_ASSETS="${TAMBERLOK_GENERATED_ASSETS_DIR}")
