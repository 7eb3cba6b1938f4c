#pragma once
// The encoder: builds the code array of one record of compiled text (compiled_text.h) item by
// item and writes it into its work. Words go to the shared-word table when it has them (with a
// PARAMETER code for the word's case mode when the stored form differs in case) and otherwise to
// the work's local-word tables; names go to the work's name tables; references, controls and
// parameters are appended as codes.
//
// Every code is checked before it is appended: an index that its range cannot hold (a name table
// grown past 65536 entries, a parameter or priority past 65535, a reference that did not parse)
// would read back as a code of a later range, so it is refused with Xinvalid_data and nothing is
// appended.
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_kvcomp/text_work.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_refs/verse_range.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/shared.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"

class ENGINE_INTERFACE Tencoder_base {
 public:
  virtual void add_additional() = 0;
  virtual void add_book(const Tbible_book& book) = 0;
  virtual void add_book(const char* text) = 0;
  virtual void add_chapter(const Tbible_chapter& chapter) = 0;
  virtual void add_chapter(const char* text) = 0;
  virtual void add_chapter_verse() = 0;
  virtual void add_begin_text_type(const char* name, uint32_t priority) = 0;
  virtual void add_bitmap(const char* name) = 0;
  virtual void add_char(const char* text) = 0;
  virtual void add_end_text_type(uint32_t priority) = 0;
  virtual void add_general() = 0;
  virtual void add_help(const char* name) = 0;
  virtual void add_infix(char c) = 0;
  virtual void add_macro(const char* name) = 0;
  virtual void add_mark() = 0;
  virtual void add_page(const char* name) = 0;
  virtual void add_paragraph() = 0;
  virtual void add_paragraph(const char* name) = 0;
  virtual void add_phrase(uint32_t index, uint32_t count) = 0;
  virtual void add_prefix(char c) = 0;
  virtual void add_reference_work(const char* name) = 0;
  virtual void add_scale(uint32_t x, uint32_t y) = 0;
  virtual void add_script(const char* name) = 0;
  virtual void add_standalone(char c) = 0;
  virtual void add_strongs(const Tstrongs_number& number) = 0;
  virtual void add_strongs(const char* text) = 0;
  virtual void add_suffix(char c) = 0;
  virtual void add_topic(const char* name) = 0;
  virtual void add_verse(const char* text) = 0;
  virtual void add_verse(const Tbible_verse& verse) = 0;
  virtual void add_verse_only() = 0;
  virtual void add_verse_range(const char* text) = 0;
  virtual void add_verse_range(const Tverse_range& range) = 0;
  virtual void add_word(const char* text) = 0;
  virtual void clear() = 0;
  virtual uint32_t index_bitmap(const char* name) = 0;
  virtual uint32_t index_help_topic(const char* name) = 0;
  virtual uint32_t index_local_word(const char* name) = 0;
  virtual uint32_t index_local_word_ex(const char* name) = 0;
  virtual uint32_t index_macro(const char* name) = 0;
  virtual uint32_t index_page(const char* name) = 0;
  virtual uint32_t index_paragraph_type(const char* name) = 0;
  virtual uint32_t index_reference_work(const char* name) = 0;
  virtual uint32_t index_text_type(const char* name) = 0;
  virtual uint32_t index_script(const char* name) = 0;
  virtual void write(const Tsection_api_base& section, uint32_t key) = 0;
  virtual void DestroySelf() = 0;
  virtual ~Tencoder_base() = default;
  virtual uint32_t index_target(const char* name) = 0;
  virtual void add_target(const char* name) = 0;

 protected:
  Tencoder_base() = default;
};

class Tencoder final : public Tencoder_base {
 public:
  // The work, converter and shared words are borrowed and must outlive the encoder.
  Tencoder(Ttext_work* reference_work, Tuint_converter_base* converter, Ishared* shared_words);
  ~Tencoder() override;
  Tencoder(const Tencoder&) = delete;
  Tencoder& operator=(const Tencoder&) = delete;

