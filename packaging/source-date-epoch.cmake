# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The time a build of the source stands for, which everything it dates takes instead of the
# clock (reproducible-builds.org's SOURCE_DATE_EPOCH): the one given in the environment, else
# the date of the commit checked out, else, outside git (a tarball), the date of the
# changelog's top entry, as dpkg-buildpackage takes it. A source folder inside some other
# repository (a tarball unpacked in a home kept in git) is outside git: that commit is not its.
# Sets <var> to the seconds since 1970 and <var>_FROM to where they came from.
function(quorvel_source_date_epoch var source_dir changelog)
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not seconds since 1970")
    endif()
    set(${var} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    set(${var}_FROM "the environment" PARENT_SCOPE)
    return()
  endif()
  find_program(QUORVEL_GIT git)
  if(QUORVEL_GIT)
    execute_process(COMMAND ${QUORVEL_GIT} -C "${source_dir}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE failed)
    file(REAL_PATH "${source_dir}" source_dir)
    if(NOT failed AND top STREQUAL source_dir)
      execute_process(COMMAND ${QUORVEL_GIT} -C "${source_dir}" log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(epoch MATCHES "^[0-9]+$")
        set(${var} "${epoch}" PARENT_SCOPE)
        set(${var}_FROM "the commit" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  execute_process(COMMAND dpkg-parsechangelog -l "${changelog}" -S Timestamp
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no date for the build: not a git checkout, and dpkg-parsechangelog "
                        "(dpkg-dev) finds none in ${changelog}")
  endif()
  set(${var} "${epoch}" PARENT_SCOPE)
  set(${var}_FROM "the changelog" PARENT_SCOPE)
endfunction()
