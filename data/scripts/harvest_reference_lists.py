#!/usr/bin/env python3
"""Harvests Bible reference lists as real texts write them, with the verses they name, for the
reference-list tests and benchmarks.

Sources: the cross references of the Scofield Reference Notes (1917) and the references of
Strong's Hebrew dictionary, both public domain, from Debian's SWORD packages
(sword-comm-scofield, sword-dict-strongs-hebrew), exported with mod2imp (libsword-utils):

    mod2imp Scofield > scofield.imp
    mod2imp StrongsHebrew > strongshebrew.imp
    python3 data/scripts/harvest_reference_lists.py data/canon/kjv_versification.txt \
        scofield.imp strongshebrew.imp engine/refs/tests/data/reference_lists.txt

A list is a run of tagged references that the text separates by ";" or ",", written as the text
shows it. Every list is read here by the reference-list rules (items complete each other: after
";" with the book of the item before, after "," with its chapter, or with its book when that
item is whole chapters or its book has one chapter) and kept only when the verses read that way
are exactly the verses of the references' own osisRef attributes; lists whose text and
attributes disagree (misprints of the source) are left out. The table was made once with this
script and committed.

Each line of the table: the list as written | the same with every book name replaced by {OSIS
id} | the items it reads as, "; "-separated, each "ID c:v" or "ID c:v-c:v" or "ID c:v-ID c:v".
"""
import re
import sys

OSIS = ("Gen Exod Lev Num Deut Josh Judg Ruth 1Sam 2Sam 1Kgs 2Kgs 1Chr 2Chr Ezra Neh Esth Job "
        "Ps Prov Eccl Song Isa Jer Lam Ezek Dan Hos Joel Amos Obad Jonah Mic Nah Hab Zeph Hag "
        "Zech Mal Matt Mark Luke John Acts Rom 1Cor 2Cor Gal Eph Phil Col 1Thess 2Thess 1Tim "
        "2Tim Titus Phlm Heb Jas 1Pet 2Pet 1John 2John 3John Jude Rev").split()

# The abbreviations of the Scofield module's osisRef attributes (and a few spellings of its
# display texts), by book.
OLDER = ("ge ex le nu de jos jud ru 1sa 2sa 1ki 2ki 1ch 2ch ezr ne es job ps pr ec so isa jer "
         "la eze da ho joe am ob jon mic na hab zep hag zec mal mt mr lu joh ac ro 1co 2co ga "
         "eph php col 1th 2th 1ti 2ti tit phm heb jas 1pe 2pe 1jo 2jo 3jo jude re").split()
EXTRA = {"revelation": 65, "est": 16, "psa": 18, "is": 22, "1chr": 12, "1jn": 61, "psalm": 18, "mk": 40}

MAX_LISTS = 330


def load_canon(path):
    names, verses = [], []
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        number, name, _, counts = line.rstrip("\n").split("|")
        # "I Samuel", "III John" as texts write them: "1 Samuel", "3 John".
        names.append(re.sub(r"^(I{1,3}) ", lambda m: "%d " % len(m.group(1)), name))
        verses.append([int(c) for c in counts.split()])
    assert len(names) == 66
    return names, verses