  void add_additional() override { append(CONTROL, 4); }
  void add_book(const Tbible_book& book) override { append(BOOK, book.as_key()); }
  void add_book(const char* text) override;
  void add_chapter(const Tbible_chapter& chapter) override { append(CHAPTER, chapter.as_key()); }
  void add_chapter(const char* text) override;
  void add_chapter_verse() override { append(VERSE_FORMAT, 32); }
  void add_begin_text_type(const char* name, uint32_t priority) override;
  void add_bitmap(const char* name) override { append(BITMAP, index_bitmap(name)); }
  // The text must not be empty: control 3, a PREFIX code for every character but the last, and
  // a SUFFIX code for the last.
  void add_char(const char* text) override;
  void add_end_text_type(uint32_t priority) override { append(PRIORITY, priority); }
  void add_general() override { append(CONTROL, 5); }
  void add_help(const char* name) override { append(HELP, index_help_topic(name)); }
  void add_infix(char c) override { append(INFIX, static_cast<uint8_t>(c)); }
  void add_macro(const char* name) override;
  void add_mark() override { append(CONTROL, 7); }
  void add_page(const char* name) override;
  void add_paragraph() override { append(PARAGRAPH_TYPE, default_paragraph_type_index); }
  void add_paragraph(const char* name) override {
    append(PARAGRAPH_TYPE, index_paragraph_type(name));
  }
  void add_phrase(uint32_t index, uint32_t count) override;
  void add_prefix(char c) override { append(PREFIX, static_cast<uint8_t>(c)); }
  void add_reference_work(const char* name) override {
    append(REFERENCE_WORK, index_reference_work(name));
  }
  void add_scale(uint32_t x, uint32_t y) override;
  void add_script(const char* name) override;
  void add_standalone(char c) override { append(STANDALONE, static_cast<uint8_t>(c)); }
  void add_strongs(const Tstrongs_number& number) override { append(STRONGS, number.as_key()); }
  void add_strongs(const char* text) override;
  void add_suffix(char c) override { append(SUFFIX, static_cast<uint8_t>(c)); }
  void add_topic(const char* name) override;
  void add_verse(const char* text) override;
  void add_verse(const Tbible_verse& verse) override { append(VERSE, verse.as_key()); }
  void add_verse_only() override { append(VERSE_FORMAT, 31); }
  void add_verse_range(const char* text) override;
  // A whole chapter as a CHAPTER code, a whole book as a BOOK code, one verse as a VERSE code,
  // any other range as its index in the work's verse-range array.
  void add_verse_range(const Tverse_range& range) override;
  void add_word(const char* text) override;
  void clear() override;
  uint32_t index_bitmap(const char* name) override { return index_in(SECTION_BITMAP_NAMES, name); }
  uint32_t index_help_topic(const char* name) override { return index_in(SECTION_HELP_NAMES, name); }
  uint32_t index_local_word(const char* name) override { return index_in(SECTION_LOCAL_WORDS, name); }
  uint32_t index_local_word_ex(const char* name) override {
    return index_in(SECTION_LOCAL_WORDS_EX, name);
  }
  uint32_t index_macro(const char* name) override { return index_in(SECTION_MACRO_NAMES, name); }
  uint32_t index_page(const char* name) override { return index_in(SECTION_PAGES, name); }
  uint32_t index_paragraph_type(const char* name) override {
    return index_in(SECTION_PARAGRAPH_TYPE_NAMES, name);
  }
  uint32_t index_reference_work(const char* name) override {
    return index_in(SECTION_REFERENCE_WORKS, name);
  }
  uint32_t index_text_type(const char* name) override {
    return index_in(SECTION_TEXT_TYPE_NAMES, name);
  }
  uint32_t index_script(const char* name) override { return index_in(SECTION_SCRIPT_NAMES, name); }
  // Stores the code array (common values replaced by their positions) as the record (section,
  // key); an empty array stores an empty record. The array is cleared afterwards. Failures of the
  // work's write are not reported.
  void write(const Tsection_api_base& section, uint32_t key) override;
  void DestroySelf() override { delete this; }
  uint32_t index_target(const char* name) override { return index_in(SECTION_TARGET_NAMES, name); }
  void add_target(const char* name) override;

  // The codes appended since the last clear or write.
  Tnumeric_array_base& codes() { return *encoded_text; }

 private:
  // Appends the code of (range, index), refusing an index the range cannot hold.
  void append(uint32_t range, uint32_t index);
  // Appends the control followed by its two PARAMETER codes, refusing all when either value is
  // too large.
  void add_control_with_two(uint32_t control, uint32_t first, uint32_t second);
  // Adds the name to the section's table (one entry per name) and answers its index there.
  uint32_t index_in(Tsection_id section, const char* name);
  Tstrtable_base* table(Tsection_id section);
  void add_to_local_words(const Tword_base& word);

  Tblob_base* compressed_text;
  uint32_t default_paragraph_type_index;
  Tnumeric_array_base* encoded_text;
  Ttext_work* reference_work;
  Tverse_range_array_base* verse_range_array;
  Tuint_converter_base* UintConverter;
  Ishared* SharedWords;
};

// A new encoder of the work, owned by the caller and released through DestroySelf; null (with
// the engine error state filled) when it cannot be made.
VELDARO_EXPORT Tencoder_base* create_encoder(Ttext_work* reference_work,
                                             Tuint_converter_base* converter, Ishared* shared_words);
