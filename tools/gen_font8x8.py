#!/usr/bin/env python3
"""Writes platform/font8x8.cpp, the 8 x 8 screen font for all 256 code page 437 codes.

Usage:
    python3 tools/gen_font8x8.py [PSF_FONT] > platform/font8x8.cpp

PSF_FONT defaults to the Debian console font Uni2-VGA8 (package
console-setup-linux). Its glyphs are looked up through the font's own Unicode
table; the few it lacks or gets wrong are replaced by the hand-drawn glyphs
below. Run it again only when the hand-drawn glyphs change.
"""

import gzip
import struct
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"

# The character each code page 437 code shows. Code 0 and 0xFF are blank.
CP437 = (
    "\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    + "".join(chr(c) for c in range(0x20, 0x7F)) + "⌂"
    + "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    + "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    + "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    + "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0"
)
assert len(CP437) == 256

# Glyphs drawn by hand. They replace the console font's glyph where it has
# none or shows another character. Each sheet is a line of codes, then the 8
# rows (top first) of those glyphs side by side; '#' is ink.
HAND_DRAWN_SHEETS = [
    # ► ◄ are missing and ▲ ▼ are arrows in the font. Å gets a ring that stays
    # a ring; ₧ and ⌐ are missing.
    """
    10       11       1E       1F       8F       9E       A9
    #....... .......# ...#.... #######. ..###... ####.... ........
    ###..... .....### ...#.... .#####.. ..#.#... ##.##... ........
    #####... ...##### ..###... .#####.. ..###... ##.##.#. ........
    #######. .####### ..###... ..###... .##.##.. ####.### #######.
    #####... ...##### .#####.. ..###... ##...##. ##....#. ##......
    ###..... .....### .#####.. ...#.... #######. ##....#. ##......
    #....... .......# #######. ...#.... ##...##. ##.....# ........
    ........ ........ ........ ........ ........ ........ ........
    """,
    # Double lines: single verticals are columns 3-4 and single horizontals
    # row 4, so doubles are columns 1-2 and 5-6, rows 3 and 5.
    """
    B5       B6       B7       B8       B9       BA       BB       BC
    ...##... .##..##. ........ ........ .##..##. .##..##. ........ .##..##.
    ...##... .##..##. ........ ........ .##..##. .##..##. ........ .##..##.
    ...##... .##..##. ........ ........ .##..##. .##..##. ........ .##..##.
    #####... .##..##. ........ #####... ###..##. .##..##. #######. ###..##.
    ...##... ###..##. #######. ...##... .....##. .##..##. .....##. .....##.
    #####... .##..##. .##..##. #####... ###..##. .##..##. ###..##. #######.
    ...##... .##..##. .##..##. ...##... .##..##. .##..##. .##..##. ........
    ...##... .##..##. .##..##. ...##... .##..##. .##..##. .##..##. ........
    """,
    """
    BD       BE       C6       C7       C8       C9       CA       CB
    .##..##. ...##... ...##... .##..##. .##..##. ........ .##..##. ........
    .##..##. ...##... ...##... .##..##. .##..##. ........ .##..##. ........
    .##..##. ...##... ...##... .##..##. .##..##. ........ .##..##. ........
    .##..##. #####... ...##### .##..##. .##..### .####### ###..### ########
    #######. ...##... ...##... .##..### .##..... .##..... ........ ........
    ........ #####... ...##### .##..##. .####### .##..### ######## ###..###
    ........ ........ ...##... .##..##. ........ .##..##. ........ .##..##.
    ........ ........ ...##... .##..##. ........ .##..##. ........ .##..##.
    """,
    """
    CC       CD       CE       CF       D0       D1       D2       D3
    .##..##. ........ .##..##. ...##... .##..##. ........ ........ .##..##.
    .##..##. ........ .##..##. ...##... .##..##. ........ ........ .##..##.
    .##..##. ........ .##..##. ...##... .##..##. ........ ........ .##..##.
    .##..### ######## ###..### ######## .##..##. ######## ........ .##..##.
    .##..... ........ ........ ........ ######## ........ ######## .#######
    .##..### ######## ###..### ######## ........ ######## .##..##. ........
    .##..##. ........ .##..##. ........ ........ ...##... .##..##. ........
    .##..##. ........ .##..##. ........ ........ ...##... .##..##. ........
    """,
    """
    D4       D5       D6       D7       D8
    ...##... ........ ........ .##..##. ...##...
    ...##... ........ ........ .##..##. ...##...
    ...##... ........ ........ .##..##. ...##...
    ...##### ...##### ........ .##..##. ########
    ...##... ...##... .####### ######## ...##...
    ...##### ...##### .##..##. .##..##. ########
    ........ ...##... .##..##. .##..##. ...##...
    ........ ...##... .##..##. .##..##. ...##...
    """,
    # The font's § has stray corners and its ⁿ a stray serif.
    """
    15       FC
    ..####.. ........
    .##..##. ##.##...
    ..##.... .##.##..
    .##.##.. .##.##..
    ..##.##. .##.##..
    ....##.. ........
    .##..##. ........
    ..####.. ........
    """,
    # Greek and mathematics: the font has another character at most of these
    # codes, and nothing at all for ∞ ∩ ≡.
    """
    E0       E2       E3       E4       E5       E7       E8       E9
    ........ #######. ........ #######. ........ ........ ...##... ..###...
    ........ .##...#. ........ ##...##. ........ ........ .######. .##.##..
    .###.##. .##..... #######. .##..... .######. .######. ##.##.## ##...##.
    ##.###.. .##..... .##.##.. ..##.... ##.##... ##.##... ##.##.## #######.
    ##..##.. .##..... .##.##.. .##..... ##.##... ...##... ##.##.## ##...##.
    ##.###.. .##..... .##.##.. ##...##. ##.##... ...##... .######. .##.##..
    .###.##. ####.... .##.##.. #######. .###.... ...###.. ...##... ..###...
    ........ ........ ........ ........ ........ ........ ........ ........
    """,
    """
    EA       EB       EC       ED       EE       EF       F0
    ..###... ...###.. ........ ........ ........ ........ ........
    .##.##.. ..##.... ........ ...##... ........ ..###... #######.
    ##...##. ...##... .##..##. .######. .#####.. .##.##.. ........
    ##...##. .#####.. #..##..# ##.##.## ##...... ##...##. #######.
    .##.##.. ##..##.. #..##..# ##.##.## #####... ##...##. ........
    .##.##.. ##..##.. .##..##. .######. ##...... ##...##. #######.
    ###.###. .####... ........ ...##... .#####.. ##...##. ........
    ........ ........ ........ ...##... ........ ........ ........
    """,
]


