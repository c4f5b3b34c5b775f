# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The suites read from a listing of each kind GoogleTest writes: plain, fixture, parameterized
# with an instantiation prefix, typed with its remark, and cases whose parameters hold dots.
# Usage: cmake -P gtest_suites_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/gtest_suites.cmake)
set(listing [[Running main() from a test program
SettingsFormat.
  ParsesFivePositions
  KeepsCaption
Angles/HandGeometry.
  Quadrant/0  # GetParam() = (1.5, 3)
  Quadrant/1  # GetParam() = ("a.b;c", 4)
Pictures/0.  # TypeParam = QImage
  Loads
DISABLED_Slow.
  Day
]])
quorvel_gtest_suites("${listing}" suites)
set(expected "SettingsFormat;Angles/HandGeometry;Pictures/0;DISABLED_Slow")
if(NOT suites STREQUAL expected)
  message(FATAL_ERROR "suites read as '${suites}', expected '${expected}'")
endif()
