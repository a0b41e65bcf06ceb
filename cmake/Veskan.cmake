# The common headers are precompiled once per build, by vk_pch for the libraries and by
# vk_pch_test for the test executables, and every target reuses them. They are made with only
# the definitions every target has (Qt's core ones): a target may add definitions, but one
# the header was made with and the target lacks would make GCC skip it.

# Test sources are built unoptimised: they only drive the program's code, which keeps its own
# flags; they are half of what a fresh build compiles, and unoptimised they compile in about
# 60% of the time. The test header is precompiled with the same flag, or GCC would not take it.
set(VK_TEST_OPTIONS -O0)

if(VK_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/vk_pch.cpp "// Holds the precompiled header.\n")
  add_library(vk_pch STATIC ${CMAKE_BINARY_DIR}/vk_pch.cpp)
  target_link_libraries(vk_pch PRIVATE Qt6::Core)
  target_include_directories(vk_pch PRIVATE
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(vk_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)

  add_library(vk_pch_test STATIC ${CMAKE_BINARY_DIR}/vk_pch.cpp)
  target_link_libraries(vk_pch_test PRIVATE Qt6::Core GTest::gtest GTest::gmock)
  target_compile_options(vk_pch_test PRIVATE ${VK_TEST_OPTIONS})
  target_include_directories(vk_pch_test PRIVATE
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(vk_pch_test PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_test.h)
endif()

# vk_library(NAME SOURCES ... [DEPS ...]): one library target per folder.
function(vk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(VK_PCH)
    target_precompile_headers(${name} REUSE_FROM vk_pch)
  endif()
endfunction()

# vk_test(NAME SOURCES ... [DEPS ...] [FILTER gtest-filter] [TIMEOUT seconds]): one GoogleTest
# executable per folder, run by ctest on Qt's offscreen platform, each test in a temporary
# working folder. FILTER narrows the tests ctest runs one by one (the rest the caller adds).
function(vk_test name)
  cmake_parse_arguments(ARG "" "FILTER;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vk_testsupport ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${VK_TEST_OPTIONS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(VK_PCH)
    target_precompile_headers(${name} REUSE_FROM vk_pch_test)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER ${ARG_FILTER}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
endfunction()
