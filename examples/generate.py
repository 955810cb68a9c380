#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the example maps of this folder: island.map and continent.map.

The maps were made once with this script and are kept as files; running it again gives the same
bytes. Height is smooth value noise shaped by a falloff towards the edges; water takes its depth
as its elevation (0 and 1 shallow, 2 and above deep), land its height. Rivers run downhill from
the mountains to the sea, roads join the towns and cross rivers on bridges.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DIGITS = "0123456789ABCDEF"


class Noise:
    """Value noise: a few octaves of a smoothed random lattice."""

    def __init__(self, seed, cell):
        self.rng = random.Random(seed)
        self.cell = cell
        self.table = {}

    def lattice(self, i, j, octave):
        key = (i, j, octave)
        if key not in self.table:
            self.table[key] = self.rng.random()
        return self.table[key]

    def at(self, x, y):
        total, weight, scale = 0.0, 0.0, self.cell
        for octave in range(4):
            fx, fy = x / scale, y / scale
            i, j = math.floor(fx), math.floor(fy)
            tx, ty = fx - i, fy - j
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = self.lattice(i, j, octave)
            b = self.lattice(i + 1, j, octave)
            c = self.lattice(i, j + 1, octave)
            d = self.lattice(i + 1, j + 1, octave)
            value = (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty
            amplitude = 0.5 ** octave
            total += value * amplitude
            weight += amplitude
            scale = max(scale / 2, 1)
        return total / weight


def make_map(width, height, seed, cell, falloff):
    """Terrain and elevation grids from noise: (terrain char, elevation 0..15) per hex."""
    shape = Noise(seed, cell)
    cover = Noise(seed + 1, max(cell // 3, 2))
    grid = []
    heights = []
    for y in range(height):
        row, hrow = [], []
        for x in range(width):
            dx = (x - width / 2) / (width / 2)
            dy = (y - height / 2) / (height / 2)
            edge = math.sqrt(dx * dx + dy * dy)
            h = shape.at(x, y) - falloff * edge * edge
            hrow.append(h)
            if h < 0.22:
                depth = min(15, int((0.22 - h) * 30))
                row.append(["~", depth])
                continue
            level = min(15, int((h - 0.22) * 28))
            c = cover.at(x + 1000, y + 1000)
            if level >= 8:
                row.append(["^", level])
            elif level >= 6 and c > 0.55:
                row.append(["%", level])
            elif c > 0.62:
                row.append(['"', level])
            elif c > 0.5:
                row.append(["'", level])
            else:
                row.append([".", level])
        grid.append(row)
        heights.append(hrow)
    return grid, heights


def river(grid, heights, x, y):
    """Follows the steepest way down from (x, y) until it reaches water or a pit."""
    width, height = len(grid[0]), len(grid)
    seen = set()
    while 0 <= x < width and 0 <= y < height and grid[y][x][0] != "~":
        seen.add((x, y))
        grid[y][x] = ["~", 1]
        best = None
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < width and 0 <= ny < height and (nx, ny) not in seen:
                if best is None or heights[ny][nx] < heights[best[1]][best[0]]:
                    best = (nx, ny)
        if best is None:
            break
        x, y = best


def road(grid, a, b):
    """An L-shaped road between two hexes; a river on the way is crossed by a bridge."""
    (x0, y0), (x1, y1) = a, b
    path = [(x, y0) for x in range(min(x0, x1), max(x0, x1) + 1)]
    path += [(x1, y) for y in range(min(y0, y1), max(y0, y1) + 1)]
    for x, y in path:
        kind, level = grid[y][x]
        if kind == "~":
            grid[y][x] = ["+", 0]
        elif kind not in "@=":
            grid[y][x] = ["#", level]


def town(grid, cx, cy, radius, walled):
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            kind, level = grid[y][x]
            if kind == "~":
                continue
            border = max(abs(x - cx), abs(y - cy)) == radius
            if walled and border and (x != cx and y != cy):
                grid[y][x] = ["=", level]
            elif (x + y) % 3 == 0 and not border:
                grid[y][x] = ["@", level]


def write(name, grid):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write("%d %d\n" % (len(grid[0]), len(grid)))
        for row in grid:
            f.write("".join(kind + DIGITS[level] for kind, level in row) + "\n")
        f.write("-1\n-1 -1 -1 -1\n")


def land_near(grid, x, y):
    """The nearest land hex to (x, y), searching outwards."""
    for r in range(0, max(len(grid), len(grid[0]))):
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                nx, ny = x + dx, y + dy
                if 0 <= ny < len(grid) and 0 <= nx < len(grid[0]) and grid[ny][nx][0] not in "~^":
                    return nx, ny
    return x, y


def island():
    grid, heights = make_map(72, 40, seed=7, cell=12, falloff=0.9)
    harbour = land_near(grid, 30, 22)
    town(grid, harbour[0], harbour[1], 2, walled=False)
    road(grid, harbour, land_near(grid, 46, 16))
    write("island.map", grid)


def continent():
    width, height = 360, 220
    grid, heights = make_map(width, height, seed=1912, cell=48, falloff=0.75)
    rng = random.Random(5)
    peaks = [(x, y) for y in range(0, height, 6) for x in range(0, width, 6)
             if grid[y][x][0] == "^" and grid[y][x][1] >= 10]
    for x, y in rng.sample(peaks, min(6, len(peaks))):
        river(grid, heights, x + 1, y + 1)
    towns = [land_near(grid, x, y) for x, y in ((110, 90), (230, 80), (180, 150), (270, 160))]
    for a, b in zip(towns, towns[1:]):
        road(grid, a, b)
    for i, (x, y) in enumerate(towns):
        if 4 <= x < width - 4 and 4 <= y < height - 4:
            town(grid, x, y, 3, walled=(i % 2 == 0))
    # Ice on the northern sea, a burning hillside with its smoke downwind.
    ice = Noise(77, 5)
    for y in range(0, 16):
        for x in range(width):
            if grid[y][x][0] == "~" and ice.at(x, y) > 0.35 + y / 24:
                grid[y][x] = ["-", 0]
    fx, fy = land_near(grid, 150, 120)
    for y in range(fy - 2, fy + 3):
        for x in range(fx - 3, fx + 4):
            if grid[y][x][0] in ".'\"":
                grid[y][x] = ["&", grid[y][x][1]]
            if grid[y - 4][x + 3][0] in ".'\"":
                grid[y - 4][x + 3] = [":", grid[y - 4][x + 3][1]]
    write("continent.map", grid)


if __name__ == "__main__":
    island()
    continent()
