#!/usr/bin/env python3
"""How long the viewer takes to answer a person, measured from outside: a synthetic click, a
wheel step and the Home key sent through XTest, and the time from the event to the last pixel
of the map that changes, found by reading the screen's pixels through X11 over and over.

It starts its own Xvfb (1920x1080x24) and the viewer in a temporary program folder that links
the data of a real one and holds its own skyloom.ini, with a scratch cache of decoded tables
that one start before the measured one has filled, once per scene:

  bare        the coastline alone
  airports    all 15,976 airports with their labels
  everything  all airports and destinations, centre mark, rivers and boundaries, all flights
              with flight and leg numbers, aircraft symbols and the legend

Each event is timed --repeat times per scene (at least 10); the medians are printed with the
ratio of a click with all airports to a click on the bare map. The bare map and all airports
are timed by turns in one viewer, a round of each at a time, the tool strip's "All airports"
ticked and cleared between them: the speed of this machine's cores moves by up to twice over
tens of seconds, and two scenes timed one after the other can meet different speeds.

  /usr/bin/python3 bench/interaction.py --viewer build/src/skyloom --program program

The viewer runs on the core --viewer-cpu, Xvfb and this script on others, so that the three do
not take turns on one core. A read of the map's pixels takes 2 to 3 ms at the window size used
(800x600): a change is placed half-way between the last read without it and the first with it.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import Xlib.error
from Xlib import X, XK, display
from Xlib.ext import xtest

WINDOW_TWIPS = (12000, 9000)  # 800 x 600 pixels at 96 dpi
MAP_BACKGROUND = (14, 30, 52)  # the default palette's, which the scenes keep

VIEW_KEYS = ("ViewCentreOfMap", "ViewRiver", "ViewIntBoundary", "ViewAllAirport",
             "ViewDestination", "ShowAirport", "ShowFlightnumber", "ShowLegnumber",
             "ShowAircraftSymbol", "ShowFlightServiceLegend")
SCENES = {
    "bare": {"keys": (), "all_flights": False},
    "airports": {"keys": ("ViewAllAirport",), "all_flights": False},
    "everything": {"keys": VIEW_KEYS, "all_flights": True},
}
# Where the Flights menu and its "Show all flights", and the tool strip's "All airports", lie
# in the window at the default font.
FLIGHTS_MENU = (219, 8)
SHOW_ALL_FLIGHTS = (267, 253)
ALL_AIRPORTS_BOX = (177, 35)
# Scenes that differ only in "All airports", timed by turns in one viewer.
BY_TURNS = ("bare", "airports")
# A click and the wheel go to the South Pacific, where no flight passes: the pointer resting
# there raises no leg tool tip during a measurement.
POINTER_AT = (0.18, 0.80)

QUIET_SECONDS = 0.35  # no change for this long: the map has settled
TIMEOUT_SECONDS = 4.0


def settings_text(scene):
    lines = ["[SplashWindow]", "SecondsToShow=0", "", "[MainWindow]", "Save=1", "State=0",
             "Position=0,0", f"Size={WINDOW_TWIPS[0]},{WINDOW_TWIPS[1]}", "",
             "[MenuEntryChecked]", "Save=1"]
    lines += [f"{key}={1 if key in scene['keys'] else 0}" for key in VIEW_KEYS]
    return "\n".join(lines) + "\n"


def program_folder(data_folder, scene):
    folder = tempfile.mkdtemp(prefix="skyloom-interaction-")
    for part in ("app_data", "app_map"):
        os.symlink(os.path.abspath(os.path.join(data_folder, part)), os.path.join(folder, part))
    with open(os.path.join(folder, "skyloom.ini"), "w", encoding="latin-1") as ini:
        ini.write(settings_text(scene))
    return folder


def start_xvfb(cpu):
    read, write = os.pipe()
    server = subprocess.Popen(["taskset", "-c", cpu, "Xvfb", "-displayfd", str(write),
                               "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def viewer_window(connection, timeout=30.0):
    root = connection.screen().root
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for child in root.query_tree().children:
            try:
                name = child.get_wm_name() or ""
                shown = child.get_attributes().map_state == X.IsViewable
                # The main window, not the splash window before it.
                wide = child.get_geometry().width >= 600
            except Xlib.error.BadWindow:  # the splash window, gone meanwhile
                continue
            if name.startswith("Skyloom") and shown and wide:
                return child
        time.sleep(0.2)
    raise RuntimeError("no viewer window")


class Screen:
    def __init__(self, connection):
        self.connection = connection
        self.root = connection.screen().root

    def pixels(self, box):
        x, y, w, h = box
        return self.root.get_image(x, y, w, h, X.ZPixmap, 0xffffffff).data


def map_box(screen, window):
    """The map's rectangle on the screen: the rows of the window's middle column and the
    columns of its middle row that show the map background."""
    origin = window.translate_coords(screen.root, 0, 0)
    left, top = -origin.x, -origin.y
    geometry = window.get_geometry()
    background = bytes((MAP_BACKGROUND[2], MAP_BACKGROUND[1], MAP_BACKGROUND[0]))

    def runs(line, count):
        hits = [i for i in range(count) if line[4 * i:4 * i + 3] == background]
        return hits[0], hits[-1]

    column = screen.pixels((left + geometry.width // 2, top, 1, geometry.height))
    first_row, last_row = runs(column, geometry.height)
    middle = screen.pixels((left, top + (first_row + last_row) // 2, geometry.width, 1))
    first_col, last_col = runs(middle, geometry.width)
    return (left + first_col, top + first_row, last_col - first_col + 1,
            last_row - first_row + 1), (left, top)


def settle(screen, box):
    last = screen.pixels(box)
    quiet_since = time.perf_counter()
    while time.perf_counter() - quiet_since < QUIET_SECONDS:
        now = screen.pixels(box)
        if now != last:
            last, quiet_since = now, time.perf_counter()


def time_to_last_change(screen, box, send):
    """Milliseconds from the event to the last change of the map's pixels; None when
    nothing changed."""
    previous = screen.pixels(box)
    sent = time.perf_counter()
    send()
    previous_read = sent
    last_change = None
    while True:
        start = time.perf_counter()
        now = screen.pixels(box)
        end = time.perf_counter()
        read_at = (start + end) / 2
        if now != previous:
            last_change = (previous_read + read_at) / 2
            previous = now
        previous_read = read_at
        since = last_change if last_change is not None else sent
        if end - since > (QUIET_SECONDS if last_change is not None else TIMEOUT_SECONDS):
            break
    return None if last_change is None else (last_change - sent) * 1000


class Input:
    def __init__(self, connection, window):
        self.connection = connection
        self.window = window

    def move(self, x, y):
        xtest.fake_input(self.connection, X.MotionNotify, x=x, y=y)
        self.connection.sync()

    def button(self, number):
        xtest.fake_input(self.connection, X.ButtonPress, number)
        xtest.fake_input(self.connection, X.ButtonRelease, number)
        self.connection.sync()

    def key(self, name):
        self.connection.set_input_focus(self.window, X.RevertToParent, X.CurrentTime)
        code = self.connection.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.connection, X.KeyPress, code)
        xtest.fake_input(self.connection, X.KeyRelease, code)
        self.connection.sync()


def folder_bytes(folder):
    total = 0
    for entry in os.scandir(folder):
        try:
            total += entry.stat().st_size
        except FileNotFoundError:  # a temporary file renamed meanwhile
            pass
    return total


def fill_cache(args, folder, environment, cache):
    """One start of the viewer that fills the scratch cache of decoded tables (the read-ahead
    keeps the detail tiles there too), as a person's earlier starts have filled theirs."""
    viewer = subprocess.Popen(["taskset", "-c", args.viewer_cpu, os.path.abspath(args.viewer)],
                              cwd=folder, env=environment, stderr=subprocess.DEVNULL)
    try:
        viewer_window(display.Display(environment["DISPLAY"]))
        size, stable_since, deadline = -1, time.perf_counter(), time.perf_counter() + 30
        while time.perf_counter() < deadline and time.perf_counter() - stable_since < 1.5:
            time.sleep(0.1)
            now = folder_bytes(cache) if os.path.isdir(cache) else 0
            if now != size:
                size, stable_since = now, time.perf_counter()
    finally:
        viewer.terminate()
        viewer.wait()


