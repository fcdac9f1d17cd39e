#!/usr/bin/python3
"""Writes data/elements.dat, the element table of the crystal-structure pictures.

Usage (from the repository root; needs Debian's python3-gemmi, which only
/usr/bin/python3 sees):
    /usr/bin/python3 tools/gen_elements.py [TABLE]

One element a line: symbol, colour (0-15), covalent radius in Angstrom. The
radii are those of Cordero et al. (2008), as gemmi lists them
(gemmi.Element(symbol).covalent_r), for hydrogen to curium (1-96), the
elements that paper covers; D (deuterium) takes hydrogen's line. The colours
are the program's own, by the usual conventions and, for the metals, by group
(COLOURS below; README.md, "Element colours", lists them). Output is
deterministic: running the script again gives the same bytes.
"""

import os
import sys

import gemmi

LAST = 96  # curium: the last element with a radius of Cordero et al.

# Colour numbers of the sixteen-colour palette.
BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GRAY, DARK_GRAY = 1, 2, 3, 4, 5, 6, 7, 8
LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = 9, 10, 11, 12, 13, 14, 15

GROUPS = [
    (WHITE, "H D"),
    (DARK_GRAY, "C"),
    (LIGHT_BLUE, "N"),
    (LIGHT_RED, "O"),
    (LIGHT_GREEN, "F Cl Br I At"),                          # halogens
    (YELLOW, "S Se"),
    (BROWN, "P"),
    (MAGENTA, "Li Na K Rb Cs Fr"),                          # alkali metals
    (GREEN, "Be Mg Ca Sr Ba Ra"),                           # alkaline-earth metals
    (CYAN, "Sc Ti V Cr Mn Y Zr Nb Mo Tc Hf Ta W Re"),       # transition metals, groups 3-7
    (RED, "Fe Co Ni Ru Rh Pd Os Ir Pt"),                    # transition metals, groups 8-10
    (BLUE, "Cu Zn Ag Cd Au Hg"),                            # transition metals, groups 11-12
    (LIGHT_GRAY, "Al Ga In Sn Tl Pb Bi Po"),                # other metals
    (LIGHT_MAGENTA, "B Si Ge As Sb Te"),                    # metalloids
    (LIGHT_CYAN, "He Ne Ar Kr Xe Rn "                       # noble gases,
                 "La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu "  # lanthanides,
                 "Ac Th Pa U Np Pu Am Cm"),                 # actinides
]

HEADER = """\
# elements.dat - the element table of Orvanta's crystal-structure pictures
# (written by tools/gen_elements.py; change that script, not this file:
#  /usr/bin/python3 tools/gen_elements.py).
# One element a line: symbol, colour (0-15), covalent radius in Angstrom.
# Radii: B. Cordero et al., "Covalent radii revisited", Dalton Trans. (2008)
# 2832-2838, as the gemmi library lists them; D takes the line of H.
# Colours: the program's own (H white, C dark gray, N light blue, O light red,
# halogens light green, S yellow, P brown, metals by group).
# Lines beginning with '#' and blank lines are not read.
"""


def colour_of():
    table = {}
    for colour, symbols in GROUPS:
        for symbol in symbols.split():
            assert symbol not in table, symbol
            table[symbol] = colour
    return table


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "elements.dat")
    colours = colour_of()
    symbols = [gemmi.Element(z).name for z in range(1, LAST + 1)]
    symbols.insert(1, "D")
    assert sorted(colours) == sorted(symbols), set(colours) ^ set(symbols)
    lines = HEADER.splitlines()
    for symbol in symbols:
        radius = gemmi.Element("H" if symbol == "D" else symbol).covalent_r
        assert 0.2 < radius < 3.0, symbol
        lines.append(f"{symbol:<2} {colours[symbol]:2d} {radius:.2f}")
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
