# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The native Wayland path: the layer-shell and relative-pointer protocols, spoken over Qt's own
# connection, which only Qt's private API hands out. Where something it needs is missing, the
# program is built without it and runs on Wayland as a plain window.
# True in `out` when every include folder of the given imported targets exists.
function(quorvel_private_headers_installed out)
  set(${out} ON PARENT_SCOPE)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      set(${out} OFF PARENT_SCOPE)
      return()
    endif()
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir ${dirs})
      # Qt 6.8 wraps each folder in a condition: "$<$<BOOL:...>:/usr/include/...>".
      string(REGEX REPLACE "^\\$<.*:([^:>]*)>$" "\\1" dir "${dir}")
      if(dir AND NOT IS_DIRECTORY "${dir}")
        set(${out} OFF PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

set(QUORVEL_HAS_WAYLAND_LAYERS OFF)
if(QUORVEL_WAYLAND_LAYERS)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
    pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
  endif()
  find_program(WAYLAND_SCANNER wayland-scanner)
  set(missing)
  if(NOT WAYLAND_CLIENT_FOUND)
    list(APPEND missing "libwayland-client (libwayland-dev)")
  endif()
  if(NOT WAYLAND_SCANNER)
    list(APPEND missing "wayland-scanner (libwayland-dev)")
  endif()
  if(NOT WAYLAND_PROTOCOLS_DIR)
    list(APPEND missing "wayland-protocols")
  endif()
  # Qt defines its private targets whether or not their headers are installed, and a check
  # compiled against a target whose include folder is missing stops CMake altogether: the
  # folders are looked at first, on every run, so that headers installed later are found.
  quorvel_private_headers_installed(qt_private_headers Qt6::GuiPrivate Qt6::CorePrivate)
  if(qt_private_headers)
    include(CheckIncludeFileCXX)
    set(CMAKE_REQUIRED_LIBRARIES Qt6::GuiPrivate)
    set(CMAKE_REQUIRED_FLAGS -fPIC)
    check_include_file_cxx(qpa/qplatformnativeinterface.h QUORVEL_HAVE_QT_GUI_PRIVATE)
    unset(CMAKE_REQUIRED_LIBRARIES)
    unset(CMAKE_REQUIRED_FLAGS)
  else()
    unset(QUORVEL_HAVE_QT_GUI_PRIVATE CACHE)
  endif()
  if(NOT QUORVEL_HAVE_QT_GUI_PRIVATE)
    list(APPEND missing "Qt's private headers (qt6-base-private-dev)")
  endif()
  if(missing)
    list(JOIN missing ", " missing)
    # NOTICE, not STATUS: the scripts keep CMake's progress lines quiet, not this one.
    message(NOTICE "Quorvel is built without Wayland layers (it runs as a plain window on "
                   "Wayland); missing: ${missing}")
  else()
    set(QUORVEL_HAS_WAYLAND_LAYERS ON)
  endif()
endif()

# Makes C code and a client header from a protocol file; the code's symbols stay inside the
# program (private-code), apart from any other copy a library carries.
function(quorvel_wayland_protocol target xml)
  get_filename_component(base ${xml} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland)
  add_custom_command(
    OUTPUT ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${base}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${base}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c)
  target_include_directories(${target} PRIVATE ${out})
endfunction()

if(QUORVEL_HAS_WAYLAND_LAYERS)
  enable_language(C)
  # Moc'ed by its own rule: a build folder configured first without the layers (as
  # scripts/run.sh does on an X desktop) keeps AUTOMOC's earlier "nothing to moc" under CMake
  # 3.31's Makefiles when the headers come later, and the link then misses the class's vtable.
  set_source_files_properties(framework/desktop/LayerSurface.h PROPERTIES SKIP_AUTOMOC ON)
  qt_wrap_cpp(layer_surface_moc framework/desktop/LayerSurface.h TARGET quorvel_window_systems
              OPTIONS -p framework/desktop)
  target_sources(quorvel_window_systems
                 PRIVATE framework/desktop/LayerSurface.cpp framework/desktop/LayerSurface.h
                         framework/desktop/LayerWindow.cpp ${layer_surface_moc})
  quorvel_wayland_protocol(quorvel_window_systems
                           ${PROJECT_SOURCE_DIR}/protocols/wlr-layer-shell-unstable-v1.xml)
  # The layer shell's popup request names xdg_popup.
  quorvel_wayland_protocol(quorvel_window_systems
                           ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml)
  quorvel_wayland_protocol(
    quorvel_window_systems
    ${WAYLAND_PROTOCOLS_DIR}/unstable/relative-pointer/relative-pointer-unstable-v1.xml)
  target_link_libraries(quorvel_window_systems PRIVATE Qt6::GuiPrivate PkgConfig::WAYLAND_CLIENT)
  target_link_libraries(quorvel_framework PRIVATE PkgConfig::WAYLAND_CLIENT)
else()
  target_sources(quorvel_window_systems PRIVATE framework/desktop/LayersNone.cpp)
endif()
