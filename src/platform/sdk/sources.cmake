target_sources(tamberlok_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AdNetwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Advertisement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalyticsLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Attribution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameAnalytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Haptics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallSdks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Monetization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdkSettings.cpp
)