class Reader:
    def __init__(self, full_names, verses):
        self.verses = verses
        self.names = {}
        for b, n in enumerate(full_names):
            self.names[n.lower()] = b
        for b, n in enumerate(OSIS):
            self.names[n.lower()] = b
        for b, n in enumerate(OLDER):
            self.names[n] = b
        self.names.update(EXTRA)
        alternatives = sorted(self.names, key=len, reverse=True)
        self.book_re = "(?:" + "|".join(re.escape(n) for n in alternatives) + r")\.?"

    def book_of(self, text):
        return self.names.get(text.rstrip(".").lower())

    def last_verse(self, b, c):
        return self.verses[b][c - 1]

    def valid(self, b, c, v):
        return 1 <= c <= len(self.verses[b]) and 1 <= v <= self.verses[b][c - 1]

    # One item of a list: (book span or None, numbers...) read into (first, last) triples.
    def item(self, text, context, delimiter):
        m = re.fullmatch(r"(?:(%s) +)?(\d+)(?::(\d+))?(?: *- *(?:(%s) +)?(\d+)(?::(\d+))?)?"
                         % (self.book_re, self.book_re), text, re.I)
        if not m:
            return None
        name, c1, v1, name2, c2, v2 = m.groups()
        if name is None:
            if context is None or name2 is not None:
                return None
            (cb, cc, _), (lb, lc, lv) = context
            whole_chapters = context[0][2] == 1 and lv == self.last_verse(lb, lc)
            if delimiter == ";" or len(self.verses[lb]) == 1 or whole_chapters:
                b = lb
            else:
                # After ",": the number is a verse of the chapter of the item before.
                if v1 is not None:
                    return None
                b, c1, v1 = lb, str(lc), c1
                if c2 is not None and v2 is None:
                    v2, c2 = c2, str(lc)
            name_book = b
        else:
            name_book = self.book_of(name)
        b = name_book
        c1 = int(c1)
        one_chapter = len(self.verses[b]) == 1
        if v1 is None and one_chapter and (c1 != 1 or c2 is not None):
            c1, v1 = 1, c1   # "Jude 3", "Jude 1-5"; "Jude 1" alone is the whole chapter
        first_whole = v1 is None
        if first_whole:
            first = (b, c1, 1)
        else:
            first = (b, c1, int(v1))
        if c2 is None:
            last = (b, c1, self.last_verse(b, c1)) if first_whole else first
        else:
            b2 = self.book_of(name2) if name2 else b
            c2 = int(c2)
            if v2 is None:
                if name2 is None and not first_whole:
                    last = (b, c1, c2)   # "3:16-18"
                else:
                    last = (b2, c2, self.last_verse(b2, c2))
            else:
                last = (b2, c2, int(v2))
        if not self.valid(*first) or not self.valid(*last) or first > last:
            return None
        return first, last

    def read(self, text):
        items, context, delimiter, after_item = [], None, " ", False
        for part in re.split(r"([;,])", text):
            if part in (";", ","):
                # Only the separator right after an item counts; doubled ones are skipped.
                if after_item:
                    delimiter = part
                after_item = False
                continue
            part = part.strip()
            if not part:
                continue
            after_item = True
            item = self.item(part, context, delimiter)
            if item is None:
                return None
            items.append(item)
            context = item
        return items

    def verse_set(self, items):
        out = set()
        for (b, c, v), last in items:
            while (b, c, v) <= last:
                out.add((b, c, v))
                v += 1
                if v > self.verses[b][c - 1]:
                    c, v = c + 1, 1
                    if c > len(self.verses[b]):
                        b, c = b + 1, 1
        return out

    def osis_items(self, ref):
        """The ranges of one osisRef attribute: "lu 17:26-29 lu 17:32", "Gen.25.25"."""
        ref = re.sub(r"([A-Za-z0-9]+)\.(\d+)\.(\d+)", r"\1 \2:\3", ref)
        items = []
        pattern = r"(%s) (\d+)(?::(\d+))?(?:-(?:(%s) )?(\d+)(?::(\d+))?)?" % (
            self.book_re, self.book_re)
        pos = 0
        for m in re.finditer(pattern, ref, re.I):
            if ref[pos:m.start()].strip():
                return None
            pos = m.end()
            name, c1, v1, name2, c2, v2 = m.groups()
            b = self.book_of(name)
            c1 = int(c1)
            first = (b, c1, int(v1) if v1 else 1)
            if c2 is None:
                last = first if v1 else (b, c1, self.last_verse(b, c1))
            else:
                b2 = self.book_of(name2) if name2 else b
                if v2 is None and v1 is not None and name2 is None:
                    last = (b2, c1, int(c2))
                elif v2 is None:
                    last = (b2, int(c2), self.last_verse(b2, int(c2)))
                else:
                    last = (b2, int(c2), int(v2))
            if not self.valid(*first) or not self.valid(*last):
                return None
            items.append((first, last))
        if ref[pos:].strip() or not items:
            return None
        return items

    def template(self, text):
        return re.sub(r"(?<![\w])(%s)(?= +\d)" % self.book_re,
                      lambda m: "{%s}" % OSIS[self.book_of(m.group(1))], text, flags=re.I)


