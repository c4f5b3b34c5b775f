# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
"""A hung accessibility bus launcher: owns org.a11y.Bus on the session bus, says that
accessibility is on, and answers GetAddress with a socket that takes every connection and
never says a word (as a stopped bus daemon's socket does).

Usage: silent_accessibility_bus.py SOCKET-PATH
Runs until killed; prints "ready" once it owns the name.
"""
import socket
import sys

from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>
"""

path = sys.argv[1]
# Connections wait in the backlog, accepted by the kernel, never read from.
silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
silent.bind(path)
silent.listen(64)


def call(connection, sender, object_path, interface, method, parameters, invocation):
    invocation.return_value(GLib.Variant("(s)", ("unix:path=" + path,)))


def get_property(connection, sender, object_path, interface, name):
    return GLib.Variant("b", True)


def on_bus(connection, name):
    for interface in Gio.DBusNodeInfo.new_for_xml(INTERFACES).interfaces:
        connection.register_object("/org/a11y/bus", interface, call, get_property, None)


def on_name(connection, name):
    print("ready", flush=True)


def on_lost(connection, name):
    sys.exit("the name org.a11y.Bus is taken")


Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_bus,
                 on_name, on_lost)
GLib.MainLoop().run()
