#!/usr/bin/env python3
"""Writes the sample pictures of the demo working folder: the vector files in
data/VECTOR/ and the polyhedra in data/POLY/.

Usage:
    python3 tools/gen_samples.py [DATA]     (DATA defaults to data/)

Every sample is computed here from its geometry and checked before anything is
written: counts, distinct edges, edge lengths, planar faces turning outwards,
Euler's formula. A check that fails stops the script with a message and writes
nothing. The output is the same on every run.

Vector files: CR LF line ends, sections in the order the program writes them,
components "%4.2f" each followed by one blank, then the colour.
Polyhedra files: title, "V F", V lines "x y z", F lines "n v1 .. vn" with the
corners counter-clockwise seen from outside (outward normal by the right-hand
rule); plain LF line ends.
"""

import itertools
import math
import os
import sys

TAU = (1 + math.sqrt(5)) / 2
ST = 2 / math.sqrt(5)   # sine and cosine of the polar angle of the icosahedral axes
CT = 1 / math.sqrt(5)
EPS = 1e-9

# Colours of the sixteen that show well on black paper.
LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, YELLOW = 10, 11, 12, 14


class SampleError(Exception):
    pass


def require(condition, what):
    if not condition:
        raise SampleError(what)


# ---------------------------------------------------------------------------
# Small vector arithmetic on tuples.

def add(p, q):
    return tuple(a + b for a, b in zip(p, q))


def sub(p, q):
    return tuple(a - b for a, b in zip(p, q))


def scale(k, p):
    return tuple(k * a for a in p)


def dot(p, q):
    return sum(a * b for a, b in zip(p, q))


def norm(p):
    return math.sqrt(dot(p, p))


def cross(p, q):
    return (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])


def combine(components, basis):
    """The Cartesian vector sum over k of components[k] x basis[k]."""
    out = (0.0,) * len(basis[0])
    for c, b in zip(components, basis):
        out = add(out, scale(c, b))
    return out


def all_equal(values, what):
    require(max(values) - min(values) < 1e-9, f"{what}: lengths {min(values)} .. {max(values)}")
    return values[0]


# ---------------------------------------------------------------------------
# The lattice bases of the matrix table (records 13 and 14), parallel parts.

def icosahedral_basis():
    """Parallel (external) parts of the six basis vectors of record 13."""
    theta = 2 * math.pi / 5
    rows = [(0.0, 0.0, 1.0)]
    for k in range(5):
        rows.append((ST * math.cos(k * theta), ST * math.sin(k * theta), CT))
    return rows


def decagonal_star():
    """The five star vectors e0..e4 of the parallel plane; e1..e4 are the
    in-plane basis vectors of record 14, e0 = -(e1 + e2 + e3 + e4)."""
    theta = 2 * math.pi / 5
    return [(math.cos(k * theta), math.sin(k * theta)) for k in range(5)]


# ---------------------------------------------------------------------------
# Output formats.

def number4(x):
    """A component as the program writes it: width 4, 2 decimals, no "-0.00"."""
    x = round(x, 2) + 0.0
    text = f"{x:4.2f}"
    return "0.00" if text == "-0.00" else text


def vector_line(components, colour):
    return "".join(number4(c) + " " for c in components) + str(colour)


def vector_text(head, vectors, connections):
    """A whole vector file. head: the lattice lines from "[dimension]" to the
    direct/reciprocal value; vectors: (components, colour); connections:
    (vector #1, vector #2, colour), numbers from 1."""
    lines = list(head)
    lines += ["[number of vectors]", str(len(vectors)),
              "[number of connections]", str(len(connections)), "[vectors]"]
    lines += [vector_line(c, colour) for c, colour in vectors]
    lines.append("[connections]")
    lines += [f"{a} {b} {colour}" for a, b, colour in connections]
    return "\r\n".join(lines) + "\r\n"


