#!/usr/bin/python3
"""Types keys on a headless mutter the way a user's keyboard would.

Opens one remote-desktop session on mutter's org.gnome.Mutter.RemoteDesktop
(the session bus of the test) and keeps it for its whole life: mutter adds
the session's virtual keyboard to the seat at the first key and takes it
away when the session ends, and a client only receives keys once it has
bound that keyboard. So one session serves every chord of a test.

    mutter_keys.py --fifo PATH [--lifetime S]

Reads one chord a line from the named pipe PATH (made if missing), such as
"super+Up", "ctrl+q", "F11" or "alt+F4": the keys are pressed in order and
released in reverse order. Writes "ready" once the keyboard is on the seat,
then "sent <chord>" after each chord, on standard output.
"""

import argparse
import os
import signal
import sys
import time

from gi.repository import Gio, GLib

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
KEYSYMS = {
    "super": 0xFFEB, "ctrl": 0xFFE3, "alt": 0xFFE9, "shift": 0xFFE1,
    "Up": 0xFF52, "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53,
    "Return": 0xFF0D, "Escape": 0xFF1B,
    **{f"F{n}": 0xFFBE + n - 1 for n in range(1, 13)},
}


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1:
        return ord(name)
    raise ValueError(f"unknown key {name!r}")


class Keyboard:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        reply = self.call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                          "CreateSession", None, GLib.VariantType("(o)"))
        self.session = reply.unpack()[0]
        self.call(self.session, SESSION, "Start")

    def call(self, path, interface, method, args=None, reply_type=None):
        return self.bus.call_sync(BUS_NAME, path, interface, method, args, reply_type,
                                  Gio.DBusCallFlags.NONE, 5000, None)

    def key(self, sym, pressed):
        self.call(self.session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, pressed)))

    def chord(self, text):
        syms = [keysym(name) for name in text.split("+")]
        for sym in syms:
            self.key(sym, True)
        for sym in reversed(syms):
            self.key(sym, False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fifo", required=True)
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()
    if not os.path.exists(args.fifo):
        os.mkfifo(args.fifo)
    keyboard = Keyboard()
    # The first key brings the virtual keyboard onto the seat; clients bind
    # it when they hear of it, so give them a moment before real chords.
    keyboard.chord("shift")
    time.sleep(0.5)
    print("ready", flush=True)
    # Ends by itself should the test that started it not.
    signal.alarm(int(args.lifetime))
    # Opened for reading and writing, so the pipe never reports its end
    # between two writers.
    with open(os.open(args.fifo, os.O_RDWR), "r") as pipe:
        while True:
            line = pipe.readline().strip()
            if not line:
                continue
            try:
                keyboard.chord(line)
                print(f"sent {line}", flush=True)
            except (ValueError, GLib.Error) as error:
                print(f"failed {line}: {error}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
