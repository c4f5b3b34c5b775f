# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# One CTest entry per GoogleTest suite, taken from the test program's own list of cases each
# time CTest runs, so that a new case or suite runs without any list to keep. Each entry runs
# its suite in one process with --gtest_filter=<suite>.*; a failing case is named in its output.
# Included by CTest with QUORVEL_TESTS (the program), QUORVEL_TEST_ENVIRONMENT and
# QUORVEL_CMAKE set.

# Sets `out` to the suites in the output of --gtest_list_tests, in order. A suite's line starts
# in the first column and ends with its dot, typed suites with a "# TypeParam" remark after it;
# its cases are indented below it.
function(quorvel_gtest_suites listing out)
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${suites}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED QUORVEL_TESTS)
  return() # included only for the function
endif()

# Listing needs no display; the environment is the program's own, not CTest's for every test.
execute_process(COMMAND "${QUORVEL_CMAKE}" -E env QT_QPA_PLATFORM=offscreen
                        "${QUORVEL_TESTS}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
quorvel_gtest_suites("${listing}" suites)
if(NOT result EQUAL 0 OR NOT suites)
  # A program that cannot list its cases is one failing entry, not a silently empty suite.
  add_test(quorvel_tests.list sh -c "echo '${QUORVEL_TESTS} --gtest_list_tests failed as CTest \
started (${result}); reconfigure, build, and run it to see why'; exit 1")
  return()
endif()
foreach(suite IN LISTS suites)
  add_test("${suite}" "${QUORVEL_TESTS}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${QUORVEL_TEST_ENVIRONMENT}")
endforeach()