class Viewer:
    """The viewer of one scene on its own Xvfb, in its own program folder and cache, started
    once to fill the cache and then for the measurement, the map shown at Home."""

    def __init__(self, args, scene):
        self.folder = program_folder(args.program, scene)
        # A cache of its own: the user's would keep files for every temporary folder.
        self.cache_home = tempfile.mkdtemp(prefix="skyloom-interaction-cache-")
        self.server, display_name = start_xvfb(args.xvfb_cpu)
        environment = dict(os.environ, DISPLAY=display_name, QT_QPA_PLATFORM="xcb",
                           XDG_CACHE_HOME=self.cache_home)
        self.process = None
        try:
            fill_cache(args, self.folder, environment, os.path.join(self.cache_home, "skyloom"))
            self.process = subprocess.Popen(
                ["taskset", "-c", args.viewer_cpu, os.path.abspath(args.viewer)],
                cwd=self.folder, env=environment, stderr=subprocess.DEVNULL)
            connection = display.Display(display_name)
            window = viewer_window(connection)
            self.screen = Screen(connection)
            time.sleep(1.0)
            self.box, self.origin = map_box(self.screen, window)
            self.events = Input(connection, window)
            if scene["all_flights"]:
                self.click_at(FLIGHTS_MENU)
                time.sleep(0.6)
                self.click_at(SHOW_ALL_FLIGHTS)
            self.go_home()
        except BaseException:
            self.close()
            raise

    def click_at(self, place):
        self.events.move(self.origin[0] + place[0], self.origin[1] + place[1])
        self.events.button(1)

    def go_home(self):
        """The pointer back on the map and the map at Home, settled."""
        box = self.box
        self.events.move(box[0] + int(box[2] * POINTER_AT[0]),
                         box[1] + int(box[3] * POINTER_AT[1]))
        self.events.key("Home")
        settle(self.screen, box)

    def time_round(self, samples):
        """One of each event, each from a settled map, into samples by event."""
        for event, send in (("click", lambda: self.events.button(1)),
                            ("Home", lambda: self.events.key("Home")),
                            ("wheel", lambda: self.events.button(4)),
                            ("Home", lambda: self.events.key("Home"))):
            settle(self.screen, self.box)
            elapsed = time_to_last_change(self.screen, self.box, send)
            if elapsed is not None:
                samples[event].append(elapsed)

    def close(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.folder)
        shutil.rmtree(self.cache_home)


