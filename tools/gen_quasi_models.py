#!/usr/bin/env python3
"""Writes the shipped quasicrystal models data/QUASI/*.qc (penrose,
ammann-beenker, icosahedral). Change this script, not the files."""
import math
import os

TAU = (1 + math.sqrt(5)) / 2
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "QUASI")


def pentagon(radius, start_degrees):
    return [(radius * math.cos(math.radians(start_degrees + 72 * k)),
             radius * math.sin(math.radians(start_degrees + 72 * k))) for k in range(5)]


def penrose():
    lines = [
        "# The Penrose rhombus tiling by cut and project from Z^5.",
        "# e_j = (cos 2pi j/5, sin 2pi j/5 | cos 4pi j/5, sin 4pi j/5), j = 0..4:",
        "# the lattice of qmatrix.dat #14 with e_0 = -(e_1 + e_2 + e_3 + e_4).",
        "# A point m of Z^5 has the level sum(m); levels 1 to 4 have a pentagon",
        "# each, the section of the projected 5-cube at that level: levels 1 and 4",
        "# of circumradius 1, levels 2 and 3 tau times larger and inverted. The",
        "# domain of level L sits at -L/5 (1,1,1,1,1), so that its points are",
        "# those with sum(m) = L. The shift's components must sum to 0.",
        "[title]",
        "Penrose rhombus tiling",
        "[dimension]",
        "5",
        "[embedding]",
        "decagonal (Penrose)",
        "[edge]",
        "1.0",
    ]
    windows = {1: pentagon(1, 0), 2: pentagon(TAU, 36), 3: pentagon(TAU, 0), 4: pentagon(1, 36)}
    for level in range(1, 5):
        f = -level / 5
        lines += ["", "[domain]  # level %d" % level,
                  "position " + " ".join("%.1f" % f for _ in range(5)),
                  "shape polygon"]
        lines += ["vertex %.12f %.12f" % v for v in windows[level]]
        lines += ["occupant point", "occupancy 1"]
    return lines


def ammann_beenker():
    return [
        "# The Ammann-Beenker tiling of squares and 45-degree rhombi by cut and",
        "# project from Z^4: e_j = (cos pi j/4, sin pi j/4 | cos 3pi j/4, sin 3pi j/4),",
        "# j = 0..3, the lattice of qmatrix.dat #15. The window is the projection",
        "# of the unit 4-cube: a regular octagon of edge 1.",
        "[title]",
        "Ammann-Beenker tiling",
        "[dimension]",
        "4",
        "[embedding]",
        "octagonal (Ammann-Beenker)",
        "[edge]",
        "1.0",
        "",
        "[domain]",
        "position 0 0 0 0",
        "shape hypercube",
        "occupant point",
        "occupancy 1",
    ]


def icosahedral():
    return [
        "# The Ammann-Kramer-Neri tiling of prolate and oblate rhombohedra by cut",
        "# and project from Z^6 with the lattice of qmatrix.dat #13 (every basis",
        "# vector of length 1 in both spaces). The window is the projection of the",
        "# unit 6-cube: a rhombic triacontahedron of edge 1.",
        "[title]",
        "Ammann-Kramer-Neri tiling",
        "[dimension]",
        "6",
        "[embedding]",
        "icosahedral",
        "[edge]",
        "1.0",
        "",
        "[domain]",
        "position 0 0 0 0 0 0",
        "shape hypercube",
        "occupant point",
        "occupancy 1",
    ]


for name, lines in (("penrose", penrose()), ("ammann-beenker", ammann_beenker()), ("icosahedral", icosahedral())):
    with open(os.path.join(HERE, name + ".qc"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
