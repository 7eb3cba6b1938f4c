#!/usr/bin/env python3
"""Chooses the shared-word list of kavrel.dat by measuring the compiled size of the KJV.

Input: the KJV exported as plain text with diatheke (Debian packages sword-text-kjv and
diatheke):
    diatheke -b engKJV2006eb -f plain -k "Gen 1:1-Rev 22:21" > kjv.txt
    python3 data/scripts/choose_shared_words.py kjv.txt data/shared_words/shared_words.txt

The list was chosen once with this script and committed; it is frozen from then on, because
every compiled work depends on the shared-word table it was compiled with.

Model of the compiled text (the compiler's word rules and code ranges):
- Words are runs of word characters (digits, ASCII letters and the Windows-1252 letters of
  the English character set); "-", "'", ".", "," and 0x92 join two word characters.
- A word in the shared table is a SHARED_WORDS code (150 + index: 2 bytes in the
  variable-length code) followed by a PARAMETER code with the word's case mode (the shared
  table is case-insensitive, so the stored form never counts as the same case); words whose
  case is mixed (AS_IS) cannot use the shared table.
- Any other word goes to the work's own LOCAL_WORDS_EX table (codes above 1.8 million:
  4 bytes), stored in the case it first had; a later occurrence in another case mode adds a
  PARAMETER code; each local word also costs its text, its NUL and a 4-byte offset.
- The 150 most frequent codes of a work (its common values) take 1 byte each; PARAMETER codes
  outside them take 4 bytes. Punctuation codes count for the common values too.
A word is shared when that makes the text smaller. "the" and "and" are always shared: the
common values of new works are built from their shared codes.
"""
import re
import sys
from collections import Counter, defaultdict

WORD_CHARS = set(range(0x30, 0x3A)) | set(range(0x41, 0x5B)) | set(range(0x61, 0x7B))
WORD_CHARS |= {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}
WORD_CHARS |= set(range(0xC0, 0xD7)) | set(range(0xD8, 0xF7)) | set(range(0xF8, 0x100))
JOINERS = {ord('-'), ord("'"), ord('.'), ord(','), 0x92}
FORCED = ("the", "and")
LOCAL_CODE_BYTES = 4
SHARED_CODE_BYTES = 2
PARAM_BYTES = 4

AS_IS, INIT_CAP, LOWER, UPPER = 0, 1, 2, 3


def mode(w: bytes) -> int:
    if not any(0x41 <= c <= 0x5A for c in w):
        return LOWER
    if not (0x61 <= w[0] <= 0x7A) and not any(0x41 <= c <= 0x5A for c in w[1:]):
        return INIT_CAP
    if not any(0x61 <= c <= 0x7A for c in w):
        return UPPER
    return AS_IS


def fold(w: bytes) -> bytes:
    return bytes(c - 32 if 0x61 <= c <= 0x7A else c for c in w)


def tokens(line: bytes):
    i, n = 0, len(line)
    while i < n:
        c = line[i]
        if c in WORD_CHARS:
            j = i + 1
            while j < n and (line[j] in WORD_CHARS or
                             (line[j] in JOINERS and j + 1 < n and line[j + 1] in WORD_CHARS)):
                j += 1
            yield True, line[i:j]
            i = j
        else:
            if c != 0x20:
                yield False, bytes([c])
            i += 1


def read_kjv(path):
    verse = re.compile(r"^\s*(.+?) (\d+):(\d+): (.*)$")
    texts = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = verse.match(line.rstrip("\n"))
            if m:
                texts.append(m.group(4).replace("\u00b6", " ").strip())
    return [t.encode("cp1252", errors="replace") for t in texts]


def measure(spellings, punct, shared):
    """Size in bytes of the word codes, case parameters and local-word table."""
    # Frequencies of every code, for the common values.
    freq = Counter()
    for key, sp in spellings.items():
        total = sum(sp.values())
        freq[("W", key)] = total
        first = next(iter(sp))
        for s, k in sp.items():
            m = mode(s)
            if key in shared and m != AS_IS:
                freq[("P", m)] += k
            elif key not in shared and mode(s) != mode(first):
                freq[("P", m)] += k
    for p, k in punct.items():
        freq[("C", p)] = k
    common = {code for code, _ in freq.most_common(150)}
    size = 0
    for key, sp in spellings.items():
        first = next(iter(sp))
        code_common = ("W", key) in common
        local_needed = False
        for s, k in sp.items():
            m = mode(s)
            pbytes = 1 if ("P", m) in common else PARAM_BYTES
            if key in shared and m != AS_IS:
                size += k * ((1 if code_common else SHARED_CODE_BYTES) + pbytes)
            else:
                local_needed = True
                size += k * (1 if code_common else LOCAL_CODE_BYTES)
                if m != mode(first):
                    size += k * pbytes
        if local_needed:
            size += len(first) + 1 + 4
    return size, common


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: choose_shared_words.py kjv.txt shared_words.txt")
    texts = read_kjv(sys.argv[1])
    spellings = defaultdict(Counter)  # folded word -> spelling -> count (first seen first)
    punct = Counter()
    for t in texts:
        for is_word, tok in tokens(t):
            if is_word:
                spellings[fold(tok)][tok] += 1
            else:
                punct[tok] += 1
    candidates = {k for k, sp in spellings.items() if any(mode(s) != AS_IS for s in sp)}
    shared = set(candidates)
    for _ in range(4):
        _, common = measure(spellings, punct, shared)
        pbytes = {m: (1 if ("P", m) in common else PARAM_BYTES) for m in range(4)}
        chosen = set()
        for key in candidates:
            sp = spellings[key]
            first = next(iter(sp))
            code_common = ("W", key) in common
            as_shared = as_local = 0
            for s, k in sp.items():
                m = mode(s)
                local_cost = k * ((1 if code_common else LOCAL_CODE_BYTES) +
                                  (pbytes[m] if m != mode(first) else 0))
                as_local += local_cost
                as_shared += local_cost if m == AS_IS else k * (
                    (1 if code_common else SHARED_CODE_BYTES) + pbytes[m])
            as_local += len(first) + 1 + 4
            if as_shared < as_local:
                chosen.add(key)
        chosen |= {fold(w.encode()) for w in FORCED}
        if chosen == shared:
            break
        shared = chosen
    none_size, _ = measure(spellings, punct, set())
    all_size, _ = measure(spellings, punct, candidates)
    chosen_size, _ = measure(spellings, punct, shared)
    # Each shared word keeps its most frequent spelling that has a plain case mode.
    words = []
    for key in shared:
        sp = spellings[key]
        best = max((s for s in sp if mode(s) != AS_IS), key=lambda s: (sp[s], s))
        words.append(best)
    words.sort(key=fold)
    with open(sys.argv[2], "wb") as out:
        out.write(b"# Shared words of kavrel.dat, one a line (UTF-8; stored in Windows-1252), in table\n"
                  b"# order: bytes compared after folding a-z to upper case.\n")
        out.write(b"# Chosen by data/scripts/choose_shared_words.py from the KJV; frozen.\n")
        out.write(("# Measured word bytes of the KJV: no shared words %d, every word shared %d, "
                   "this list %d.\n" % (none_size, all_size, chosen_size)).encode())
        for w in words:
            out.write(w.decode("cp1252").encode("utf-8") + b"\n")
    print("verses %d, distinct words %d, shared %d" % (len(texts), len(spellings), len(words)))
    print("bytes: none %d, all %d, chosen %d" % (none_size, all_size, chosen_size))


if __name__ == "__main__":
    main()