def crystal_head(a, b, c, alpha, beta, gamma, space_group):
    return ["[dimension]", "3",
            "[lattice parameters]", " ".join(f"{v:6.4f}" for v in (a, b, c, alpha, beta, gamma)),
            "[spacegroup number]", str(space_group),
            '[transformation matrix number in "qmatrix.dat"]', "0",
            "[direct(1)/reciprocal(2) lattice]", "1"]


def quasi_head(dimension, a, c, lattice_matrix):
    return ["[dimension]", str(dimension),
            "[lattice parameters]", f"{a:6.4f} {c:6.4f} ",
            "[internal(1)/external(2) space]", "2",
            "[operatorfile]", "icosahed.opr",
            '[lattice matrix number in "qmatrix.dat"]', str(lattice_matrix),
            '[transformation matrix number in "qmatrix.dat"]', "0",
            "[direct(1)/reciprocal(2) lattice]", "1"]


def number6(x):
    text = f"{round(x, 6) + 0.0:.6f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def polyhedron_text(title, vertices, faces):
    lines = [title, f"{len(vertices)} {len(faces)}"]
    lines += [" ".join(number6(x) for x in v) for v in vertices]
    lines += [" ".join(str(n) for n in [len(f)] + [i + 1 for i in f]) for f in faces]
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------
# Checks shared by the samples.

def edge_set(pairs):
    """Distinct undirected edges of 0-based vertex pairs; a repeat is an error."""
    seen = set()
    for a, b in pairs:
        require(a != b, f"edge {a}-{a} joins a vertex to itself")
        key = (min(a, b), max(a, b))
        require(key not in seen, f"edge {key} listed twice")
        seen.add(key)
    return seen


def check_connections(vectors, connections):
    require(len({tuple(c) for c, _ in vectors}) == len(vectors), "two vectors are the same")
    edge_set((a - 1, b - 1) for a, b, _ in connections)
    for a, b, _ in connections:
        require(1 <= a <= len(vectors) and 1 <= b <= len(vectors), f"connection {a} {b} out of range")
    for c, _ in vectors:  # every component survives the two decimals of the file
        require(all(abs(x - round(x, 2)) < EPS for x in c), f"component of {c} needs more decimals")


def face_edges(faces):
    """Directed edges of the faces, corner to next corner."""
    return [(f[i], f[(i + 1) % len(f)]) for f in faces for i in range(len(f))]


def check_polyhedron(name, vertices, faces, outward=True):
    """Closed surface, every edge in two faces, planar faces, Euler's formula,
    and (unless told otherwise) corners turning counter-clockwise from outside."""
    directed = face_edges(faces)
    undirected = {}
    for a, b in directed:
        require(0 <= a < len(vertices) and 0 <= b < len(vertices), f"{name}: corner out of range")
        undirected.setdefault((min(a, b), max(a, b)), []).append((a, b))
    require(all(len(v) == 2 for v in undirected.values()), f"{name}: an edge not in exactly two faces")
    v, e, f = len(vertices), len(undirected), len(faces)
    require(v - e + f == 2, f"{name}: V - E + F = {v} - {e} + {f}")
    centre = scale(1 / v, combine([1] * v, vertices))
    for face in faces:
        points = [vertices[i] for i in face]
        mid = scale(1 / len(points), combine([1] * len(points), points))
        normal = (0.0, 0.0, 0.0)
        for i in range(len(points)):
            normal = add(normal, cross(points[i], points[(i + 1) % len(points)]))
        for p in points:
            require(abs(dot(normal, sub(p, mid))) < 1e-7, f"{name}: face {face} not planar")
        if outward:
            require(dot(normal, sub(mid, centre)) > 0, f"{name}: face {face} turns inwards")
    if outward:
        require(len(set(directed)) == len(directed), f"{name}: faces not consistently oriented")
    return sorted(undirected)


# ---------------------------------------------------------------------------
# Convex polyhedra from their vertices.

