# The main program's logic as a library, so its tests can link it.
mds_add_library(assessdesk_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/patch.cpp
  LINKS runtime jet ui win shared Qt6::Widgets)

mds_add_test(assessdesk
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/patch_test.cpp
  LINKS assessdesk_core)
if(TARGET shipped_data)
  add_dependencies(assessdesk_tests shipped_data)
endif()
