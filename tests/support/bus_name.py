"""Serving one object under one well-known name on the test's session bus,
for the D-Bus stand-ins the end-to-end tests start (the settings portal, the
notification server).

The stand-in prints "ready" on standard output once it owns the name, which
is what the test scripts wait for; a name it cannot own, or loses, is said
on standard error and ends its main loop.
"""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio  # noqa: E402


def own_bus_name(loop, name, path, interface, on_call, on_connection=None):
    """Owns `name` and serves `interface` (a Gio.DBusInterfaceInfo) at `path`,
    calling on_call(connection, sender, path, interface, method, parameters,
    invocation) for every method call; on_connection(connection) learns the
    connection, for signals. `loop` is the GLib.MainLoop to end on a loss."""

    def on_bus(connection, _name):
        if on_connection:
            on_connection(connection)
        connection.register_object(path, interface, on_call, None, None)

    def on_name(_connection, _name):
        print("ready", flush=True)

    def on_lost(_connection, _name):
        print("could not own " + name, file=sys.stderr, flush=True)
        loop.quit()

    return Gio.bus_own_name(Gio.BusType.SESSION, name, Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
