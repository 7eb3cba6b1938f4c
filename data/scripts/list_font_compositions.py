#!/usr/bin/env python3
"""Lists the precomposed Unicode characters that a VLDR font table can write.

    python3 data/scripts/list_font_compositions.py data/fonts/vldr_greek.txt 0370-03FF 1F00-1FFF

For every character of the given ranges whose canonical decomposition (NFD) consists only of
characters that the table maps to bytes, prints the line "U+XXXX = U+YYYY U+ZZZZ" for the table's
composed section. The lines in the tables were made with this script and then checked by hand.
"""
import re
import sys
import unicodedata


def mapped(table_path):
    chars = set()
    for line in open(table_path, encoding="utf-8"):
        m = re.match(r"^0x[0-9A-F]{2} ((?:U\+[0-9A-F]{4,5} ?)+)(.*)$", line.strip())
        if m and not m.group(2).rstrip().endswith("<"):
            codes = m.group(1).split()
            if len(codes) == 1:
                chars.add(int(codes[0][2:], 16))
        m = re.match(r"^0x([0-9A-F]{2})-0x([0-9A-F]{2}) same$", line.strip())
        if m:
            chars.update(range(int(m.group(1), 16), int(m.group(2), 16) + 1))
    return chars


def main():
    table, ranges = sys.argv[1], sys.argv[2:]
    chars = mapped(table)
    for r in ranges:
        lo, hi = (int(x, 16) for x in r.split("-"))
        for cp in range(lo, hi + 1):
            c = chr(cp)
            d = unicodedata.normalize("NFD", c)
            if d == c or cp in chars:
                continue
            if all(ord(x) in chars for x in d):
                print("U+%04X = %s" % (cp, " ".join("U+%04X" % ord(x) for x in d)) +
                      "  " + unicodedata.name(c, "").lower())


if __name__ == "__main__":
    main()
