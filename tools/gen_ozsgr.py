#!/usr/bin/python3
"""Writes data/oz.sgr, the space-group table, and its test reference
tests/fixtures/spacegroups_full.txt.

Usage (from the repository root; needs Debian's python3-gemmi, which only
/usr/bin/python3 sees):
    /usr/bin/python3 tools/gen_ozsgr.py [TABLE [REFERENCE]]

The settings come from gemmi's space-group table (all 230 groups, every
setting it knows). Setting 1 of a group is its reference setting (origin
choice 2 where a group has two, hexagonal axes for the rhombohedral groups);
the other settings follow in the order of gemmi's table.

A record holds one representative of each coset of the group modulo its
lattice translations, each written in the shortest text that the program's
operator reader evaluates correctly. Centring translations are not listed, nor
the operators that differ from a listed one by a centring translation (the
operator editor holds 60 operators, too few for the F-centred groups). When
the inversion through the origin belongs to the group, only the proper half is
listed and the centre flag is set: the program adds the inverted images itself.

Before anything is written every record is read back the way the program reads
an operator text and expanded again (negations, centring, reduced mod 1); a
record whose expansion differs from gemmi's full operator set stops the script.
Output is deterministic: running the script again gives the same bytes.
"""

import math
import os
import sys
from fractions import Fraction

import gemmi

DEN = 24            # gemmi's translation denominator
MAX_TEXT = 20       # the program keeps 20 characters of an operator line
MAX_OPERATORS = 48  # no record needs more, and the selection holds 60

HEADER = """\
oz.sgr - the space-group table of Orvanta (written by tools/gen_ozsgr.py from a
crystallographic library's space-group table; change that script, not this file).

Only the records are read; this text before the first record never is.
A record:
  key line        the number sign, the space-group number and a short symbol
  parameter line  setting number, 0 (not used), centre flag, operator count
  description     Hermann-Mauguin and Hall symbols (never read)
  operator lines  one operator text each, at most 20 characters
Setting 1 is the reference setting of the group (origin choice 2 where there
are two, hexagonal axes for the rhombohedral groups); the others follow.
The operators are one representative of each coset modulo the lattice
translations. Centring translations are not listed, nor the operators that
differ from a listed one by a centring translation: the operator editor holds
60 operators, too few for the F-centred groups. With centre flag 1 the
inversion through the origin belongs to the group and only the half without it
is listed.
"""

LETTERS = "xyz"


def fraction_text(numerator):
    """'+a/b' for a translation of numerator/24 in (0, 1), '' for 0."""
    f = Fraction(numerator % DEN, DEN)
    if f == 0:
        return ""
    if f.numerator > 9 or f.denominator > 9:
        raise ValueError(f"translation {f} has no single-digit fraction")
    return f"+{f.numerator}/{f.denominator}"


def component_text(row, numerator):
    """One component: signed letters in x, y, z order, then the translation."""
    text = ""
    for letter, coefficient in zip(LETTERS, row):
        if coefficient == DEN:
            text += ("+" if text else "") + letter
        elif coefficient == -DEN:
            text += "-" + letter
        elif coefficient != 0:
            raise ValueError(f"rotation entry {coefficient}/{DEN} has no letter form")
    return text + fraction_text(numerator)


def operator_text(rot, tran):
    return ",".join(component_text(rot[i], tran[i]) for i in range(3))


def shortest_text(op, centring):
    """The shortest text among the operator's equivalents under centring."""
    best = None
    for c in centring:
        tran = [(op.tran[i] + c[i]) % DEN for i in range(3)]
        text = operator_text(op.rot, tran)
        key = (len(text), tran)
        if best is None or key < best[0]:
            best = (key, text)
    return best[1]


def determinant(rot):
    (a, b, c), (d, e, f), (g, h, i) = rot
    return (a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)) // DEN ** 3


def has_origin_inversion(ops):
    minus_identity = [[-DEN if i == j else 0 for j in range(3)] for i in range(3)]
    centring = {tuple(c) for c in ops.cen_ops}
    return any(op.rot == minus_identity and tuple(t % DEN for t in op.tran) in centring
               for op in ops.sym_ops)


# ---------------------------------------------------------------------------
# The program's reading of an operator text, mirrored here to check the output.

def fraction_value(f):
    sign = -1 if f.startswith("-") else 1
    f = f.lstrip("+-")
    num, den = f.split("/")
    return sign * Fraction(int(num), int(den))


