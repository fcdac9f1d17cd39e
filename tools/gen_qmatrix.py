#!/usr/bin/env python3
"""Writes data/qmatrix.dat, the matrix table: lattice matrices of the
quasicrystal descriptions and transformation matrices for lattice components.

Usage:
    python3 tools/gen_qmatrix.py [OUT]      (OUT defaults to data/qmatrix.dat)

Every matrix is first computed here from its geometry. Symbolic records are
written as token texts ("c2st", "-ct", "c/a", ...); before the file is written
it is read back the way the program reads it (header search, scale factor,
token-by-token evaluation) and every value is compared with the geometry, so a
token that evaluates to something else than meant stops the script.
Run it again only when a record changes.
"""

import math
import os
import re
import sys

ST = 2 / math.sqrt(5)   # sin(arctan 2): the polar angle of the icosahedral axes
CT = 1 / math.sqrt(5)   # cos(arctan 2)

# Angle codes and their angle theta.
THETA = {1: 2 * math.pi / 5, 10: 2 * math.pi / 5, 8: 2 * math.pi / 8, 12: 2 * math.pi / 12}

HEADER = """\
qmatrix.dat - the matrix table of Orvanta (written by tools/gen_qmatrix.py;
change that script, not this file).

Only the records are read; this text before the first record never is.
A record:
  "#N title"   N = record number, one blank after it, at the start of the line
  description  one line; the record is symbolic when it holds the word symbolic
  n code scale dimension n (3..6), angle code, scale factor text
  n rows       n entries each
Lattice records: row i is basis vector i in Cartesian components, and the
lattice matrix is a x scale x value. Transformation records map the lattice
components c of a vector to y = T.c, that is y_i = sum over j of T_ij c_j.
The angle code fixes theta for the symbols sK, cK: 1 and 10 give 2pi/5,
8 gives 2pi/8, 12 gives 2pi/12 (numeric records carry 1, unused).
Scale text: containing "st" means 0.894427191, "ct" 0.4472135955, else a number.
Symbolic entries are plain numbers unless they hold "tau", "s" or "c"; then
the tokens below are used in this order, each at most once:
  tau = 1.61803399;  s0 = 0;  sK = sin(K theta);  c0 = 1;  cK = cos(K theta)
  (K = 1..15; each of these sets the value, which starts at 1)
  /st /ct st ct = divide or multiply by 0.894427191 or 0.4472135955
  /a = divide by a;  c = multiply by c (five-dimensional records)
  -1 = subtract 1;  - = negate
So "c2st" is cos(2 theta) x 0.894427191 and "-ct" is -0.4472135955.
"""

# ---------------------------------------------------------------------------
# The program's reading of the table, mirrored here to check the written text.

TAU = 1.61803399
ST_DEC = 0.894427191
CT_DEC = 0.4472135955

SETTERS = (["tau", "s0"] + [f"s{k}" for k in range(2, 16)] + ["s1", "c0"]
           + [f"c{k}" for k in range(2, 16)] + ["c1"])
MODIFIERS = ["/st", "/ct", "st", "ct", "/a", "c", "-1", "-"]
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def text_value(text):
    text = text.replace(" ", "")
    return float(text) if NUMBER.fullmatch(text) else 0.0


def set_value(token, code):
    if token == "tau":
        return TAU
    k = int(token[1:])
    if token[0] == "s":
        return 0.0 if k == 0 else math.sin(k * THETA[code])
    return 1.0 if k == 0 else math.cos(k * THETA[code])


def modify(token, v, ratio_a, ratio_c):
    return {"/st": v / ST_DEC, "/ct": v / CT_DEC, "st": v * ST_DEC, "ct": v * CT_DEC,
            "/a": v / ratio_a, "c": v * ratio_c, "-1": v - 1, "-": -v}[token]


def evaluate(entry, code, ratio_a, ratio_c):
    """The value of one symbolic entry, before the scale factor."""
    if not any(t in entry for t in ("tau", "s", "c")):
        return text_value(entry)
    v = 1.0
    for token in SETTERS + MODIFIERS:
        if token in entry:
            entry = entry.replace(token, "", 1)
            v = set_value(token, code) if token in SETTERS else modify(token, v, ratio_a, ratio_c)
    return v


def scale_of(text):
    if "st" in text:
        return ST_DEC
    if "ct" in text:
        return CT_DEC
    return text_value(text)


