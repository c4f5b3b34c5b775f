# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Runs the fuzz target for a fixed number of inputs from a fixed seed. libFuzzer adds new inputs
# to its first corpus directory, so that is a scratch directory emptied on every run and the
# committed seeds stay as they are.
foreach(var FUZZER SEEDS SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzz.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(
  COMMAND ${FUZZER} -runs=100000 -seed=1 -max_len=512 ${SCRATCH} ${SEEDS}
  RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz_settings failed (${result})")
endif()