def new_samples():
    return {"click": [], "wheel": [], "Home": []}


def run_scene(args, scene):
    viewer = Viewer(args, scene)
    try:
        samples = new_samples()
        for _ in range(args.repeat):
            viewer.time_round(samples)
        return samples, viewer.box
    finally:
        viewer.close()


def run_by_turns(args):
    """The scenes of BY_TURNS in one viewer, a round of each in turn."""
    viewer = Viewer(args, SCENES[BY_TURNS[0]])
    try:
        samples = {name: new_samples() for name in BY_TURNS}
        for _ in range(args.repeat):
            for name in BY_TURNS:
                viewer.time_round(samples[name])
                viewer.click_at(ALL_AIRPORTS_BOX)
                viewer.go_home()
        return {name: (samples[name], viewer.box) for name in BY_TURNS}
    finally:
        viewer.close()


def print_medians(name, samples, box, medians):
    for event, values in samples.items():
        if not values:
            print(f"{name:10s} {event:5s}: the map did not change")
            continue
        medians[(name, event)] = statistics.median(values)
        print(f"{name:10s} {event:5s}: median {statistics.median(values):6.1f} ms"
              f"  (min {min(values):5.1f}, max {max(values):6.1f}, n {len(values)},"
              f" map {box[2]}x{box[3]})", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--viewer", default="build/src/skyloom")
    parser.add_argument("--program", default="program", help="a program folder with its data")
    parser.add_argument("--repeat", type=int, default=12)
    parser.add_argument("--viewer-cpu", default="11")
    parser.add_argument("--xvfb-cpu", default="12")
    parser.add_argument("--scenes", default=",".join(SCENES))
    args = parser.parse_args()
    if args.repeat < 10:
        parser.error("--repeat: at least 10")
    os.sched_setaffinity(0, {int(args.xvfb_cpu) + 1})

    names = args.scenes.split(",")
    unknown = [name for name in names if name not in SCENES]
    if unknown:
        parser.error(f"--scenes: no scene {', '.join(unknown)}")
    medians = {}
    if all(name in names for name in BY_TURNS):
        for name, (samples, box) in run_by_turns(args).items():
            print_medians(name, samples, box, medians)
        names = [name for name in names if name not in BY_TURNS]
    for name in names:
        samples, box = run_scene(args, SCENES[name])
        print_medians(name, samples, box, medians)
    bare, airports = medians.get(("bare", "click")), medians.get(("airports", "click"))
    if bare and airports:
        print(f"click with all airports labelled / bare click: {airports / bare:.2f}"
              " (goal at most 1.6)")
    if ("everything", "click") in medians:
        print(f"click with everything on: {medians[('everything', 'click')]:.1f} ms"
              " (goal at most 16)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
