target_sources(tamberlok_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TemplateTests.cpp
                                                ${CMAKE_CURRENT_LIST_DIR}/AssetLimitsTests.cpp
                                                ${CMAKE_CURRENT_LIST_DIR}/FieldListTests.cpp
                                                ${CMAKE_CURRENT_LIST_DIR}/ObjectPoolTests.cpp)
