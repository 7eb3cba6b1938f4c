#pragma once
// Bible references of module exports: the keys of verse-keyed modules ("Genesis 1:1",
// "I Samuel 3:4", "Genesis 0:0", "[ Module Heading ]", OSIS "Gen.1.1") and the osisRef
// attributes of cross references ("Matt.19.4-Matt.19.6", "lu 17:26-29 lu 17:32",
// "Scofield:Ro 3:23"), read against the canon; and references written in the form the compiler's
// reference parser reads ("Matt 19:4-6; Luke 17:32").
#include <string>
#include <string_view>
#include <vector>

#include "canon.h"

namespace works {

struct Tmodule_key {
  enum Tkind { single_verse, chapter_introduction, book_introduction, testament_heading, module_heading };
  Tkind kind = single_verse;
  Tverse verse;  // the verse; for an introduction its book (and chapter)
};

// False when the key is none of the forms above or names no verse, chapter or book of the canon.
bool read_module_key(std::string_view key, const Tcanon& canon, Tmodule_key& out);

struct Treference {
  std::string work;  // the work named in front of the references ("Scofield"), or empty
  std::vector<Trange> ranges;
};

enum class Treference_status {
  ok,
  unreadable,     // not the form of a reference
  outside_canon,  // a book, chapter or verse that the canon does not have
};

// Reads one osisRef attribute: ranges separated by blanks, ";" or ",", each an OSIS range
// ("Gen.1.1", "Gen.1.1-Gen.1.3", "Gen.1", "Gen") or a written one ("Gen 1:1-3", "ge 1:31-2:3",
// "Jude 3"); an item without a book name takes the book of the item before.
Treference_status read_reference(std::string_view text, const Tcanon& canon, Treference& out);

// One range as the compiler reads it: "Gen 1:1", "Gen 1:1-3", "Gen 1:31-2:3",
// "Gen 50:26-Exod 1:1", "Gen 1" for a whole chapter, "Gen" for a whole book.
std::string reference_text(const Trange& range, const Tcanon& canon);
// The ranges joined by "; ", each with its book: one item per range.
std::string reference_list_text(const std::vector<Trange>& ranges, const Tcanon& canon);

}  // namespace works
