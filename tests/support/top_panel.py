#!/usr/bin/python3
"""A top panel for an X11 test desktop: a dock window across the top of the
screen that reserves its height (_NET_WM_STRUT and _NET_WM_STRUT_PARTIAL),
so the window manager keeps other windows below it, maximized ones too, as
a desktop's panel does.

    top_panel.py --height N [--lifetime S]

Prints "ready" once the window manager has the reservation; ends by itself
after --lifetime seconds.
"""

import argparse
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402  (after require_version)


def reserve(window, height, width):
    xid = str(GdkX11.X11Window.get_xid(window.get_window()))
    partial = [0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0]
    for name, values in (("_NET_WM_STRUT", partial[:4]), ("_NET_WM_STRUT_PARTIAL", partial)):
        subprocess.run(["xprop", "-id", xid, "-f", name, "32c", "-set", name, ",".join(map(str, values))],
                       check=True)
    print("ready", flush=True)
    return GLib.SOURCE_REMOVE


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--height", type=int, required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()
    width = Gdk.Screen.get_default().get_width()
    panel = Gtk.Window(title="top panel")
    panel.set_type_hint(Gdk.WindowTypeHint.DOCK)
    panel.set_decorated(False)
    panel.move(0, 0)
    panel.set_default_size(width, args.height)
    panel.connect("map-event", lambda window, _event: GLib.idle_add(reserve, window, args.height, width))
    panel.show_all()
    GLib.timeout_add(int(args.lifetime * 1000), Gtk.main_quit)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