def read_psf1(path):
    """Returns (glyph bitmaps, {code point: glyph index}) of a PSF1 font."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 8:
        sys.exit(f"{path}: glyphs are {height} rows high, want 8")
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    if not mode & 2:
        sys.exit(f"{path}: font has no Unicode table")
    return glyphs, read_unicode_table(data[4 + count * height:], count)


def read_unicode_table(table, count):
    """Maps each single code point of a PSF1 Unicode table to its first glyph."""
    glyph_of = {}
    values = struct.unpack(f"<{len(table) // 2}H", table[:len(table) // 2 * 2])
    glyph, in_sequence = 0, False
    for value in values:
        if glyph >= count:
            break
        if value == 0xFFFF:
            glyph, in_sequence = glyph + 1, False
        elif value == 0xFFFE:
            in_sequence = True   # combining sequences: not needed here
        elif not in_sequence:
            glyph_of.setdefault(value, glyph)
    return glyph_of


def read_sheets(sheets):
    """Turns the hand-drawn sheets into {code: 8 row bytes}, bit 7 leftmost."""
    drawn = {}
    for sheet in sheets:
        lines = [line.split() for line in sheet.split("\n") if line.strip()]
        codes, rows = [int(c, 16) for c in lines[0]], lines[1:]
        if len(rows) != 8 or any(len(r) != len(codes) for r in rows):
            sys.exit(f"sheet for {lines[0]}: want 8 rows of {len(codes)} glyphs")
        for i, code in enumerate(codes):
            glyph = [row[i] for row in rows]
            if code in drawn:
                sys.exit(f"hand-drawn glyph 0x{code:02X} is drawn twice")
            if any(len(r) != 8 or set(r) - set("#.") for r in glyph):
                sys.exit(f"hand-drawn glyph 0x{code:02X} is not 8 x 8 of '#' and '.'")
            drawn[code] = bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in glyph)
    return drawn


def build_table(glyphs, glyph_of):
    """Returns 256 glyphs of 8 bytes: hand-drawn first, then the font's."""
    drawn = read_sheets(HAND_DRAWN_SHEETS)
    table = []
    for code, char in enumerate(CP437):
        if code in drawn:
            table.append(drawn[code])
        elif char in ("\0", " ", "\u00a0"):
            table.append(bytes(8))
        elif ord(char) in glyph_of:
            table.append(bytes(glyphs[glyph_of[ord(char)]]))
        else:
            sys.exit(f"no glyph for 0x{code:02X} {char} (U+{ord(char):04X}): draw it by hand")
    return table


def char_comment(code):
    """Names a code's character for the comment at the end of its line."""
    char = CP437[code]
    if char in ("\0", "\u00a0"):
        return "blank"
    if char == " ":
        return "space"
    if char == "\\":
        return "backslash"   # a trailing backslash would splice lines
    return char


def write_cpp(table, font_path, out):
    """Writes the C++ source holding the table."""
    out.write(
        "// Generated by tools/gen_font8x8.py from the console font\n"
        f"// {font_path.rsplit('/', 1)[-1]} (Debian console-setup-linux), with hand-drawn\n"
        "// glyphs where that font has none or the wrong one. Do not edit: change the\n"
        "// script and run it again.\n"
        '#include "platform/font8x8.h"\n'
        "\n"
        "namespace orv {\n"
        "\n"
        "const uint8_t kFont8x8[256][8] = {\n")
    for code, rows in enumerate(table):
        data = ", ".join(f"0x{b:02X}" for b in rows)
        out.write(f"    {{{data}}},  // 0x{code:02X} {char_comment(code)}\n")
    out.write("};\n\n}  // namespace orv\n")


def main():
    font_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    glyphs, glyph_of = read_psf1(font_path)
    write_cpp(build_table(glyphs, glyph_of), font_path, sys.stdout)


if __name__ == "__main__":
    main()
