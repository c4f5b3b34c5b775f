# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Run by CPack after it has built the packages: each is unpacked and built again with dpkg-deb,
# as Debian builds its own. CPack gives the archive's members and the folders it makes the
# modes of the builder's umask; dpkg-deb gives the members fixed modes, sorts the files and
# clamps their times to SOURCE_DATE_EPOCH (set by cpack-project.cmake), so that every build of
# one commit makes the same bytes. Folders are made 0755 here, and Installed-Size is counted
# again: CPack adds up the sizes of the folders too, which depend on the file system it stages
# on; this counts as dpkg-gencontrol does, a KiB for each folder and link and each file's size
# in KiB, rounded up.
# CMake 3.25 also writes the debug-symbols package with md5sums that name paths in its staging
# area, an executable .debug file and no documentation; mend those as Debian's own dbgsym
# packages have them: md5sums relative to the root, the .debug file 0644, and the documentation
# a link to the main package's.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/repack")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
  if(package MATCHES "-dbgsym_.*\\.ddeb$")
    file(GLOB_RECURSE debug_files "${root}/usr/lib/debug/*")
    file(CHMOD ${debug_files} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MAKE_DIRECTORY "${root}/usr/share/doc")
    set(md5sums "")
    foreach(file IN LISTS debug_files)
      file(MD5 "${file}" sum)
      file(RELATIVE_PATH relative "${root}" "${file}")
      string(APPEND md5sums "${sum}  ${relative}\n")
    endforeach()
    file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
  endif()
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${root}/*")
  file(CHMOD "${root}" ${folders} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  if(package MATCHES "-dbgsym_.*\\.ddeb$")
    file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${root}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym"
         SYMBOLIC)
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${root}/${entry}" OR IS_DIRECTORY "${root}/${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${root}/${entry}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ "${root}/DEBIAN/control" control)
  if(NOT control MATCHES "\nInstalled-Size: [0-9]+\n")
    message(FATAL_ERROR "${package} has no Installed-Size to count again")
  endif()
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE "${root}/DEBIAN/control" "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${root}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${root}")
endforeach()