def hull_faces(vertices):
    """Faces of the convex hull, each as vertex indices counter-clockwise seen
    from outside, starting at its lowest index; faces sorted."""
    faces = set()
    for i, j, k in itertools.combinations(range(len(vertices)), 3):
        p = vertices[i]
        n = cross(sub(vertices[j], p), sub(vertices[k], p))
        if norm(n) < 1e-9:
            continue
        side = [dot(n, sub(q, p)) for q in vertices]
        if all(s < 1e-9 for s in side):
            pass
        elif all(s > -1e-9 for s in side):
            n = scale(-1, n)
        else:
            continue
        on_plane = tuple(sorted(m for m, s in enumerate(side) if abs(s) < 1e-9))
        faces.add((on_plane, tuple(round(x / norm(n), 9) for x in n)))
    ordered = []
    for corners, n in faces:
        points = [vertices[m] for m in corners]
        mid = scale(1 / len(points), combine([1] * len(points), points))
        u = sub(points[0], mid)
        w = cross(n, u)
        cycle = sorted(corners, key=lambda m: math.atan2(dot(sub(vertices[m], mid), w),
                                                          dot(sub(vertices[m], mid), u)))
        start = cycle.index(min(cycle))
        ordered.append(cycle[start:] + cycle[:start])
    return sorted(ordered)


def regular_solid(name, vertices, corners, face_count):
    faces = hull_faces(vertices)
    require(len(faces) == face_count, f"{name}: {len(faces)} faces")
    require(all(len(f) == corners for f in faces), f"{name}: a face with other than {corners} corners")
    edges = check_polyhedron(name, vertices, faces)
    all_equal([norm(sub(vertices[a], vertices[b])) for a, b in edges], f"{name} edges")
    all_equal([norm(v) for v in vertices], f"{name} circumradius")
    require(1.5 <= norm(vertices[0]) <= 2.0, f"{name}: circumradius {norm(vertices[0])}")
    return faces


# ---------------------------------------------------------------------------
# The icosahedron of the six basis vectors and the triacontahedron around it.

def signed_axes():
    """The twelve +-e_i as 6D component tuples: e1..e6, then -e1..-e6."""
    units = [tuple(1 if j == i else 0 for j in range(6)) for i in range(6)]
    return units + [scale(-1, u) for u in units]


def icosahedron_edges(external):
    """The nearest-neighbour pairs among the twelve parallel positions."""
    pairs = list(itertools.combinations(range(12), 2))
    shortest = min(norm(sub(external[a], external[b])) for a, b in pairs)
    edges = [(a, b) for a, b in pairs
             if norm(sub(external[a], external[b])) < shortest + 1e-9]
    require(len(edges) == 30, f"icosahedron: {len(edges)} nearest-neighbour pairs")
    require(all(sum(v in e for e in edges) == 5 for v in range(12)), "icosahedron: a vertex without 5 neighbours")
    return edges


def icosahedron_triangles(edges):
    adjacent = set(edges) | {(b, a) for a, b in edges}
    return [t for t in itertools.combinations(range(12), 3)
            if all((x, y) in adjacent for x, y in itertools.combinations(t, 2))]


def times_tau(axes, adjacent, i):
    """tau x (+-e_i) in components: half of it plus the sum of its five
    neighbours, since those add up to sqrt(5) x (+-e_i)."""
    total = axes[i]
    for j in range(12):
        if (i, j) in adjacent:
            total = add(total, axes[j])
    return scale(0.5, total)


def ico_12():
    basis = icosahedral_basis()
    axes = signed_axes()
    external = [combine(c, basis) for c in axes]
    all_equal([norm(p) for p in external], "twelve axes")
    edges = icosahedron_edges(external)
    vectors = [(c, YELLOW) for c in axes]
    connections = [(a + 1, b + 1, LIGHT_CYAN) for a, b in edges]
    check_connections(vectors, connections)
    head = quasi_head(6, 1.0, 1.0, 13)
    return vector_text(head, vectors, connections)


