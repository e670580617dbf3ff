#!/usr/bin/python3
"""A stand-in for the desktop's file manager on the session bus.

Owns org.freedesktop.FileManager1, the interface through which programs ask
a file manager to show files and folders, answers its methods at once, and
appends one line per call to a log, so a test can read what a program asked
to show:

    ShowItems <uri> [<uri> ...] startup=<startup id>

Prints "ready" once it owns the name; stops by itself after --lifetime
seconds.

    file_manager.py --log FILE [--lifetime S]

Runs under the system's python3, which has the GObject bindings (python3-gi).
"""

import argparse
import sys

from bus_name import own_bus_name
from gi.repository import Gio, GLib

NAME = "org.freedesktop.FileManager1"
PATH = "/org/freedesktop/FileManager1"
INTERFACE = """
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItemProperties"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>
"""


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True, help="append one line per call to this file")
    parser.add_argument("--lifetime", type=float, default=300.0, help="seconds after which it stops")
    options = parser.parse_args(argv)
    log = open(options.log, "a", encoding="utf-8")

    def on_call(_connection, _sender, _path, _interface, method, parameters, invocation):
        uris, startup_id = parameters.unpack()
        log.write("%s %s startup=%s\n" % (method, " ".join(uris), startup_id))
        log.flush()
        invocation.return_value(None)

    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    own_bus_name(loop, NAME, PATH, node.interfaces[0], on_call)
    GLib.timeout_add_seconds(int(options.lifetime), loop.quit)
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1:])
