#pragma once
// The treasury: for each Bible verse, the cross references of that verse, grouped by phrase. A
// treasury work keeps one record of compiled text per verse key in section 42
// (SECTION_TREASURY), read as a sequence of items:
//   control 5 (general)      starts the group "general references for verse"
//   control 4 (additional)   starts the group "additional unclassified scriptures"
//   control 6 (phrase) with its two parameters (first word, word count) starts a phrase group
//   control 7 (mark)         marks the reference that follows
//   BOOK, CHAPTER, VERSE and VERSE_RANGE codes are the references of the current group (a whole
//   book, a whole chapter, one verse, or a range of the work's verse-range array)
//   EMBEDDING_TYPE, INFIX, PARAGRAPH_TYPE codes and control 0 are skipped wherever they stand
// Any other item ends the record. General-data item 29 of the treasury work is a u32: the index
// in its section 30 (SECTION_REFERENCE_WORKS) of the name of the Bible whose words the phrases
// count.
//
// Groups inside the interface: 0 the general group, 1 the additional group, 2 and up the phrases
// in stored order. A group's caption is its words in the Bible (the fixed groups have fixed
// captions).
//
// Editing is guarded by one list of verses open for writing, shared by every interface of the
// process: the first interface to move to a verse holds it until it moves on or ends; others
// read it and may not change it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/encoder.h"
#include "engine_refs/verse_range.h"
#include "engine_store/reference_work.h"
#include "engine_kvcomp/api_text_work.h"

class Ttreasury_interface {
 public:
  static constexpr uint32_t GENERAL_INDEX = 0;
  static constexpr uint32_t ADDITIONAL_INDEX = 1;
  static constexpr uint32_t FIRST_PHRASE_INDEX = 2;

  // A reference of a group: a verse range and whether it is marked.
  class Treference : public Tverse_range {
   public:
    Treference(const Tverse_range& range, bool marked) : Tverse_range(range), _marked(marked) {}
    bool marked() const { return _marked; }

   private:
    bool _marked;
  };

  struct Tphrase {
    std::vector<std::unique_ptr<Treference>> reference;
    uint32_t index = 0;  // the phrase's first word in the verse, from 1
    uint32_t count = 0;  // the number of its words
  };

  // Raises Xinvalid_data "Invalid size" when item 29 is not 4 bytes, "Invalid Bible version"
  // when it names no installed work.
  explicit Ttreasury_interface(const Treference_work& treasury);
  // Gives up the verse's write lock; changes not written are lost.
  ~Ttreasury_interface();
  Ttreasury_interface(const Ttreasury_interface&) = delete;
  Ttreasury_interface& operator=(const Ttreasury_interface&) = delete;

  // Reads the verse's groups and takes its write lock when it is free; false for an invalid
  // verse, with nothing changed.
  bool set_verse(const Tbible_verse& verse);
  const Tbible_verse& verse() const { return _verse; }
  const Treference_work& bible_version() const { return _bible_version; }

  uint32_t phrase_count() const { return uint32_t(_phrase.size()); }
  uint32_t reference_count(uint32_t phrase) const;
  const Treference& reference(uint32_t phrase, uint32_t index) const;
  void get_phrase(uint32_t phrase, uint32_t& index, uint32_t& count) const;
  bool is_writable() const { return _writable; }
  bool is_modified() const { return _modified; }

  // Edits raise Xinvalid_operation "No write access" without the verse's write lock, and
  // Xout_of_bounds for a group or position outside the groups.
  void append(uint32_t phrase, std::unique_ptr<Treference> reference);
  void insert(uint32_t phrase, uint32_t index, std::unique_ptr<Treference> reference);
  void replace(uint32_t phrase, uint32_t index, std::unique_ptr<Treference> reference);
  void remove(uint32_t phrase, uint32_t index, uint32_t count);
  // Stores the groups as the verse's record when they changed and the lock is held.
  void write();

  // The group's caption.
  std::string phrase_text(uint32_t phrase);
  // The group of a client's phrase number: the phrases first, then the general and additional
  // groups.
  uint32_t map_index(uint32_t client_phrase) const;

  // The verses open for writing (for the tests of the lock).
  static const std::vector<uint32_t>& locked_verses();

 private:
  void load_bible_version();
  void load(Tnumeric_array_base& codes);
  void write_check() const;
  Tphrase& group(uint32_t phrase);
  const Tphrase& group(uint32_t phrase) const;
  void lock();
  void unlock();

  Treference_work _bible_version;
  Treference_work _reference_work;
  // The treasury work as the decoder and the encoder read and write it.
  Tapi_text_work _text;
  Tdecoder_base* _decoder;
  Tencoder_base* _encoder;
  bool _modified = false;
  std::vector<Tphrase> _phrase;
  Tbible_verse _verse;
  bool _writable = false;
};
