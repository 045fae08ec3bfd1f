# mds_add_library(<name> [PLUGIN] SOURCES ... LINKS ...)
# Every library is shared so that process-wide state (prompter, clock,
# component registry) exists once, also when a plug-in links the same layer.
function(mds_add_library name)
  cmake_parse_arguments(A "PLUGIN" "" "SOURCES;LINKS" ${ARGN})
  if(A_PLUGIN)
    add_library(${name} MODULE ${A_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "lib")
  else()
    add_library(${name} SHARED ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
endfunction()

# mds_add_test(<name> SOURCES ... LINKS ...): one test program per library,
# registered with CTest and run on Qt's offscreen platform.
function(mds_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name}_tests ${A_SOURCES})
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE testsupport ${A_LINKS})
  add_test(NAME ${name} COMMAND ${name}_tests)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MDS_BIN_DIR=${MDS_BIN_DIR};MDS_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
