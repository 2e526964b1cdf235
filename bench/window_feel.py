#!/usr/bin/env python3
"""How the window feels on a large board, end to end: real X events (xdotool) into the editor
under Xvfb, timed from the moment the event is sent to the end of the last paint of the drawing
area that follows (the editor writes a monotonic time stamp per finished paint into the file named
by TRACEFORGE_PAINT_TRACE). Prints the median and the worst of each action in milliseconds.

  bench/window_feel.py [--objects 100000] [--plane] [--repeat 7] [--display :14] [--build build]

Actions: opening the file until its board is drawn; zoom to the board (F9); one Ctrl+wheel step;
a pan (middle-button drag); moving one pad inside the ground plane by one grid step (arrow key)
when --plane is given. Needs Xvfb, xdotool, openbox, ImageMagick's import and python3-pil.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUIET_S = 0.35     # no further paint for this long: the picture is finished
TIMEOUT_S = 20.0


def now_ns():
    return time.monotonic_ns()


class Trace:
    """The paint time stamps the editor appends to a file."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        open(path, "w").close()

    def new_stamps(self):
        with open(self.path) as f:
            f.seek(self.offset)
            data = f.read()
        end = data.rfind("\n") + 1
        self.offset += end
        return [int(x) for x in data[:end].split()]

    def settle(self, since_ns, quiet_s=QUIET_S, timeout_s=TIMEOUT_S):
        """(first, last) paint after `since_ns` once the paints stop; None when nothing was painted."""
        first = last = None
        deadline = time.monotonic() + timeout_s
        quiet_until = None
        while time.monotonic() < deadline:
            stamps = [s for s in self.new_stamps() if s >= since_ns]
            if stamps:
                first = min(stamps) if first is None else first
                last = max(stamps)
                quiet_until = time.monotonic() + quiet_s
            if last is not None and time.monotonic() >= quiet_until:
                break
            time.sleep(0.004)
        return None if last is None else (first, last)


def xdo(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True,
                          capture_output=True, text=True).stdout


def display_running(display):
    return subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0 if shutil.which(
        "xdpyinfo") else os.path.exists("/tmp/.X11-unix/X" + display.lstrip(":"))


def timed(trace, send):
    """Milliseconds from sending the event to the first and to the last paint that followed."""
    t0 = now_ns()
    send()
    paints = trace.settle(t0)
    return None if paints is None else ((paints[0] - t0) / 1e6, (paints[1] - t0) / 1e6)


