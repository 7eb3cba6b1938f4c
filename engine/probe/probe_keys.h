#pragma once
// The keys a probe's range names in a work: the verses of a Bible reference (in a commentary, its
// notes that begin there), a Strong's number or a run of them, or a name of the work's
// dictionary. Shared by the probes, so that each renders the same keys for the same range.
#include <cstdint>
#include <string>
#include <vector>

#include "section_ids/section_ids.h"

class Tcreator;
class Treference_work_api_base;

struct Tkey {
  Tsection_id section;
  uint32_t key;
  // The key as render names it ("John 3:16", "G25", "Gen 1:1-3", a dictionary name).
  std::string text;
};

// A work of notes on the Bible (a Bible may hold book introductions in its book-commentary
// section: its verses are what a reference names in it).
bool is_commentary(Treference_work_api_base& work);

// The keys a range names in the work: the verses of a Bible reference (in a commentary, its notes
// that begin there, in the order of the Bible), a Strong's number ("G25", "H7725", "G1-G5"), or
// a name of the dictionary; with as_key, a name of the dictionary only.
std::vector<Tkey> keys_of(Tcreator& engine, const std::string& range, Treference_work_api_base& work,
                          bool as_key = false);
