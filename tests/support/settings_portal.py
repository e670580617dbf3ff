#!/usr/bin/python3
"""A stand-in for the desktop's settings portal on the session bus.

Owns org.freedesktop.portal.Desktop and answers the Settings interface's
ReadOne and Read for the colour scheme (namespace org.freedesktop.appearance,
key color-scheme; 0 no preference, 1 prefer dark, 2 prefer light). The value
comes from a control file: read at start, and read again on SIGUSR1, which
also emits SettingChanged with it, as the real portal does when the user
switches.

    settings_portal.py --control FILE [--without-read-one] [--lifetime S]

--without-read-one leaves ReadOne out, as a portal from before it did. Every
call is written to standard output, and "ready" once the name is owned.
"""

import argparse
import pathlib
import signal
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from bus_name import own_bus_name  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
NAMESPACE = "org.freedesktop.appearance"
KEY = "color-scheme"

READ_METHOD = """
    <method name="{name}">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>"""

INTROSPECTION = """
<node>
  <interface name="{interface}">{methods}
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>"""


def say(text):
    print(text, flush=True)


class SettingsPortal:
    def __init__(self, control, with_read_one):
        self.control = control
        self.scheme = self.read_control()
        self.connection = None
        methods = (READ_METHOD.format(name="ReadOne") if with_read_one else "") + READ_METHOD.format(name="Read")
        self.node = Gio.DBusNodeInfo.new_for_xml(INTROSPECTION.format(interface=INTERFACE, methods=methods))

    def read_control(self):
        with open(self.control, encoding="utf-8") as stream:
            return int(stream.read().strip())

    def on_connection(self, connection):
        self.connection = connection

    def on_call(self, _connection, _sender, _path, _interface, method, parameters, invocation):
        name_space, key = parameters.unpack()
        say("call %s %s %s" % (method, name_space, key))
        if (name_space, key) != (NAMESPACE, KEY):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
            return
        value = GLib.Variant("u", self.scheme)
        # Read wraps the value in one more variant than ReadOne does.
        if method == "Read":
            value = GLib.Variant("v", value)
        invocation.return_value(GLib.Variant("(v)", (value,)))

    def on_switch(self):
        self.scheme = self.read_control()
        say("changed %d" % self.scheme)
        if self.connection:
            self.connection.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                                        GLib.Variant("(ssv)", (NAMESPACE, KEY, GLib.Variant("u", self.scheme))))
        return GLib.SOURCE_CONTINUE


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--control", required=True, help="file holding the colour scheme's number")
    parser.add_argument("--without-read-one", action="store_true", help="answer Read only")
    parser.add_argument("--lifetime", type=int, default=300, help="seconds after which the portal stops by itself")
    options = parser.parse_args(argv)

    portal = SettingsPortal(options.control, not options.without_read_one)
    loop = GLib.MainLoop()
    own_bus_name(loop, NAME, PATH, portal.node.interfaces[0], portal.on_call, portal.on_connection)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, portal.on_switch)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.timeout_add_seconds(options.lifetime, loop.quit)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
