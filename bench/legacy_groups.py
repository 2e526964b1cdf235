#!/usr/bin/env python3
"""Writes a version-1 layout file of N two-point tracks, grouped in pairs by their version-1
group numbers, for timing the group conversion of old files:
    bench/legacy_groups.py 27000 /tmp/groups-v1.tfl
    time build/bin/traceforge-cli info /tmp/groups-v1.tfl
"""
import struct
import sys


def record(x, y, group):
    # The 49-byte object record of versions 0..2 (a track: kind 6 on layer 3).
    r = struct.pack("<BhhhhhBBB", 6, 0, 0, 0, 0, 25, 0, 3, 0)
    r += bytes(16)                        # short string, capacity 15
    r += struct.pack("<IhBhIB", 0, group, 0, 0, 0, 0) + bytes(5)
    assert len(r) == 49
    return r + struct.pack("<hhhhh", 2, x, y, x + 100, y)


def main():
    n, out = int(sys.argv[1]), sys.argv[2]
    if not 0 < n <= 32767:
        sys.exit("N: 1 to 32767 (the count is 16 bits)")
    data = struct.pack("<Iiih", 0xFFAA3301, 30000, 30000, n)
    for i in range(n):
        data += record((i % 250) * 110, -(i // 250) * 110, 1 + (i // 2) % 32000)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