def board_rect(display, window):
    """The board on the screen after zoom to board: the bounding box of the pixels that differ from
    the white around the drawing area, inside the window's middle region."""
    from PIL import Image
    shot = os.path.join(tempfile.gettempdir(), "window-feel-shot.png")
    subprocess.run(["import", "-display", display, "-window", "root", shot], check=True)
    img = Image.open(shot).convert("RGB")
    geo = dict(line.split("=") for line in xdo(display, "getwindowgeometry", "--shell", window).split())
    x0, y0, w, h = int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"])
    cx, cy = x0 + w // 2, y0 + h // 2
    px = img.load()
    board = px[cx, cy]
    # Walk out from the middle while the colour stays the board's (plane or background).
    left = cx
    while left > x0 and px[left - 1, cy] == board:
        left -= 1
    right = cx
    while right < x0 + w - 1 and px[right + 1, cy] == board:
        right += 1
    top = cy
    while top > y0 and px[cx, top - 1] == board:
        top -= 1
    bottom = cy
    while bottom < y0 + h - 1 and px[cx, bottom + 1] == board:
        bottom += 1
    return left, top, right, bottom


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--objects", type=int, default=100000)
    ap.add_argument("--plane", action="store_true", help="the board's C2 ground plane on")
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--display", default=":14")
    ap.add_argument("--build", default="build")
    ap.add_argument("--json", help="also write the figures here")
    args = ap.parse_args()

    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            sys.exit(f"window_feel: {tool} is missing")
    build = os.path.abspath(args.build)
    editor = os.path.join(build, "bin", "traceforge")
    boardgen = os.path.join(build, "bin", "boardgen")
    work = tempfile.mkdtemp(prefix="window-feel-")
    board = os.path.join(work, f"feel-{args.objects}{'-plane' if args.plane else ''}.tfl")
    subprocess.run([boardgen, str(args.objects), "1", board] + (["--ground-plane"] if args.plane else []),
                   check=True, capture_output=True)

    started = []
    try:
        if not display_running(args.display):
            started.append(subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1600x1000x24"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1.0)
            if shutil.which("openbox"):
                started.append(subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=args.display),
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                time.sleep(0.5)
        trace = Trace(os.path.join(work, "paints"))
        env = dict(os.environ, DISPLAY=args.display, TRACEFORGE_PAINT_TRACE=trace.path, QT_QPA_PLATFORM="xcb")
        t0 = now_ns()
        editor_proc = subprocess.Popen([editor, board], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        started.append(editor_proc)
        paints = trace.settle(t0, quiet_s=1.5, timeout_s=60)
        figures = {"open": [None if paints is None else ((paints[0] - t0) / 1e6, (paints[1] - t0) / 1e6)]}
        # The main window by its title (the splash window belongs to the same process).
        window = None
        for candidate in xdo(args.display, "search", "--sync", "--onlyvisible", "--pid", str(editor_proc.pid),
                             "--name", "Traceforge").split():
            if xdo(args.display, "getwindowname", candidate).startswith("Traceforge 5.0"):
                window = candidate
        if window is None:
            sys.exit("window_feel: the editor's main window did not show")
        xdo(args.display, "windowactivate", "--sync", window)
        geo = dict(line.split("=") for line in xdo(args.display, "getwindowgeometry", "--shell", window).split())
        mx = int(geo["X"]) + int(geo["WIDTH"]) * 55 // 100
        my = int(geo["Y"]) + int(geo["HEIGHT"]) // 2
        xdo(args.display, "mousemove", "--sync", str(mx), str(my))
        trace.settle(now_ns(), timeout_s=2)

        actions = {
            "wheel": lambda: xdo(args.display, "keydown", "ctrl", "click", "4", "keyup", "ctrl"),
            "zoom to board": lambda: xdo(args.display, "key", "F9"),
            "pan": lambda: xdo(args.display, "mousedown", "2", "mousemove_relative", "--", "-120", "-80", "mouseup", "2"),
        }
        for name in actions:
            figures[name] = []
        for _ in range(args.repeat):
            # In twice so that there is something to pan, then the pan, then back to the board.
            figures["wheel"].append(timed(trace, actions["wheel"]))
            timed(trace, actions["wheel"])
            xdo(args.display, "mousemove", "--sync", str(mx), str(my))
            figures["pan"].append(timed(trace, actions["pan"]))
            xdo(args.display, "mousemove", "--sync", str(mx), str(my))
            figures["zoom to board"].append(timed(trace, actions["zoom to board"]))

        if args.plane:
            # A pad near the middle of the board: the edit tool picks what lies under the click.
            left, top, right, bottom = board_rect(args.display, window)
            px, py = (left + right) // 2, (top + bottom) // 2
            xdo(args.display, "key", "Escape")
            xdo(args.display, "mousemove", "--sync", str(px), str(py), "click", "1")
            trace.settle(now_ns(), timeout_s=5)
            figures["move pad in plane"] = []
            for i in range(args.repeat):
                key = "Right" if i % 2 == 0 else "Left"
                figures["move pad in plane"].append(timed(trace, lambda: xdo(args.display, "key", key)))

        print(f"{args.objects} objects{' with the ground plane' if args.plane else ''}, {args.repeat} repeats; "
              "milliseconds from the event to the first paint and to the last one (the finished picture):")
        summary = {}
        for name, values in figures.items():
            got = [v for v in values if v is not None]
            if not got:
                print(f"  {name:20s} no paint")
                continue
            first = [v[0] for v in got]
            last = [v[1] for v in got]
            summary[name] = {"first median": statistics.median(first), "last median": statistics.median(last),
                             "last worst": max(last), "runs": got}
            print(f"  {name:20s} first {statistics.median(first):8.1f}   last {statistics.median(last):8.1f}"
                  f"   worst last {max(last):8.1f}   ({len(got)} of {len(values)} painted)")
        if args.json:
            with open(args.json, "w") as f:
                json.dump(summary, f, indent=1)
    finally:
        for p in reversed(started):
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