def triacontahedron():
    """Five-fold vertices +-e_i, three-fold vertices (u + v + w) / tau^2 over
    the triangles u v w of the icosahedron; 6D components, parallel positions,
    faces (rhombi) and edges as 0-based indices."""
    basis = icosahedral_basis()
    axes = signed_axes()
    external = [combine(c, basis) for c in axes]
    edges = icosahedron_edges(external)
    adjacent = set(edges) | {(b, a) for a, b in edges}
    triangles = icosahedron_triangles(edges)
    require(len(triangles) == 20, f"icosahedron: {len(triangles)} triangles")
    components = list(axes)
    for t in triangles:  # 1 / tau^2 = 2 - tau
        three = combine([1, 1, 1], [axes[i] for i in t])
        tau_three = combine([1, 1, 1], [times_tau(axes, adjacent, i) for i in t])
        c = sub(scale(2, three), tau_three)
        want = scale(1 / TAU ** 2, combine([1, 1, 1], [external[i] for i in t]))
        require(norm(sub(combine(c, basis), want)) < 1e-12, f"three-fold vertex of {t}")
        components.append(c)
    positions = [combine(c, basis) for c in components]
    links = [(i, 12 + n) for n, t in enumerate(triangles) for i in t]
    faces = []
    for a, b in edges:  # the rhombus across icosahedron edge a-b
        f1, f2 = [12 + n for n, t in enumerate(triangles) if a in t and b in t]
        face = [a, f1, b, f2]
        normal = cross(sub(positions[f1], positions[a]), sub(positions[b], positions[f1]))
        if dot(normal, positions[a]) < 0:
            face = [a, f2, b, f1]
        faces.append(face)
    return components, positions, faces, links


def triacont_vec():
    components, positions, faces, links = triacontahedron()
    require(len(components) == 32 and len(links) == 60 and len(faces) == 30, "triacontahedron counts")
    edges = check_polyhedron("triacontahedron", positions, faces)
    require(sorted((min(a, b), max(a, b)) for a, b in links) == edges, "triacontahedron: edges and faces differ")
    all_equal([norm(sub(positions[a], positions[b])) for a, b in edges], "triacontahedron edges")
    for face in faces:  # rhombi: the diagonals cross at their midpoints
        p = [positions[i] for i in face]
        require(norm(sub(add(p[0], p[2]), add(p[1], p[3]))) < 1e-9, f"face {face} is no rhombus")
    vectors = [(c, YELLOW if n < 12 else LIGHT_RED) for n, c in enumerate(components)]
    connections = [(a + 1, b + 1, LIGHT_CYAN) for a, b in links]
    check_connections(vectors, connections)
    return vector_text(quasi_head(6, 1.0, 1.0, 13), vectors, connections)


def triacont_phd():
    _, positions, _, _ = triacontahedron()
    vertices = [scale(TAU, p) for p in positions]  # five-fold radius tau, edge 1
    faces = hull_faces(vertices)
    require(len(faces) == 30 and all(len(f) == 4 for f in faces), "triacontahedron hull")
    edges = check_polyhedron("triacontahedron", vertices, faces)
    require(len(edges) == 60, "triacontahedron: 60 edges")
    all_equal([norm(sub(vertices[a], vertices[b])) for a, b in edges], "triacontahedron edges")
    require(1.5 <= max(norm(v) for v in vertices) <= 2.0, "triacontahedron size")
    return polyhedron_text("rhombic triacontahedron", vertices, faces)


# ---------------------------------------------------------------------------
# Crystals.

