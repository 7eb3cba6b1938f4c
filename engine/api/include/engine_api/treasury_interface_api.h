#pragma once
// The api wrapper of the treasury entry of one verse: its phrase groups, each with a list of
// marked verse ranges. Phrase numbers are the client's: the phrases of the verse first, in
// order, then the general references (n - 2) and the additional unclassified scriptures (n - 1),
// n being phrase_count.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//   4 append (phrase, marked range)           a new reference at the end of the phrase
//   5 bible_version                           id of the Bible whose words the phrases count
//   6 get_reference (phrase, index, range out)  the reference's first and last verse keys and
//                                             its mark
//   7 get_phrase (phrase, index out, count out) the phrase's first word (from 1) and word count
//   8 insert (phrase, index, marked range)    a new reference before the index
//   9 is_writable                             whether this wrapper holds the verse's write lock
//  10 is_modified                             whether the entry changed since read or written
//  11 phrase_count                            the fixed groups included
//  12 phrase_text (phrase)                    the caption; result buffer
//  13 reference_count (phrase)
//  14 remove (phrase, index, count)
//  15 replace (phrase, index, marked range)
//  16 set_verse (verse key)                   reads the verse's entry, taking its lock when free
//  17 verse                                   key of the current verse
//  18 write                                   stores the entry when modified and writable
// Changes without the write lock raise "No write access" (the error object tells it).
#include <cstdint>

#include "engine_api/tapi.h"
#include "engine_api/wrapper_values.h"
#include "engine_render/treasury.h"

// A reference as it crosses the boundary.
struct Tmarked_verse_range {
  uint32_t first;
  uint32_t last;
  bool marked;
};

class ENGINE_INTERFACE Ttreasury_interface_api : public Tapi {
 public:
  explicit Ttreasury_interface_api(uint32_t treasury);

  virtual void append(uint32_t phrase, const Tmarked_verse_range& range);
  virtual uint32_t bible_version();
  virtual void get_reference(uint32_t phrase, uint32_t index, Tmarked_verse_range& range);
  virtual void get_phrase(uint32_t phrase, uint32_t& index, uint32_t& count);
  virtual void insert(uint32_t phrase, uint32_t index, const Tmarked_verse_range& range);
  virtual bool is_writable();
  virtual bool is_modified();
  virtual uint32_t phrase_count();
  virtual const char* phrase_text(uint32_t phrase);
  virtual uint32_t reference_count(uint32_t phrase);
  virtual void remove(uint32_t phrase, uint32_t index, uint32_t count);
  virtual void replace(uint32_t phrase, uint32_t index, const Tmarked_verse_range& range);
  virtual bool set_verse(uint32_t verse_key);
  virtual uint32_t verse();
  virtual void write();

 private:
  Ttreasury_interface ti;
  Tresult_text _text;
};
