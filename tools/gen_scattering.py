#!/usr/bin/python3
"""Writes data/scattering.dat, the scattering table of computed diffraction patterns.

Usage (from the repository root; needs Debian's python3-gemmi and
python3-cctbx, which only /usr/bin/python3 sees; neither is needed to build
or run the program):
    /usr/bin/python3 tools/gen_scattering.py [TABLE]

One element or ion a line: its symbol, the nine coefficients of its X-ray
form factor f(s) = a1 exp(-b1 s^2) + ... + a4 exp(-b4 s^2) + c (s = sin(theta)/lambda
in 1/Angstrom, f in electrons), and the bound coherent neutron scattering
length of the element in fm ('?' where none is known).

X-ray coefficients: International Tables for Crystallography Vol. C (1992),
Table 6.1.1.4, the four-Gaussian fit. The neutral atoms as gemmi lists them
(gemmi.Element(symbol).it92); the ions as cctbx lists them
(cctbx.eltbx.xray_scattering.it1992), the same table: the script checks that
cctbx's neutral atoms agree with gemmi's. D takes the X-ray line of H.
Neutron lengths: V. F. Sears, Neutron News 3 (1992) 26-37, as gemmi lists them
(gemmi.Element(symbol).neutron92); an ion has the length of its element (the
nucleus scatters), and gemmi's 0 for an element Sears does not list becomes '?'.
Only the real part of the length is kept (absorbing nuclei such as B, Cd, Gd
and Sm have an imaginary part as well).
Output is deterministic: running the script again gives the same bytes.
"""

import os
import re
import sys

import gemmi
from cctbx.eltbx import xray_scattering

HEADER = """\
# scattering.dat - X-ray form factors and neutron scattering lengths of
# Orvanta's computed diffraction patterns
# (written by tools/gen_scattering.py; change that script, not this file:
#  /usr/bin/python3 tools/gen_scattering.py).
# One element or ion a line: symbol, a1 b1 a2 b2 a3 b3 a4 b4 c, b_coh.
# X-rays: f(s) = a1 exp(-b1 s^2) + a2 exp(-b2 s^2) + a3 exp(-b3 s^2)
#   + a4 exp(-b4 s^2) + c, in electrons, s = sin(theta)/lambda in 1/Angstrom;
#   International Tables for Crystallography Vol. C (1992), Table 6.1.1.4
#   (neutral atoms as the gemmi library lists them, ions as cctbx lists them).
# Neutrons: b_coh, the bound coherent scattering length in fm (10^-13 cm),
#   V. F. Sears, Neutron News 3 (1992) 26-37, as gemmi lists it; an ion
#   has its element's length; '?' where none is known. Real part only.
# D (deuterium) has the X-ray factor of H.
# Lines beginning with '#' and blank lines are not read.
"""

ION = re.compile(r"^([A-Z][a-z]?)([1-9])([+-])$")


def number(x):
    text = "%.6g" % x
    return "0" if text == "-0" else text


def neutron_length(symbol):
    b = gemmi.Element(symbol).neutron92.get_coefs()[0]
    return "?" if b == 0 else number(b)


def xray_line(symbol, a, b, c):
    pairs = " ".join("%s %s" % (number(ai), number(bi)) for ai, bi in zip(a, b))
    return pairs + " " + number(c)


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "scattering.dat")
    lines = [HEADER]
    for entry in xray_scattering.it1992_iterator():
        label = entry.label()
        f = entry.fetch()
        a, b, c = list(f.array_of_a()), list(f.array_of_b()), f.c()
        if label.isalpha() and label not in ("Hiso", "Cval", "Sival"):
            g = gemmi.Element(label).it92.get_coefs()
            mine = a + b + [c]
            if any(abs(x - y) > 1e-4 * max(1.0, abs(y)) for x, y in zip(mine, g)):
                sys.exit("cctbx and gemmi differ for " + label)
            a, b, c = g[0:4], g[4:8], g[8]
            lines.append("%-5s %s %s\n" % (label, xray_line(label, a, b, c), neutron_length(label)))
            if label == "H":
                deuterium = neutron_length("D")
                lines.append("%-5s %s %s\n" % ("D", xray_line("D", a, b, c), deuterium))
        elif ION.match(label):
            element = ION.match(label).group(1)
            lines.append("%-5s %s %s\n" % (label, xray_line(label, a, b, c), neutron_length(element)))
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    main()