def apply_operator(text):
    """The operator as (rows of coefficients, translations) the program reads it."""
    s = text + ", "
    rows, trans = [], []
    for _ in range(3):
        comma = s.find(",")
        e = s[:comma] if comma >= 0 else ""
        if comma >= 0:
            s = s[comma + 1:]
        row = []
        for letter in LETTERS:
            low = e.lower()
            if "-" + letter in low:
                row.append(-1)
            elif letter in low:
                row.append(1)
            else:
                row.append(0)
        t = Fraction(0)
        p = e.find("/") + 1  # 1-based position, 0 when absent
        if p > 0:
            start = max(p - 2, 1)
            f = e[start - 1:start + 3]
            while f and f[0] not in "123456789+-":
                f = f[1:]
            while f and f[-1] not in "123456789":
                f = f[:-1]
            t = fraction_value(f)
        rows.append(tuple(row))
        trans.append(t)
    return tuple(rows), tuple(trans)


def reduced(rows, trans):
    return rows, tuple(t % 1 for t in trans)


def expand(texts, centre, centring):
    """The full operator set a record stands for, reduced mod 1."""
    result = set()
    for text in texts:
        rows, trans = apply_operator(text)
        forms = [(rows, trans)]
        if centre:
            forms.append((tuple(tuple(-v for v in r) for r in rows), tuple(-t for t in trans)))
        for r, t in forms:
            for c in centring:
                result.add(reduced(r, tuple(t[i] + c[i] for i in range(3))))
    return result


def gemmi_full(ops):
    result = set()
    for op in ops:
        rows = tuple(tuple(v // DEN for v in r) for r in op.rot)
        result.add(reduced(rows, tuple(Fraction(t, DEN) for t in op.tran)))
    return result


# ---------------------------------------------------------------------------

def settings_by_group():
    """group number -> gemmi settings, reference first, then in table order."""
    groups = {}
    for sg in gemmi.spacegroup_table():
        groups.setdefault(sg.number, []).append(sg)
    for number, settings in groups.items():
        settings.sort(key=lambda sg: not sg.is_reference_setting())  # stable
        assert settings[0].is_reference_setting(), number
    assert sorted(groups) == list(range(1, 231))
    return groups


def make_record(number, setting, sg):
    ops = sg.operations()
    centring = [tuple(c) for c in ops.cen_ops]
    centre = has_origin_inversion(ops)
    chosen = [op for op in ops.sym_ops if not centre or determinant(op.rot) > 0]
    texts = [shortest_text(op, centring) for op in chosen]
    assert texts[0] == "x,y,z", sg.xhm()
    assert len(texts) <= MAX_OPERATORS and all(len(t) <= MAX_TEXT for t in texts), sg.xhm()
    assert len(set(texts)) == len(texts), sg.xhm()

    fractions = [tuple(Fraction(v, DEN) for v in c) for c in centring]
    if expand(texts, centre, fractions) != gemmi_full(ops):
        sys.exit(f"record {number} setting {setting} ({sg.xhm()}) does not read back")

    lines = [f"#{number} {sg.xhm().replace(' ', '')}",
             f"{setting} 0 {int(centre)} {len(texts)}",
             f"H-M: {sg.xhm()}   Hall: {sg.hall.strip()}"]
    assert "#" not in lines[2]
    return lines + texts


def reference_block(number, setting, sg):
    """Every operator of the setting: 9 rotation entries, 3 translations in 24ths."""
    ops = sorted(gemmi_full(sg.operations()))
    lines = [f"setting {number} {setting} {len(ops)} {sg.xhm()}"]
    for rows, trans in ops:
        entries = [str(v) for r in rows for v in r]
        entries += [str(int(t * DEN)) for t in trans]
        lines.append(" ".join(entries))
    return lines


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    table_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "oz.sgr")
    ref_path = (sys.argv[2] if len(sys.argv) > 2
                else os.path.join(root, "tests", "fixtures", "spacegroups_full.txt"))

    table = HEADER.splitlines()
    reference = [
        "Every space-group setting of data/oz.sgr with its complete operator set",
        "(centring and inversion included), written by tools/gen_ozsgr.py.",
        "A block: setting GROUP SETTING COUNT SYMBOL, then COUNT lines of",
        "r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3, translations in 24ths, mod 1.",
    ]
    for number, settings in sorted(settings_by_group().items()):
        for setting, sg in enumerate(settings, start=1):
            table += make_record(number, setting, sg)
            reference += reference_block(number, setting, sg)
    assert not any("#" in line for line in HEADER.splitlines())

    os.makedirs(os.path.dirname(ref_path), exist_ok=True)
    with open(table_path, "w", newline="\n") as out:
        out.write("\n".join(table) + "\n")
    with open(ref_path, "w", newline="\n") as out:
        out.write("\n".join(reference) + "\n")


if __name__ == "__main__":
    main()
