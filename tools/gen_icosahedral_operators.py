#!/usr/bin/env python3
"""Writes data/icosahed.opr, the default operator file of the higher-dimensional
description: the 60 rotations of the icosahedral group as six-dimensional
operators on the lattice components of the icosahedral basis (record 13 of the
matrix table: basis vector 1 along the pole, vectors 2 to 6 at arctan 2 around
it, 72 degrees apart).

Usage:
    python3 tools/gen_icosahedral_operators.py [OUT]   (OUT defaults to data/icosahed.opr)

Every rotation of the icosahedron maps each basis vector to plus or minus
another one, so an operator is a signed permutation of the components. The
group is closed from two five-fold rotations, about basis vectors 1 and 2.

Convention. An operator text gives component i of the image as a signed
source component, v'_i = s_i v_p(i). A rotation R maps basis vector j to
e_j R = eps_j e_q(j); the image of v = sum_j v_j e_j is then
sum_j v_j eps_j e_q(j), so p is the inverse of q and s_i = eps_p(i).
The same signed permutation acts in internal space as the Galois-conjugate
rotation that the perpendicular parts of the basis define; both are checked
numerically against the basis before the file is written.
"""

import math
import os
import re
import sys

ST = 2 / math.sqrt(5)   # sin(arctan 2)
CT = 1 / math.sqrt(5)   # cos(arctan 2)
THETA = 2 * math.pi / 5
LETTERS = "xyztuv"  # components 1..6
TOL = 1e-9

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def icosahedral_basis():
    """Rows of record 13 for a = 1: (parallel part, perpendicular part)."""
    rows = [((0.0, 0.0, 1.0), (0.0, 0.0, 1.0))]
    for j in range(5):
        par = (math.cos(j * THETA) * ST, math.sin(j * THETA) * ST, CT)
        perp = (math.cos(2 * j * THETA) * ST, math.sin(2 * j * THETA) * ST, -CT)
        rows.append((par, perp))
    return rows


def check_against_table(rows):
    """Compares the basis with the numeric copy of record 13 (record 17) in qmatrix.dat."""
    path = os.path.join(ROOT, "data", "qmatrix.dat")
    if not os.path.exists(path):
        return
    with open(path) as f:
        lines = f.read().splitlines()
    start = next((k for k, line in enumerate(lines) if re.match(r"#17 ", line)), None)
    if start is None:
        return
    for i, line in enumerate(lines[start + 3:start + 9]):
        values = [float(w) for w in line.split()]
        want = list(rows[i][0]) + list(rows[i][1])
        if any(abs(a - b) > 1e-9 for a, b in zip(values, want)) or len(values) != 6:
            sys.exit("basis row %d differs from qmatrix.dat record 17" % (i + 1))


def mat_vec(m, v):
    return tuple(sum(m[r][k] * v[k] for k in range(3)) for r in range(3))


def rotation(axis, angle):
    """Rotation matrix about a unit axis (right-handed, column vectors)."""
    x, y, z = axis
    c, s = math.cos(angle), math.sin(angle)
    t = 1 - c
    return ((t * x * x + c, t * x * y - s * z, t * x * z + s * y),
            (t * x * y + s * z, t * y * y + c, t * y * z - s * x),
            (t * x * z - s * y, t * y * z + s * x, t * z * z + c))


def close(a, b):
    return all(abs(p - q) < TOL for p, q in zip(a, b))


def basis_images(rows, r):
    """The signed permutation (q, eps) with R(e_j) = eps_j e_q(j) in external space."""
    images = []
    for par, _ in rows:
        image = mat_vec(r, par)
        hit = [(k, s) for k, (p, _) in enumerate(rows) for s in (1, -1)
               if close(image, tuple(s * x for x in p))]
        if len(hit) != 1:
            sys.exit("a generator does not map the basis onto itself")
        images.append(hit[0])
    return tuple(images)


def compose(f, g):
    """Basis map of 'first g, then f'."""
    return tuple((f[k][0], f[k][1] * s) for k, s in g)