def cell_metric(a, b, c, alpha, beta, gamma):
    """Cartesian cell vectors: a along x, b in the x-y plane."""
    ca, cb, cg = (math.cos(math.radians(t)) for t in (alpha, beta, gamma))
    sg = math.sin(math.radians(gamma))
    cx = c * cb
    cy = c * (ca - cb * cg) / sg
    return [(a, 0.0, 0.0), (b * cg, b * sg, 0.0), (cx, cy, math.sqrt(c * c - cx * cx - cy * cy))]


def cubic_f():
    a = 4.05
    corners = list(itertools.product((0, 1), repeat=3))
    centres = [(0.5, 0.5, 0), (0.5, 0.5, 1), (0.5, 0, 0.5), (0.5, 1, 0.5), (0, 0.5, 0.5), (1, 0.5, 0.5)]
    points = corners + centres
    cell = cell_metric(a, a, a, 90, 90, 90)
    where = [combine(p, cell) for p in points]
    cube = [(i, j) for i, j in itertools.combinations(range(8), 2)
            if sum(x != y for x, y in zip(corners[i], corners[j])) == 1]
    bonds = [(8 + n, i) for n, f in enumerate(centres) for i, p in enumerate(corners)
             if any(f[k] == p[k] for k in range(3) if f[k] in (0, 1))]
    require(len(cube) == 12 and len(bonds) == 24, "cubic F edge counts")
    all_equal([norm(sub(where[i], where[j])) for i, j in cube], "cube edges")
    bond = all_equal([norm(sub(where[i], where[j])) for i, j in bonds], "face-centre bonds")
    require(abs(bond - a / math.sqrt(2)) < 1e-9, "face-centre bonds are not nearest neighbours")
    vectors = [(p, YELLOW if n < 8 else LIGHT_RED) for n, p in enumerate(points)]
    connections = ([(i + 1, j + 1, LIGHT_CYAN) for i, j in cube]
                   + [(i + 1, j + 1, LIGHT_GREEN) for i, j in bonds])
    check_connections(vectors, connections)
    return vector_text(crystal_head(a, a, a, 90, 90, 90, 225), vectors, connections)


def hex_cell():
    a, c = 3.21, 5.21
    ring = [(1, 0), (1, 1), (0, 1), (-1, 0), (-1, -1), (0, -1)]
    points = [(x, y, 0) for x, y in ring] + [(x, y, 1) for x, y in ring] + [(0, 0, 0), (0, 0, 1)]
    cell = cell_metric(a, a, c, 90, 90, 120)
    where = [combine(p, cell) for p in points]
    prism = ([(i, (i + 1) % 6) for i in range(6)] + [(6 + i, 6 + (i + 1) % 6) for i in range(6)]
             + [(i, 6 + i) for i in range(6)])
    # the unit cell inside the prism: its edges not already prism edges
    cell_lines = [(12, 0), (12, 2), (13, 6), (13, 8), (12, 13)]
    lengths = [norm(sub(where[i], where[j])) for i, j in prism + cell_lines]
    require(all(abs(d - a) < 1e-9 or abs(d - c) < 1e-9 for d in lengths), "hexagonal edges")
    all_equal([norm(where[i]) for i in range(6)], "hexagon radius")
    vectors = [(p, YELLOW if n < 12 else LIGHT_RED) for n, p in enumerate(points)]
    connections = ([(i + 1, j + 1, LIGHT_CYAN) for i, j in prism]
                   + [(i + 1, j + 1, LIGHT_GREEN) for i, j in cell_lines])
    check_connections(vectors, connections)
    return vector_text(crystal_head(a, a, c, 90, 90, 120, 194), vectors, connections)


# ---------------------------------------------------------------------------
# A piece of a Penrose rhombus tiling from the pentagrid with all offsets 1/5.

GRID_SHIFT = 0.2      # five equal offsets adding up to 1: a Penrose tiling, five-fold about 0
PATCH_RADIUS = 2.3    # rhombi whose centre lies this close to the origin


