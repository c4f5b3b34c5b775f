# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# Read by CPack before it makes a package, however it is started. The packages' file times,
# their archives' own and those of the debug package's repacking all follow SOURCE_DATE_EPOCH,
# found here at packaging time so that it is the commit packaged, not the one configured.
include("${CPACK_QUORVEL_SOURCE_DIR}/packaging/source-date-epoch.cmake")
quorvel_source_date_epoch(epoch "${CPACK_QUORVEL_SOURCE_DIR}" "${CPACK_QUORVEL_CHANGELOG}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
message(STATUS "Package dated ${epoch} (SOURCE_DATE_EPOCH, from ${epoch_FROM})")
