target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WebClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebSettings.cpp
)
target_link_libraries(tamberlok_platform PRIVATE CURL::libcurl)