def read_record(lines, number, a, c):
    """The record's matrix as the program builds it (lattice: a x scale x value)."""
    key = f"#{number} "
    starts = [i for i, line in enumerate(lines) if line.startswith(key)]
    assert len(starts) == 1, f"record {number}: {len(starts)} header lines"
    i = starts[0]
    symbolic = "symbolic" in lines[i + 1] or "SYMBOLIC" in lines[i + 1]
    n_text, code_text, scale_text = (lines[i + 2].split(None, 2) + [""])[:3]
    n, code, scale = int(n_text), int(code_text), scale_of(scale_text)
    rows = lines[i + 3:i + 3 + n]
    if symbolic:
        values = [[evaluate(e, code, a, c) for e in (row.split() + [""] * n)[:n]] for row in rows]
    else:
        values = [[float(e) for e in row.split()[:n]] for row in rows]
    return [[a * scale * v for v in row] for row in values]


# ---------------------------------------------------------------------------
# The records.

class Record:
    def __init__(self, number, title, description, code, scale, matrix, symbols=None):
        self.number, self.title, self.description = number, title, description
        self.code, self.scale = code, scale
        self.matrix = matrix          # intended values (lattice: for a = 1, c = 1)
        self.symbols = symbols        # token texts of a symbolic record, else None

    def text(self):
        n = len(self.matrix)
        lines = [f"#{self.number} {self.title}", self.description, f"{n} {self.code} {self.scale}"]
        if self.symbols:
            width = max(len(e) for row in self.symbols for e in row) + 2
            lines += ["".join(e.rjust(width) for e in row) for row in self.symbols]
        else:
            lines += ["".join(number_text(v) for v in row) for row in self.matrix]
        return "\n".join(lines) + "\n"


def number_text(v):
    if abs(v) < 1e-12:
        v = 0.0
    assert v == 0 or abs(v) >= 1e-3, "too few significant digits for %r" % v
    return f"{v: 17.13f}"


def identity(n):
    return [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]


def transpose(m):
    return [list(col) for col in zip(*m)]


def inverse3(m):
    (a, b, c), (d, e, f), (g, h, i) = m
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    adj = [[e * i - f * h, c * h - b * i, b * f - c * e],
           [f * g - d * i, a * i - c * g, c * d - a * f],
           [d * h - e * g, b * g - a * h, a * e - b * d]]
    return [[x / det for x in row] for row in adj]


def transformation_pair(number, name, basis_name, other_name, basis):
    """Records number and number + 1: components in `basis` (rows = its vectors
    in components of the other basis) to the other basis, and back."""
    forward = transpose(basis)          # y_i = sum_j basis[j][i] c_j
    backward = inverse3(forward)
    product = [[sum(forward[i][k] * backward[k][j] for k in range(3)) for j in range(3)]
               for i in range(3)]
    assert all(abs(product[i][j] - (i == j)) < 1e-12 for i in range(3) for j in range(3))
    convention = "c = components in the {}; y = T.c (y_i = sum_j T_ij c_j) = components in the {}"
    short, other_short = basis_name.split()[0], other_name.split()[0]
    return [
        Record(number, f"{name}: {short} to {other_short}",
               convention.format(basis_name, other_name), 1, 1, forward),
        Record(number + 1, f"{name}: {other_short} to {short}",
               convention.format(other_name, basis_name), 1, 1, backward),
    ]


def symbol(kind, k, factor=""):
    """The token text of factor x sin(k theta) or factor x cos(k theta)."""
    if k == 0 and kind == "s":
        return "0"
    if k == 0:
        return factor or "1"
    return f"{kind}{k}{factor}"


def icosahedral_rows():
    """Numeric rows and token rows of the six-dimensional icosahedral basis:
    axis 1 along the pole, axes 2..6 at the polar angle arctan 2 around it."""
    t = THETA[1]
    values = [[0, 0, 1, 0, 0, 1]]
    symbols = [["0", "0", "1", "0", "0", "1"]]
    for k in range(5):
        values.append([ST * math.cos(k * t), ST * math.sin(k * t), CT,
                       ST * math.cos(2 * k * t), ST * math.sin(2 * k * t), -CT])
        symbols.append([symbol("c", k, "st"), symbol("s", k, "st"), "ct",
                        symbol("c", 2 * k, "st"), symbol("s", 2 * k, "st"), "-ct"])
    return values, symbols


