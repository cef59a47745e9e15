target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CanvasGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlyphCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RichText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Selectable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Slider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetLookup.cpp
)

# The widget pictures: each SVG source in assets/ui/pictures is rendered to a PNG by the build.
find_program(TAMBERLOK_RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB _ui_svgs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/ui/pictures/*.svg")
set(_ui_pngs)
foreach(_svg IN LISTS _ui_svgs)
  get_filename_component(_name "${_svg}" NAME_WE)
  set(_png "${TAMBERLOK_GENERATED_ASSETS_DIR}/ui/${_name}.png")
  add_custom_command(OUTPUT "${_png}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${TAMBERLOK_GENERATED_ASSETS_DIR}/ui"
                     COMMAND ${TAMBERLOK_RSVG_CONVERT} -o "${_png}" "${_svg}"
                     DEPENDS "${_svg}" VERBATIM)
  list(APPEND _ui_pngs "${_png}")
endforeach()
add_custom_target(tamberlok_ui_pictures ALL DEPENDS ${_ui_pngs})
add_dependencies(tamberlok_platform tamberlok_ui_pictures)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/InstallUi.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TAMBERLOK_GENERATED_ASSETS="${TAMBERLOK_GENERATED_ASSETS_DIR}")
