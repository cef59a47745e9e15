target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FieldList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateLibrary.cpp
)
