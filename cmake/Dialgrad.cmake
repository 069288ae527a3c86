# Helpers shared by the folders' build files.

# dialgrad_sources(VAR DIR...): the .cpp files under the folders, without unit tests.
function(dialgrad_sources var)
  set(found)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND found ${files})
  endforeach()
  list(FILTER found EXCLUDE REGEX "_test\\.cpp$")
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# dialgrad_unit_tests(NAME DIR LIBS...): one test program for the *_test.cpp files under DIR,
# except those under the folders listed in DIALGRAD_OWN_TESTS (libraries with their own program).
function(dialgrad_unit_tests name dir)
  if(NOT DIALGRAD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(own ${DIALGRAD_OWN_TESTS})
    list(FILTER tests EXCLUDE REGEX "^${own}/")
  endforeach()
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "DIALGRAD_MSGBOX_ANSWER=no")
endfunction()
