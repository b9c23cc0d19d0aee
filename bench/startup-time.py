#!/usr/bin/python3
"""Start-up time of the viewer measured from outside, as a person sees it.

Runs a private Xvfb, starts the viewer in a scratch program folder (the data of the given
program folder, a settings file of its own with no splash time) and polls rows of the map area
through X11 until they show the finished map. Reports, as medians of --runs starts:

  first map        process start to the first painted world map (no airport layers)
  airports         the same with "All airports" and "VMA destinations" on
  --version        process start to exit of `skyloom --version` (the reference)
  --export         process start to exit of a whole-world `--export` (1920x1080)

The first start of each kind (not timed) writes the settings file's missing keys and fills the
decoded-table cache (a scratch $XDG_CACHE_HOME); the timed ones are later starts. With
--cold-cache the cache is emptied before every start, which times the first start after a data
change. Pin with taskset for steadier figures, e.g.
    taskset -c 8-11 bench/startup-time.py --program program --skyloom build/src/skyloom
Several viewers given to --skyloom (an older build beside the new one) take turns start by
start, so that a change of the machine's load meets them alike.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

SCREEN = (1920, 1080)
POLL_ROWS = 12
TIMEOUT = 20.0


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
         "-nolisten", "tcp"],
        pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def scratch_program(program, folder, airports):
    os.makedirs(folder)
    for name in ("app_data", "app_map"):
        os.symlink(os.path.abspath(os.path.join(program, name)), os.path.join(folder, name))
    flag = "1" if airports else "0"
    with open(os.path.join(folder, "skyloom.ini"), "w") as ini:
        ini.write("[SplashWindow]\nSecondsToShow=0\n"
                  "[MainWindow]\nSave=1\nState=0\nPosition=0,0\nSize=19200,14400\n"
                  "[MenuEntryChecked]\nSave=1\nViewAllAirport=%s\nViewDestination=%s\n"
                  % (flag, flag))


class Screen:
    def __init__(self, name):
        self.display = display.Display(name)
        self.root = self.display.screen().root

    def rows(self, ys):
        width = SCREEN[0]
        return [self.root.get_image(0, y, width, 1, X.ZPixmap, 0xFFFFFFFF).data for y in ys]

    def whole(self):
        return [bytes(row) for row in self.rows(range(SCREEN[1]))]

    def clear(self):
        # Nothing of the last start may stay on the screen: a black root window.
        self.root.clear_area(0, 0, SCREEN[0], SCREEN[1])
        self.display.sync()


def pick_rows(reference):
    """Rows of the map area with the most drawing on them, spread over its height."""
    middle = reference[SCREEN[1] // 2]
    background = max(set(middle[i:i + 4] for i in range(0, len(middle), 4)),
                     key=lambda pixel: middle.count(pixel))
    def drawn(row):
        pixels = [row[i:i + 4] for i in range(0, len(row), 4)]
        share = pixels.count(background) / len(pixels)
        return len(pixels) - pixels.count(background) if share > 0.5 else -1
    scored = [(drawn(row), y) for y, row in enumerate(reference)]
    map_rows = [y for score, y in scored if score >= 0]
    if not map_rows:
        sys.exit("no map on the screen")
    top, bottom = min(map_rows), max(map_rows)
    band = max(1, (bottom - top + 1) // POLL_ROWS)
    picked = []
    for start in range(top, bottom + 1, band):
        best = max(scored[start:start + band])
        if best[0] > 0:
            picked.append(best[1])
    return picked


def run_viewer(skyloom, folder, env, screen, rows, reference):
    """Seconds from process start until the rows show the reference; None when never."""
    screen.clear()
    began = time.perf_counter()
    viewer = subprocess.Popen([skyloom], cwd=folder, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.perf_counter() - began < TIMEOUT:
            if screen.rows(rows) == reference:
                return time.perf_counter() - began
            if viewer.poll() is not None:
                return None
        return None
    finally:
        viewer.send_signal(signal.SIGKILL)
        viewer.wait()


def settle(args, skyloom, folder, env, screen):
    """A first start, left to finish: the settings file and the cache are complete after it,
    and the screen shows the finished map."""
    screen.clear()
    viewer = subprocess.Popen([skyloom], cwd=folder, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(args.settle)
    reference = screen.whole()
    viewer.terminate()
    viewer.wait()
    return reference


def time_process(command, folder, env):
    began = time.perf_counter()
    subprocess.run(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - began


def milliseconds(values):
    return "%.1f ms (%.1f – %.1f)" % tuple(v * 1000 for v in
                                           (statistics.median(values), min(values), max(values)))


def measure(args, work, env, screen):
    """Per viewer, per kind of start, the times of every run; the viewers take turns, start
    by start, so that a change of the machine's load meets all of them alike."""
    results = {skyloom: {} for skyloom in args.skyloom}
    cache = env["XDG_CACHE_HOME"]
    for label, airports in (("first map", False), ("airports", True)):
        folder = os.path.join(work, label.replace(" ", "-"))
        scratch_program(args.program, folder, airports)
        references = {}
        for skyloom in args.skyloom:
            reference_screen = settle(args, skyloom, folder, env, screen)
            rows = pick_rows(reference_screen)
            references[skyloom] = (rows, [reference_screen[y] for y in rows])
            results[skyloom][label] = []
        for _ in range(args.runs):
            for skyloom in args.skyloom:
                if args.cold_cache:
                    shutil.rmtree(cache, ignore_errors=True)
                rows, reference = references[skyloom]
                seconds = run_viewer(skyloom, folder, env, screen, rows, reference)
                if seconds is None:
                    sys.exit("%s: the map never matched the settled one" % label)
                results[skyloom][label].append(seconds)
    folder = os.path.join(work, "first-map")
    image = os.path.join(work, "world.png")
    for skyloom in args.skyloom:
        time_process([skyloom, "--export", image], folder, env)
        results[skyloom]["--version"] = []
        results[skyloom]["--export"] = []
    for _ in range(args.runs):
        for skyloom in args.skyloom:
            results[skyloom]["--version"].append(
                time_process([skyloom, "--version"], folder, env))
            if args.cold_cache:
                shutil.rmtree(cache, ignore_errors=True)
            results[skyloom]["--export"].append(
                time_process([skyloom, "--export", image], folder, env))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="program", help="the program folder with the data")
    parser.add_argument("--skyloom", nargs="+", default=["build/src/skyloom"],
                        help="the viewer; several are timed by turns")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--settle", type=float, default=4.0,
                        help="seconds the untimed first start is given")
    parser.add_argument("--cold-cache", action="store_true",
                        help="empty the decoded-table cache before every start")
    args = parser.parse_args()
    args.skyloom = [os.path.abspath(skyloom) for skyloom in args.skyloom]

    work = tempfile.mkdtemp(prefix="skyloom-startup-")
    xvfb, name = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=name, XDG_CACHE_HOME=os.path.join(work, "cache"))
        env.pop("QT_QPA_PLATFORM", None)
        results = measure(args, work, env, Screen(name))
        print("medians of %d starts (lowest – highest), cache %s" %
              (args.runs, "emptied before each" if args.cold_cache else "filled"))
        for skyloom, times in results.items():
            print(skyloom)
            version = statistics.median(times["--version"])
            for label in ("first map", "airports", "--version", "--export"):
                ratio = statistics.median(times[label]) / version
                print("  %-10s %s  %.1f × --version" % (label, milliseconds(times[label]), ratio))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