def expected_text(items):
    out = []
    for (b, c, v), (b2, c2, v2) in items:
        text = "%s %d:%d" % (OSIS[b], c, v)
        if b2 != b:
            text += "-%s %d:%d" % (OSIS[b2], c2, v2)
        elif (c2, v2) != (c, v):
            text += "-%d:%d" % (c2, v2)
        out.append(text)
    return "; ".join(out)


def harvest(reader, imp_text, tag):
    ref = r'<%s osisRef="([^"]*)">([^<]*)</%s>' % (tag, tag)
    run = re.compile(r"%s(?:\s*[;,]?\s*%s)*" % (ref, ref))
    for m in run.finditer(imp_text):
        whole = m.group(0)
        refs = re.findall(ref, whole)
        if any(r.startswith("Scofield:") for r, _ in refs):
            continue
        text = re.sub(ref, lambda r: r.group(2), whole)
        text = re.sub(r"\s+", " ", text).strip().rstrip(",;").strip()
        text = re.sub(r" ([;,])", r"\1", text)
        # A run of separators (", ;" where two tags meet) reads as its last one.
        text = re.sub(r"[;,](?: ?[;,])+", lambda s: s.group(0)[-1], text)
        yield text, " ".join(r for r, _ in refs)


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: harvest_reference_lists.py kjv_versification.txt scofield.imp "
                 "strongshebrew.imp reference_lists.txt")
    names, verses = load_canon(sys.argv[1])
    reader = Reader(names, verses)
    chosen = {}
    full_names = {n.lower() for n in names} | {"revelation"}
    for source, tag in ((sys.argv[2], "reference"), (sys.argv[3], "ref")):
        lists, forms = [], []
        for text, osis in harvest(reader, open(source, encoding="utf-8").read(), tag):
            if text in chosen:
                continue
            items = reader.read(text)
            expected = reader.osis_items(osis)
            if items is None or expected is None:
                continue
            if reader.verse_set(items) != reader.verse_set(expected):
                continue
            (b, c, v), (b2, c2, v2) = items[0]
            name = re.match(r"(.*?) \d", text).group(1).lower()
            if len(items) > 1 or tag == "ref":
                lists.append((text, items))
            elif c2 != c or b2 != b or (v == 1 and v2 == verses[b2][c2 - 1]) or \
                    name not in full_names:
                # Single references of the forms lists seldom show: ranges over chapters,
                # whole chapters, short names.
                forms.append((text, items))
        # An even spread over the whole source, then every single reference of a rarer form.
        step = max(1, len(lists) // MAX_LISTS)
        for text, items in lists[::step][:MAX_LISTS] + forms:
            chosen.setdefault(text, items)
    with open(sys.argv[4], "w", encoding="utf-8") as out:
        out.write("# Bible reference lists as real texts write them, with the items they read as.\n"
                  "# Harvested by data/scripts/harvest_reference_lists.py from the cross references\n"
                  "# of the Scofield Reference Notes (1917) and of Strong's Hebrew dictionary\n"
                  "# (public domain; Debian packages sword-comm-scofield and\n"
                  "# sword-dict-strongs-hebrew), checked against the modules' osisRef attributes.\n"
                  "# list as written | book names as {OSIS id} | items: ID c:v[-[ID ]c:v]\n")
        for text, items in chosen.items():
            out.write("%s | %s | %s\n" % (text, reader.template(text), expected_text(items)))
    print("%d lists" % len(chosen))


if __name__ == "__main__":
    main()