def pentagrid_rhombi():
    """Rhombi of the tiling as four 5-tuples K (vertex = sum K_j e_j), in
    cyclic order, for grid lines with numbers -4..4."""
    star = decagonal_star()
    rhombi = []
    for j, k in itertools.combinations(range(5), 2):
        det = star[j][0] * star[k][1] - star[j][1] * star[k][0]
        for nj, nk in itertools.product(range(-4, 5), repeat=2):
            rj, rk = nj - GRID_SHIFT, nk - GRID_SHIFT
            x = ((rj * star[k][1] - rk * star[j][1]) / det, (star[j][0] * rk - star[k][0] * rj) / det)
            base = []
            for i in range(5):
                t = dot(x, star[i]) + GRID_SHIFT
                if i not in (j, k):
                    require(abs(t - round(t)) > 1e-6, "pentagrid: three lines meet")
                base.append(math.ceil(t))
            corners = []
            for dj, dk in ((0, 0), (1, 0), (1, 1), (0, 1)):
                kk = list(base)
                kk[j], kk[k] = nj + dj, nk + dk
                corners.append(tuple(kk))
            rhombi.append(corners)
    return rhombi


def decagon():
    star = decagonal_star()
    basis = star[1:]

    def position(kk):
        return combine(kk, star)

    def components(kk):  # e0 = -(e1 + e2 + e3 + e4)
        return tuple(kk[i] - kk[0] for i in range(1, 5)) + (0,)

    patch = []
    for r in pentagrid_rhombi():
        mid = scale(0.25, combine([1] * 4, [position(kk) for kk in r]))
        if norm(mid) < PATCH_RADIUS:
            patch.append([components(kk) for kk in r])
    points = sorted({c for r in patch for c in r},
                    key=lambda c: (round(norm(combine(c[:4], basis)), 6),
                                   round(math.atan2(*reversed(combine(c[:4], basis))) % (2 * math.pi), 6)))
    index = {c: n for n, c in enumerate(points)}
    where = [combine(c[:4], basis) for c in points]
    require(points[0] == (0,) * 5, "decagonal patch: the origin comes first")
    require(20 <= len(points) <= 40, f"decagonal patch: {len(points)} vectors")
    quads = [[index[c] for c in r] for r in patch]
    pairs = [(q[i], q[(i + 1) % 4]) for q in quads for i in range(4)]
    edges = sorted({(min(a, b), max(a, b)) for a, b in pairs})
    require(all(sum((min(a, b), max(a, b)) == e for a, b in pairs) <= 2 for e in edges),
            "decagonal patch: an edge in three rhombi")
    all_equal([norm(sub(where[a], where[b])) for a, b in edges] + [1.0], "rhomb edges")
    for q in quads:  # fat (72 degrees) or thin (36 degrees) rhombi, no two overlapping
        u, v = sub(where[q[1]], where[q[0]]), sub(where[q[3]], where[q[0]])
        angle = math.degrees(math.acos(max(-1.0, min(1.0, dot(u, v)))))
        require(any(abs(angle - t) < 1e-6 for t in (36, 72, 108, 144)), f"rhombus angle {angle}")
    check_no_overlap([[where[i] for i in q] for q in quads])
    vectors = [(c, LIGHT_RED if n == 0 else YELLOW) for n, c in enumerate(points)]
    connections = [(a + 1, b + 1, LIGHT_CYAN) for a, b in edges]
    check_connections(vectors, connections)
    # a disc of rhombi: V - E + F = 1
    require(len(points) - len(edges) + len(quads) == 1, "decagonal patch is not one piece without holes")
    # The tiling plane is horizontal (the periodic axis is vertical), so seen
    # from the front it is edge-on: a second layer one period up, joined by the
    # periodic bonds, shows the stacking at once; keys 2 or 5 tip the plane.
    layer = len(vectors)
    vectors += [(c[:4] + (1,), colour) for c, colour in vectors]
    connections += [(a + layer, b + layer, colour) for a, b, colour in connections]
    connections += [(n + 1, n + 1 + layer, LIGHT_GREEN) for n in range(layer)]
    check_connections(vectors, connections)
    return vector_text(quasi_head(5, 1.0, 1.0, 14), vectors, connections)


