#!/usr/bin/env python3
"""Writes the diffraction patterns of the demo working folder, data/DIFF/.

Usage:
    python3 tools/gen_diffraction.py [DATA]     (DATA defaults to data/)

al_fcc.hkl  An aluminium-like face-centred cubic crystal, a = 4.05 Å. Only
            the reflections the centring allows (h, k, l all even or all odd),
            indices -4..4 without the origin. F = 4 f(s) exp(-B s²) with a
            one-Gaussian form factor f(s) = 13 exp(-2.2 s²), s = |g| / 2 and
            B = 0.8 Å².
ico_6d.hkl  An icosahedral six-dimensional pattern for the lattice of matrix
            record 13 (a = 1): indices -2..2, F = 100 exp(-K |g_perp|²) with
            g = sum h_i r_i over the reciprocal basis r_i, kept where
            |g_par| <= 1.6 and F >= 10. For record 13 the direct basis rows
            are orthogonal with squared length 2, so r_i = e_i / 2.

Both files: CR LF line ends, indices as integers, F with two decimals. The
hand-written small.hkl is not touched. The output is the same on every run.
"""

import itertools
import math
import os
import sys

ST = 2 / math.sqrt(5)   # sine and cosine of the polar angle of the icosahedral axes
CT = 1 / math.sqrt(5)
THETA = 2 * math.pi / 5
K_PERP = 2.0


def crlf(lines):
    return "\r\n".join(lines) + "\r\n"


def al_fcc():
    a, b_factor = 4.05, 0.8
    lines = ["[DIMENSION]", "3", "[LATTICE PARAMETERS]", "4.05 4.05 4.05 90 90 90", "[DATA]"]
    count = 0
    for h, k, l in itertools.product(range(-4, 5), repeat=3):
        if (h, k, l) == (0, 0, 0):
            continue
        if len({h % 2, k % 2, l % 2}) != 1:   # fcc: unmixed parity only
            continue
        s = math.sqrt(h * h + k * k + l * l) / a / 2
        f = 4 * 13 * math.exp(-2.2 * s * s) * math.exp(-b_factor * s * s)
        lines.append(f"{h} {k} {l} {f:.2f}")
        count += 1
    assert count == 64 + 124, count
    lines.append("[END]")
    return crlf(lines)


def icosahedral_basis():
    """Rows of record 13 for a = 1: parallel and perpendicular parts."""
    rows = [((0.0, 0.0, 1.0), (0.0, 0.0, 1.0))]
    for j in range(5):
        rows.append(((math.cos(j * THETA) * ST, math.sin(j * THETA) * ST, CT),
                     (math.cos(2 * j * THETA) * ST, math.sin(2 * j * THETA) * ST, -CT)))
    return rows


def ico_6d():
    rows = icosahedral_basis()
    for i in range(6):  # orthogonal rows of squared length 2: the reciprocal basis is half of them
        for j in range(6):
            d = sum(p * q for p, q in zip(rows[i][0] + rows[i][1], rows[j][0] + rows[j][1]))
            assert abs(d - (2.0 if i == j else 0.0)) < 1e-12
    lines = ["[DIMENSION]", "6", "[LATTICE PARAMETERS]", "1.0 1.0",
             "[MATRIX NUMBER (DIRECT LATTICE)]", "13", "[DATA]"]
    count = 0
    for h in itertools.product(range(-2, 3), repeat=6):
        if not any(h):
            continue
        par = [sum(h[i] * rows[i][0][k] for i in range(6)) / 2 for k in range(3)]
        perp = [sum(h[i] * rows[i][1][k] for i in range(6)) / 2 for k in range(3)]
        if math.sqrt(sum(x * x for x in par)) > 1.6:
            continue
        f = 100 * math.exp(-K_PERP * sum(x * x for x in perp))
        if f < 10:
            continue
        lines.append(" ".join(str(x) for x in h) + f" {f:.2f}")
        count += 1
    assert 200 <= count <= 1500, count
    lines.append("[END]")
    return crlf(lines), count


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    folder = os.path.join(data, "DIFF")
    os.makedirs(folder, exist_ok=True)
    ico, count = ico_6d()
    for name, text in (("al_fcc.hkl", al_fcc()), ("ico_6d.hkl", ico)):
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(text)
    print(f"al_fcc.hkl: 188 reflections; ico_6d.hkl: {count} reflections")


if __name__ == "__main__":
    main()
