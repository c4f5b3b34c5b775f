# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT

# The components and the drawing code know no window system: only framework/desktop/ speaks to
# X11 or Wayland, or asks which platform Qt runs. Included when configuring, and run as a script
# (cmake -DROOMS=folder -P RoomRules.cmake) by the test that shows it stops a breach.
set(quorvel_window_system_code
    "#include *[<\"](xcb/|X11/|wayland-|qpa/|QtGui/private/|QtWaylandClient/)"
    "#include *\"[^\"]*-client-protocol\\.h\"" "#include *\"framework/desktop/(WindowSystems|LayerSurface)\\.h\""
    "QNativeInterface" "platformName *\\(" "[^A-Za-z_](xcb|wl|zwlr|zwp)_[a-z]")

function(quorvel_check_rooms rooms)
  set(breaches)
  foreach(room IN LISTS rooms)
    file(GLOB sources ${room}/*.cpp ${room}/*.h)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} lines)
      foreach(pattern IN LISTS quorvel_window_system_code)
        foreach(line IN LISTS lines)
          if(line MATCHES "${pattern}" AND NOT line MATCHES "^ *//")
            list(APPEND breaches "${source}: ${line}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(breaches)
    list(JOIN breaches "\n  " breaches)
    message(FATAL_ERROR "Window-system code outside framework/desktop/:\n  ${breaches}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  quorvel_check_rooms("${ROOMS}")
endif()
