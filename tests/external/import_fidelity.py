#!/usr/bin/env python3
"""Import fidelity: foreign-style Gerber and Excellon files are imported, exported again, and both
the original and our export are rendered by gerbv at 600 dpi; after aligning the two pictures on
their drawn extent, the share of pixels that differ must stay under 0.5% per layer.

Usage: import_fidelity.py CLI FIXTURE_DIR WORK_DIR
Exits 0 when every file passes, 77 (skipped) when gerbv is missing, 1 otherwise.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_probe import read_png  # noqa: E402

LIMIT = 0.005
DPI = 600
SHIFT = 1  # whole pixels searched around the alignment of the extents
# gerbv draws no routed paths (M15 ... M16); these files are compared with one that holds the same
# slots as G85 lines.
REFERENCE = {'slots_routed.drl': 'slots_g85.drl'}


def run(args):
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed ({r.returncode}):\n{r.stdout}")
    return r.stdout


def render(path, png):
    run(['gerbv', '-x', 'png', f'--dpi={DPI}', '-b', '#000000', '-f', '#FFFFFFFF', '-o', png, path])
    width, height, channels, rows = read_png(png)
    lit = [[sum(rows[y][x * channels:x * channels + 3]) > 384 for x in range(width)] for y in range(height)]
    ys = [y for y in range(height) if any(lit[y])]
    xs = [x for x in range(width) if any(lit[y][x] for y in ys)]
    if not ys:
        return []
    return [row[min(xs):max(xs) + 1] for row in lit[min(ys):max(ys) + 1]]


def grid(img, h, w, dy=0, dx=0):
    """The picture on an h x w canvas, moved by (dx, dy); outside is background."""
    out = [[False] * w for _ in range(h)]
    for y, row in enumerate(img):
        ty = y + dy
        if 0 <= ty < h:
            for x, v in enumerate(row):
                tx = x + dx
                if v and 0 <= tx < w:
                    out[ty][tx] = True
    return out


def near(img, h, w, value):
    """Pixels with a pixel of `value` within one pixel (edges drawn a pixel apart are no change)."""
    out = [[False] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if img[y][x] == value:
                for yy in range(max(0, y - 1), min(h, y + 2)):
                    row = out[yy]
                    for xx in range(max(0, x - 1), min(w, x + 2)):
                        row[xx] = True
    return out


def differing_share(a, b):
    """Share of pixels drawn in one picture with nothing alike within a pixel in the other, at the
    best whole-pixel alignment of the two extents."""
    h, w = max(len(a), len(b)) + 2 * SHIFT, max(len(a[0]), len(b[0])) + 2 * SHIFT
    ga = grid(a, h, w, SHIFT, SHIFT)
    a_lit, a_dark = near(ga, h, w, True), near(ga, h, w, False)
    best = None
    for dy in range(0, 2 * SHIFT + 1):
        for dx in range(0, 2 * SHIFT + 1):
            gb = grid(b, h, w, dy, dx)
            b_lit, b_dark = near(gb, h, w, True), near(gb, h, w, False)
            diff = 0
            for y in range(h):
                ra, rb = ga[y], gb[y]
                for x in range(w):
                    if ra[x]:
                        diff += not b_lit[y][x]
                    else:
                        diff += not b_dark[y][x]
                    if rb[x]:
                        diff += not a_lit[y][x]
                    else:
                        diff += not a_dark[y][x]
            best = diff if best is None else min(best, diff)
    return best / 2.0 / float(max(len(a), len(b)) * max(len(a[0]), len(b[0])))


def main():
    cli, fixtures, work = sys.argv[1:4]
    if not shutil.which('gerbv'):
        print('gerbv is missing: import fidelity not checked')
        return 77
    os.makedirs(work, exist_ok=True)
    failures = 0
    cases = [(f, 'gerber') for f in sorted(os.listdir(fixtures)) if f.endswith('.gbr')]
    cases += [(f, 'drill') for f in sorted(os.listdir(fixtures)) if f.endswith('.drl')]
    for name, kind in cases:
        source = os.path.join(fixtures, name)
        board = os.path.join(work, name + '.tfl')
        again = os.path.join(work, name + ('.again.gbr' if kind == 'gerber' else '.again.drl'))
        if kind == 'gerber':
            run([cli, 'import', '--c1', source, '-o', board])
            run([cli, 'export', 'gerber', board, '--layer', 'C1', '-o', again])
        else:
            run([cli, 'import', '--drill', source, '-o', board])
            run([cli, 'export', 'drill', board, '--unit', 'mm33', '--x2', '-o', again])
        reference = os.path.join(fixtures, REFERENCE.get(name, name))
        original = render(reference, os.path.join(work, name + '.png'))
        ours = render(again, os.path.join(work, name + '.again.png'))
        if not original or not ours:
            print(f'{name}: nothing drawn ({len(original)} / {len(ours)} rows)')
            failures += 1
            continue
        share = differing_share(original, ours)
        verdict = 'ok' if share < LIMIT else 'DIFFERS'
        print(f'{name}: {share * 100:.3f}% of {len(original[0])} x {len(original)} pixels differ: {verdict}')
        failures += share >= LIMIT
    print(f'{len(cases) - failures} passed, {failures} failed')
    return 1 if failures else 0


sys.exit(main())