def operator_of(images):
    """Component form v'_i = s_i v_p(i) of a basis map R(e_j) = eps_j e_q(j)."""
    comp = [None] * 6
    for j, (k, s) in enumerate(images):
        comp[k] = (j, s)
    return comp


def apply(comp, v):
    return [s * v[j] for j, s in comp]


def text_of(comp):
    return ",".join(("-" if s < 0 else "") + LETTERS[j] for j, s in comp)


def project(rows, v, part):
    return tuple(sum(v[i] * rows[i][part][k] for i in range(6)) for k in range(3))


def linear_map_from(rows, images, part):
    """The 3x3 matrix M with M b_j = eps_j b_q(j) on basis vectors 1..3 of one space."""
    cols_from = [rows[j][part] for j in range(3)]
    cols_to = [tuple(images[j][1] * x for x in rows[images[j][0]][part]) for j in range(3)]
    # M = To * From^-1, with From and To holding the vectors as columns.
    f = [[cols_from[c][r] for c in range(3)] for r in range(3)]
    det = (f[0][0] * (f[1][1] * f[2][2] - f[1][2] * f[2][1])
           - f[0][1] * (f[1][0] * f[2][2] - f[1][2] * f[2][0])
           + f[0][2] * (f[1][0] * f[2][1] - f[1][1] * f[2][0]))
    inv = [[0.0] * 3 for _ in range(3)]
    for r in range(3):
        for c in range(3):
            m = [[f[i][k] for k in range(3) if k != r] for i in range(3) if i != c]
            inv[r][c] = ((-1) ** (r + c)) * (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det
    return tuple(tuple(sum(cols_to[k][r] * inv[k][c] for k in range(3)) for c in range(3))
                 for r in range(3))


def is_rotation(m):
    for r in range(3):
        for c in range(3):
            dot = sum(m[r][k] * m[c][k] for k in range(3))
            if abs(dot - (1.0 if r == c else 0.0)) > 1e-9:
                return False
    det = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
           - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
    return abs(det - 1) < 1e-9


def verify(rows, images):
    """The operator text moves a general vector as one rotation in each space."""
    comp = operator_of(images)
    v = (0.31, -1.7, 2.9, 0.53, -0.83, 1.13)
    w = apply(comp, v)
    for part in (0, 1):
        m = linear_map_from(rows, images, part)
        if not is_rotation(m):
            sys.exit("%s is no rotation in %s space" % (text_of(comp), ("external", "internal")[part]))
        if not close(project(rows, w, part), mat_vec(m, project(rows, v, part))):
            sys.exit("%s moves a vector unlike its rotation" % text_of(comp))


def group(rows):
    identity = tuple((j, 1) for j in range(6))
    five_pole = basis_images(rows, rotation(rows[0][0], THETA))
    five_row2 = basis_images(rows, rotation(rows[1][0], THETA))
    found = [identity]
    frontier = [identity]
    while frontier:  # breadth first: shorter words in the generators come first
        nxt = []
        for g in frontier:
            for gen in (five_pole, five_row2):
                h = compose(gen, g)
                if h not in found:
                    found.append(h)
                    nxt.append(h)
        frontier = nxt
    if len(found) != 60:
        sys.exit("the closure has %d elements, not 60" % len(found))
    return found


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data", "icosahed.opr")
    rows = icosahedral_basis()
    check_against_table(rows)
    elements = group(rows)
    for images in elements:
        verify(rows, images)
    texts = [text_of(operator_of(images)) for images in elements]
    if len(set(texts)) != 60 or texts[0] != "x,y,z,t,u,v":
        sys.exit("operator texts are not 60 distinct ones starting with the identity")
    with open(out, "w", newline="\n") as f:
        f.write("60  rotations of the icosahedral group in the basis of matrix record 13\n")
        for t in texts:
            f.write(t + "\n")


if __name__ == "__main__":
    main()