def inside(point, quad):
    signs = []
    for i in range(4):
        p, q = quad[i], quad[(i + 1) % 4]
        signs.append((q[0] - p[0]) * (point[1] - p[1]) - (q[1] - p[1]) * (point[0] - p[0]))
    return all(s > 1e-9 for s in signs) or all(s < -1e-9 for s in signs)


def check_no_overlap(quads):
    steps = 120
    for ix, iy in itertools.product(range(-steps, steps + 1), repeat=2):
        point = (ix * 4.0 / steps + 1e-4, iy * 4.0 / steps + 2e-4)
        require(sum(inside(point, q) for q in quads) <= 1, f"rhombi overlap at {point}")


# ---------------------------------------------------------------------------
# The polyhedra.

PYRAMID = """square pyramid
5 5
1 1 0
-1 1 0
-1 -1 0
1 -1 0
0 0 1.5
4 1 2 3 4
3 1 2 5
3 2 3 5
3 3 4 5
3 4 1 5
"""


def pyramid():
    lines = PYRAMID.split("\n")
    vertices = [tuple(float(x) for x in lines[2 + i].split()) for i in range(5)]
    faces = [[int(x) - 1 for x in lines[7 + i].split()[1:]] for i in range(5)]
    # kept word for word as the worked example; its base runs the other way round
    edges = check_polyhedron("square pyramid", vertices, faces, outward=False)
    require(len(edges) == 8, "square pyramid: 8 edges")
    return PYRAMID


def platonic():
    cube = list(itertools.product((-1.0, 1.0), repeat=3))
    tetra = [p for p in cube if p[0] * p[1] * p[2] > 0]
    octa = [scale(s, e) for e in ((1, 0, 0), (0, 1, 0), (0, 0, 1)) for s in (1.75, -1.75)]
    dodeca = list(cube)
    icosa = []
    for s, t in itertools.product((-1.0, 1.0), repeat=2):
        for cyc in range(3):  # cyclic permutations of (0, +-1/tau, +-tau) and (0, +-1, +-tau)
            d = [0.0, s / TAU, t * TAU]
            i = [0.0, s, t * TAU]
            dodeca.append(tuple(d[(n - cyc) % 3] for n in range(3)))
            icosa.append(tuple(i[(n - cyc) % 3] for n in range(3)))
    solids = [("tetra.phd", "tetrahedron", tetra, 3, 4),
              ("cube.phd", "cube", cube, 4, 6),
              ("octa.phd", "octahedron", octa, 3, 8),
              ("dodeca.phd", "pentagonal dodecahedron", dodeca, 5, 12),
              ("icosa.phd", "icosahedron", icosa, 3, 20)]
    out = {}
    for file_name, title, vertices, corners, count in solids:
        faces = regular_solid(title, vertices, corners, count)
        out[file_name] = polyhedron_text(title, vertices, faces)
    return out


# ---------------------------------------------------------------------------

def samples():
    """Every sample as {relative path: text}."""
    out = {
        "VECTOR/cubic_f.vec": cubic_f(),
        "VECTOR/hex_cell.vec": hex_cell(),
        "VECTOR/ico_12.vec": ico_12(),
        "VECTOR/triacont.vec": triacont_vec(),
        "VECTOR/decagon.vec": decagon(),
        "POLY/pyramid.phd": pyramid(),
        "POLY/triacont.phd": triacont_phd(),
    }
    out.update({"POLY/" + name: text for name, text in platonic().items()})
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data")
    try:
        texts = samples()
    except SampleError as error:
        sys.exit(f"gen_samples: {error}; nothing written")
    for path, text in sorted(texts.items()):
        target = os.path.join(data, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="ascii", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