def planar_rows(code, first, perpendicular_multiple):
    """Rows 1..4 of a five-dimensional record: unit vectors at angle m theta in the
    parallel plane and perpendicular_multiple x m theta in the perpendicular plane,
    m = first..first + 3; row 5 the periodic axis of length c."""
    t = THETA[code]
    values, symbols = [], []
    for m in range(first, first + 4):
        p = perpendicular_multiple * m
        values.append([math.cos(m * t), math.sin(m * t), math.cos(p * t), math.sin(p * t), 0])
        symbols.append([f"c{m}", f"s{m}", f"c{p}", f"s{p}", "0"])
    values.append([0, 0, 0, 0, 1])
    symbols.append(["0", "0", "0", "0", "c/a"])
    return values, symbols


PLANAR_COLUMNS = ("columns 1-2 parallel plane, 3-4 perpendicular plane, 5 periodic axis "
                  "of length c (c/a)")


def records():
    third = 1 / 3
    result = [
        Record(0, "identity, six-dimensional",
               "y = T.c = c: leaves the components of a vector of any dimension unchanged",
               1, 1, identity(6)),
        Record(1, "identity, three-dimensional", "y = T.c = c", 1, 1, identity(3)),
    ]
    result += transformation_pair(2, "cubic F", "primitive basis (0,1/2,1/2) (1/2,0,1/2) (1/2,1/2,0)",
                                  "conventional cubic basis",
                                  [[0, 0.5, 0.5], [0.5, 0, 0.5], [0.5, 0.5, 0]])
    result += transformation_pair(4, "cubic I",
                                  "primitive basis (-1/2,1/2,1/2) (1/2,-1/2,1/2) (1/2,1/2,-1/2)",
                                  "conventional cubic basis",
                                  [[-0.5, 0.5, 0.5], [0.5, -0.5, 0.5], [0.5, 0.5, -0.5]])
    result += transformation_pair(6, "rhombohedral obverse",
                                  "rhombohedral basis (2/3,1/3,1/3) (-1/3,1/3,1/3) (-1/3,-2/3,1/3)",
                                  "hexagonal basis",
                                  [[2 * third, third, third], [-third, third, third],
                                   [-third, -2 * third, third]])
    result += transformation_pair(8, "rhombohedral reverse",
                                  "rhombohedral basis (1/3,-1/3,1/3) (1/3,2/3,1/3) (-2/3,-1/3,1/3)",
                                  "hexagonal basis",
                                  [[third, -third, third], [third, 2 * third, third],
                                   [-2 * third, -third, third]])
    result += transformation_pair(10, "orthohexagonal C",
                                  "orthohexagonal basis (1,0,0) (1,2,0) (0,0,1)",
                                  "hexagonal basis",
                                  [[1, 0, 0], [1, 2, 0], [0, 0, 1]])

    ico_values, ico_symbols = icosahedral_rows()
    ico_columns = ("rows = basis vectors; columns 1-3 parallel (external), 4-6 perpendicular "
                   "(internal) space; every axis of length 1 in both spaces for a = 1")
    result.append(Record(13, "icosahedral, six-dimensional (the default lattice matrix)",
                         "symbolic; " + ico_columns, 1, 1, ico_values, ico_symbols))
    for number, name, code, first, multiple in ((14, "decagonal", 10, 1, 2),
                                                (15, "octagonal", 8, 0, 3),
                                                (16, "dodecagonal", 12, 0, 5)):
        values, symbols = planar_rows(code, first, multiple)
        result.append(Record(number, f"{name}, five-dimensional",
                             "symbolic; rows = basis vectors; " + PLANAR_COLUMNS,
                             code, 1, values, symbols))
    result.append(Record(17, "icosahedral, six-dimensional, in numbers",
                         "the basis of record 13 written out; " + ico_columns, 1, 1, ico_values))
    return result


# ---------------------------------------------------------------------------

def check(text, table):
    """Reads every record back from the text and compares it with its geometry."""
    lines = text.splitlines()
    assert all(len(line) < 255 for line in lines), "line too long"
    for record in table:
        symbolic = "symbolic" in record.description or "SYMBOLIC" in record.description
        assert symbolic == (record.symbols is not None), f"record {record.number}: kind"
        n = len(record.matrix)
        for a, c in ((1.0, 1.0), (2.0, 3.0)):
            got = read_record(lines, record.number, a, c)
            for i in range(n):
                # the periodic axis of a five-dimensional record has length c
                length = c if n == 5 and i == 4 else a
                for j in range(n):
                    want = length * record.matrix[i][j]
                    assert abs(got[i][j] - want) < 1e-8, \
                        f"record {record.number} [{i + 1}][{j + 1}]: {got[i][j]} != {want}"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "qmatrix.dat")
    table = records()
    text = HEADER + "\n" + "\n".join(r.text() for r in table)
    check(text, table)
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
