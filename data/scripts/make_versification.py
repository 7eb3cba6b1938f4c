#!/usr/bin/env python3
"""Writes the King James versification table of data/canon from the SWORD library's canon
header (Debian package libsword-dev, /usr/include/sword/canon.h: the KJV book list and the
verse count of every chapter).

    python3 data/scripts/make_versification.py /usr/include/sword/canon.h \
        data/canon/kjv_versification.txt

Each line of the table: book number (1-66) | name | chapter count | verse counts of the
chapters, separated by blanks.
"""
import re
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_versification.py canon.h kjv_versification.txt")
    src = open(sys.argv[1], encoding="utf-8").read()
    books = []
    for table in ("otbooks", "ntbooks"):
        body = re.search(r"struct sbook %s\[\] = \{(.*?)\n\};" % table, src, re.S).group(1)
        books += [(m.group(1), int(m.group(2)))
                  for m in re.finditer(r'\{"([^"]+)", "[^"]*", "[^"]*", (\d+)\}', body)]
    vm = re.search(r"int vm\[\] = \{(.*?)\};", src, re.S).group(1)
    vm = re.sub(r"//[^\n]*", "", vm)
    counts = [int(x) for x in re.findall(r"\d+", vm)]
    if len(books) != 66 or sum(c for _, c in books) != len(counts):
        sys.exit("unexpected canon table: %d books, %d chapters listed, %d verse counts"
                 % (len(books), sum(c for _, c in books), len(counts)))
    out = ["# King James versification: book | name | chapters | verses of each chapter.",
           "# Made by data/scripts/make_versification.py from the SWORD canon table (libsword-dev)."]
    pos = 0
    for i, (name, chapters) in enumerate(books):
        verses = counts[pos:pos + chapters]
        pos += chapters
        out.append("%d|%s|%d|%s" % (i + 1, name, chapters, " ".join(map(str, verses))))
    open(sys.argv[2], "w", encoding="utf-8").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
