#!/usr/bin/python3
"""A stand-in for the desktop's notification server on the session bus.

Owns org.freedesktop.Notifications, answers its methods as a small server
would, and appends one line per call to a log, so a test can read what a
program asked to show:

    notify app=<app_name> icon=<app_icon> entry=<desktop-entry hint> summary=<summary> body=<body> id=<id>
    close id=<id>

With --click it invokes each notification's "default" action half a second
after showing it, as a user's click on it would. Prints "ready" once it owns
the name; stops by itself after --lifetime seconds.

    notification_server.py --log FILE [--click] [--lifetime S]

Runs under the system's python3, which has the GObject bindings (python3-gi).
"""

import argparse
import sys

from bus_name import own_bus_name
from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


class Server:
    def __init__(self, log, click):
        self.log = log
        self.click = click
        self.next_id = 1
        self.connection = None

    def write(self, line):
        self.log.write(line + "\n")
        self.log.flush()

    def emit(self, signal, parameters):
        self.connection.emit_signal(None, PATH, NAME, signal, parameters)

    def on_call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body", "actions"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "zarn tests", "1", "1.2")))
        elif method == "Notify":
            app, _replaces, icon, summary, body, actions, hints, _timeout = parameters.unpack()
            notification_id = self.next_id
            self.next_id += 1
            self.write("notify app=%s icon=%s entry=%s summary=%s body=%s id=%d"
                       % (app, icon, hints.get("desktop-entry", ""), summary, body, notification_id))
            invocation.return_value(GLib.Variant("(u)", (notification_id,)))
            if self.click and "default" in actions[::2]:
                GLib.timeout_add(500, self.invoke_default, notification_id)
        elif method == "CloseNotification":
            (notification_id,) = parameters.unpack()
            self.write("close id=%d" % notification_id)
            invocation.return_value(None)
            self.emit("NotificationClosed", GLib.Variant("(uu)", (notification_id, 3)))
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def invoke_default(self, notification_id):
        self.write("click id=%d" % notification_id)
        self.emit("ActionInvoked", GLib.Variant("(us)", (notification_id, "default")))
        return GLib.SOURCE_REMOVE


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True, help="append one line per call to this file")
    parser.add_argument("--click", action="store_true", help="invoke each notification's default action")
    parser.add_argument("--lifetime", type=float, default=300.0, help="seconds after which it stops")
    options = parser.parse_args(argv)

    loop = GLib.MainLoop()
    server = Server(open(options.log, "a", encoding="utf-8"), options.click)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def on_connection(connection):
        server.connection = connection

    own_bus_name(loop, NAME, PATH, node.interfaces[0], server.on_call, on_connection)
    GLib.timeout_add_seconds(int(options.lifetime), loop.quit)
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1:])
