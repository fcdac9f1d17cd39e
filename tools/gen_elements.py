#!/usr/bin/python3
"""Writes data/elements.dat, the element table of the crystal-structure pictures.

Usage (from the repository root; needs Debian's python3-gemmi and
python3-openbabel, which only /usr/bin/python3 sees):
    /usr/bin/python3 tools/gen_elements.py [TABLE]

One element a line: symbol, screen colour (0-15), covalent radius in
Angstrom, van der Waals radius in Angstrom, figure colour (#RRGGBB) and
Pauling electronegativity (0 where none is defined). The covalent radii are
those of Cordero et al. (2008), as gemmi lists them
(gemmi.Element(symbol).covalent_r), for hydrogen to curium (1-96), the
elements that paper covers; D (deuterium) takes hydrogen's line. The van der
Waals radii and electronegativities are the Blue Obelisk values as Open Babel
lists them (GetVdwRad, GetElectroNeg). The figure colours are the CPK colours
as Jmol tabulates them (FIGURE_COLOURS below). The screen colours are the
program's own, by the usual conventions and, for the metals, by group
(GROUPS below; README.md, "Element colours", lists them). Output is
deterministic: running the script again gives the same bytes.
"""

import os
import sys

import gemmi
from openbabel import openbabel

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

# The CPK colours of hydrogen to curium (1-96), as Jmol tabulates them.
FIGURE_COLOURS = """\
FFFFFF D9FFFF CC80FF C2FF00 FFB5B5 909090 3050F8 FF0D0D 90E050 B3E3F5
AB5CF2 8AFF00 BFA6A6 F0C8A0 FF8000 FFFF30 1FF01F 80D1E3 8F40D4 3DFF00
E6E6E6 BFC2C7 A6A6AB 8A99C7 9C7AC7 E06633 F090A0 50D050 C88033 7D80B0
C28F8F 668F8F BD80E3 FFA100 A62929 5CB8D1 702EB0 00FF00 94FFFF 94E0E0
73C2C9 54B5B5 3B9E9E 248F8F 0A7D8C 006985 C0C0C0 FFD98F A67573 668080
9E63B5 D47A00 940094 429EB0 57178F 00C900 70D4FF FFFFC7 D9FFC7 C7FFC7
A3FFC7 8FFFC7 61FFC7 45FFC7 30FFC7 1FFFC7 00FF9C 00E675 00D452 00BF38
00AB24 4DC2FF 4DA6FF 2194D6 267DAB 266696 175487 D0D0E0 FFD123 B8B8D0
A6544D 575961 9E4FB5 AB5C00 754F45 428296 420066 007D00 70ABFA 00BAFF
00A1FF 008FFF 0080FF 006BFF 545CF2 785CE3
""".split()

HEADER = """\
# elements.dat - the element table of Orvanta's crystal-structure pictures
# (written by tools/gen_elements.py; change that script, not this file:
#  /usr/bin/python3 tools/gen_elements.py).
# One element a line: symbol, screen colour (0-15), covalent radius (A),
# van der Waals radius (A), figure colour (#RRGGBB), Pauling
# electronegativity (0: none defined).
# Covalent radii: B. Cordero et al., "Covalent radii revisited", Dalton Trans.
# (2008) 2832-2838, as the gemmi library lists them; D takes the line of H.
# Van der Waals radii and electronegativities: the Blue Obelisk data as Open
# Babel lists them. Figure colours: the CPK colours as Jmol tabulates them.
# Screen colours: the program's own (H white, C dark gray, N light blue, O
# light red, halogens light green, S yellow, P brown, metals by group).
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
    assert len(FIGURE_COLOURS) == LAST
    symbols = [gemmi.Element(z).name for z in range(1, LAST + 1)]
    symbols.insert(1, "D")
    assert sorted(colours) == sorted(symbols), set(colours) ^ set(symbols)
    lines = HEADER.splitlines()
    for symbol in symbols:
        radius = gemmi.Element("H" if symbol == "D" else symbol).covalent_r
        assert 0.2 < radius < 3.0, symbol
        z = gemmi.Element("H" if symbol == "D" else symbol).atomic_number
        vdw = openbabel.GetVdwRad(z)
        assert 1.0 <= vdw <= 3.5, symbol
        negativity = openbabel.GetElectroNeg(z)
        assert 0 <= negativity < 4, symbol
        lines.append(f"{symbol:<2} {colours[symbol]:2d} {radius:.2f} {vdw:.2f} #{FIGURE_COLOURS[z - 1]} {negativity:.2f}")
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
