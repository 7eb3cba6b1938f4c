#pragma once
// The attachment lists of Bible text (section 1) that need no hit list, once per key: both attach
// behind the code that opens a verse's record (offset 1: a paragraph-type code or control 0, see
// opens_record), or in front of the record's first code (offset 0) when the verse opens with
// text.
//
// Tchapter_attachment_list puts a chapter heading (control 10 with the chapter's key) in front
// of verse 1 of every chapter.
//
// Tverse_attachment_list puts the verse number in front of every verse: internal text type 12
// (the verse-number style) at the list's text priority around the verse in verse format 30, then
// a zero infix; when a note work is set and the commentary manager has a range note of that work
// for the verse, the note icon follows (control 13, picture 0 of the study-notes work).
#include <cstdint>
#include <vector>

#include "engine_navigate/attachment_manager.h"
#include "engine_refs/bible_keys.h"

class ENGINE_INTERFACE Tchapter_attachment_list : public Tattachment_list {
 public:
  explicit Tchapter_attachment_list(uint32_t priority);

  // True for the Bible-text section only; the work is kept to look at each verse's first code.
  bool prepare(const Treference_work& work, uint32_t section) override;
  // True when the key is a valid verse 1 of its chapter.
  bool prepare(uint32_t section, uint32_t key) override;
  // The heading once; the section is left as the caller had it.
  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) override;

 private:
  Tbible_verse _verse;
  Treference_work _work;
  uint32_t _offset = 0;
};

class ENGINE_INTERFACE Tverse_attachment_list : public Tattachment_list {
 public:
  // Looks the study-notes work up again for the note icon.
  explicit Tverse_attachment_list(uint32_t priority);

  // True for the Bible-text section only; the work is kept to look at each verse's first code.
  bool prepare(const Treference_work& work, uint32_t section) override;
  // Stores the section and key; true for any key but 0xFFFFFFFF.
  bool prepare(uint32_t section, uint32_t key) override;
  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) override;

  // The id of the work whose range notes give a verse its note icon; 0xFFFFFFFF for none.
  uint32_t& note_reference_work() { return _note_reference_work; }

  // The study-notes work, whose picture icon_index is the note icon.
  static uint32_t icon_id;
  static uint32_t icon_index;

 private:
  uint32_t _key = 0xFFFFFFFFu;
  uint32_t _section;
  uint32_t _note_reference_work = 0xFFFFFFFFu;
  Treference_work _work;
  uint32_t _offset = 0;
};
