# quorvane_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered with CTest test by test; every test
# runs headless on Qt's offscreen platform with a fixed locale.
# Included only with QUORVANE_BUILD_TESTS: nothing else looks for GoogleTest.
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)

function(quorvane_add_test name)
  cmake_parse_arguments(QT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${QT_SOURCES})
  target_link_libraries(${name} PRIVATE ${QT_LIBS} GTest::gtest GTest::gmock)
  if(NOT "GTest::gtest_main" IN_LIST QT_LIBS AND NOT "quorvane_testmain" IN_LIST QT_LIBS)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(_env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8" "LANG=C.UTF-8")
  if(QUORVANE_SANITIZE)
    list(APPEND _env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
                     "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                     "ASAN_OPTIONS=detect_leaks=1")
  endif()
  if(QUORVANE_TSAN)
    # A report fails the test, also one from a child process it starts.
    list(APPEND _env "TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1")
  endif()
  # The environment goes in through a launcher: gtest_discover_tests writes
  # a list-valued ENVIRONMENT property out as separate words, so all but the
  # first variable would be lost. The launcher also holds for the discovery run.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${_env}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
