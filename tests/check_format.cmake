# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Fails when a C++ source differs from the layout that .clang-format gives it.
# Usage: cmake -DCLANG_FORMAT=<program> -DROOT=<source dir> -P check_format.cmake
set(sources)
foreach(dir app bench engine framework settings tests tools)
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Some sources are not formatted; run: ${CLANG_FORMAT} -i <file>")
endif()
