#pragma once
// The key compiler: collects the source lines of one key of one section of a work being compiled
// and writes the key's record when the key changes (set_key), on write, and when it is destroyed.
//
// What a line means depends on the section of the current key:
//   14 install information, 26 paragraph types, 34 text types, 40 topics: definition lines,
//      "KEYWORD: value" (definition_lines.h);
//   15 interlinear mapping: a line of decimal numbers, one phrase of the word mapping: the count
//      first, then the one-based target word numbers. Every number but the first gets 50 added
//      and the list is appended to the record as variable-length values (kvutil/stream.h); the
//      line "2 3 1" appends the values 2, 53, 51.
//   every other section: text, compiled by the text compiler into codes (compiled_text.h). Each
//      line that gives codes starts with a PARAGRAPH_TYPE code: when its first code is not one,
//      the default paragraph type's code is put in front, except for the first line of a key
//      whose paragraphs are not automatic (Bible text through create_keycomp_section), which
//      starts with CONTROL 0 instead. The codes then pass through the work's common values
//      (api_optimize) and are appended to the record.
//
// Metrics record: for every text section s that keys were compiled into, the record
// (SECTION_METRICS = 58, key s) holds 73 little-endian u32 counters, 292 bytes, one per embedding
// type (embedding_ids.h, id 0 at offset 0, id i at offset 4 i): the number of tags of that type
// in all the keys compiled into s. Each key's counts are added when the key is written; while a
// key compiler writes key after key into a section whose record exists, it gathers their counts
// and adds them once, when it goes on to another section or ends.
//
// Results are error pairs: facility 25 for the key compiler's own (codes below), facility 24 for
// those taken over from the text compiler (text_compiler.h). Every refusal also goes to the
// logger with severity 2; a refused line leaves the key's record as it was.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/logger.h"
#include "engine_api/tapi.h"
#include "engine_kvcomp/embedding_ids.h"
#include "engine_kvcomp/valid_location.h"
#include "engine_refs/sections.h"
#include "kvutil/blob.h"
#include "kvutil/charstr.h"
#include "kvutil/numarray.h"
#include "kvutil/shared.h"
#include "kvutil/strtable.h"
#include "kvutil/uec.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"
#include "section_ids/section_ids.h"

class Ttext_compiler;
class Ttopic_database_base;
class Ttopic_interface_base;
class Tinstall_interface_base;

constexpr uint32_t FACILITY_KEY_COMPILER = 25;

// Codes of facility 25.
enum Tkey_compiler_code : uint32_t {
  KC_SUCCESS = 0,
  KC_UNKNOWN_WINDOW_TYPE = 1,    // a warning: the window type is stored all the same
  KC_UNKNOWN_DIRECTIVE = 2,      // also: unknown direction
  KC_UNKNOWN_ALIGNMENT = 3,
  KC_UNKNOWN_MARGIN_UNITS = 4,
  KC_UNKNOWN_TAB_ORIGIN = 5,
  KC_UNKNOWN_TAB_UNITS = 6,
  KC_INVALID_NUMBER = 7,         // a number that is missing, not a number, or out of its range
  KC_UNKNOWN_SCRIPT = 8,         // BASELINE and FLAGS values
  KC_INVALID_SIZE = 9,
  KC_UNKNOWN_UNDERLINE = 10,
  KC_INVALID_SECTION = 11,
  KC_INVALID_KEY = 12,
};

// The size of the metrics record of a section: one u32 counter per embedding type.
constexpr uint32_t METRICS_RECORD_SIZE = 4 * ET_INVALID;

class ENGINE_INTERFACE Tkey_compiler_base {
 public:
  // Compiles one source line (a C string); the result is in get_last_error.
  virtual Tkey_compiler_base& operator+=(const char* line) = 0;
  virtual TUEC add_bitmap_file_name(uint32_t index, const char* name) = 0;
  virtual TUEC add_song_file_name(uint32_t index, const char* name) = 0;
  virtual uint32_t current_key() = 0;
  // A new copy of the current section, owned by the caller (DestroySelf).
  virtual Tsection_api_base* current_section() = 0;
  virtual Tversion engine_required() = 0;
  virtual TUEC get_last_error() = 0;
  virtual void increment_line_count() = 0;
  // Always 0.
  virtual uint32_t index_bibliography(const char* name) = 0;
  virtual uint32_t index_bitmap(const char* name) = 0;
  virtual uint32_t index_song(const char* name) = 0;
  virtual int32_t index_footnote_set(const char* name) = 0;
  virtual uint32_t index_help_topic(const char* name) = 0;
  virtual uint32_t index_local_word(const char* name) = 0;
  virtual uint32_t index_local_word_ex(const char* name) = 0;
  virtual uint32_t index_macro(const char* name) = 0;
  virtual uint32_t index_map(const char* name) = 0;
  virtual uint32_t index_object(const char* name) = 0;
  virtual uint32_t index_paragraph_type(const char* name) = 0;
  virtual uint32_t index_photo(const char* name) = 0;
  virtual uint32_t index_reference_work(const char* name) = 0;
  virtual uint32_t index_script(const char* name) = 0;
  virtual uint32_t index_symbol(const char* name) = 0;
  virtual uint32_t index_text_type(const char* name) = 0;
  virtual uint32_t index_timeline(const char* name) = 0;
  // The number of the install-information category named (letter case ignored); -1 for none.
  virtual int32_t install_id(const char* name) = 0;
  virtual Tstrtable_base* local_words() = 0;
  virtual Tstrtable_base* local_words_ex() = 0;
  // The install-information interface's next key (0 when none is current, else current + 1).
  virtual uint32_t next_install_key() = 0;
  // The blob as record index of SECTION_BITMAPS (3) / SECTION_SONG_MUSIC (74).
  virtual void save_bitmap(uint32_t index, Tblob_base* blob) = 0;
  virtual void save_song(uint32_t index, Tblob_base* blob) = 0;
  // General-data item (section 10): a 4-byte little-endian value / a text with its NUL.
  virtual void save_integer(uint32_t item, uint32_t value) = 0;
  virtual void save_string(uint32_t item, const char* text) = 0;
  virtual void set_auto_paragraph(bool flag) = 0;
  virtual void set_default_paragraph_type(const char* name) = 0;
  virtual void set_delimiters(char begin, char end) = 0;
  virtual void set_engine_required(const Tversion* version) = 0;
  // The menu placement of the current install-information key.
  virtual void set_install_type(const char* text) = 0;
  // Writes the current key, then opens (section, key) (NO_KEY, reference_work_api.h, is none):
  // {25, 0}; {25, 11} for a section that is
  // not valid, {25, 12} for NO_KEY (the previous key stays current). The name goes to the text
  // compiler's message of a key used twice.
  virtual TUEC set_key(const Tsection_api_base& section, uint32_t key, const char* name) = 0;
  // Null or empty: the default word characters.
  virtual void set_word_characters(Tpchar_base* characters) = 0;
  // Stores the current key's record (nothing when it is empty).
  virtual void write() = 0;
  // The keyword table of the definition lines (definition_lines.h), shared by every key compiler.
  virtual Iunsorted_string_table* style_table() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tkey_compiler_base() = default;
};

class Tkey_compiler final : public Tkey_compiler_base {
 public:
  // The work, converter, topic database, location lists and shared words are borrowed; the logger
  // may be null (nothing is logged, results are set all the same). Raises Xinvalid_operation
  // without a work, a converter or the shared words.
  Tkey_compiler(Treference_work_api_base* rw, Tuint_converter_base* UintConverter,
                Ttopic_database_base* TopicDatabase, Tvalid_location_base* mapdef,
                Tvalid_location_base* photodef, Tvalid_location_base* timelinedef,
                Ishared* SharedWords, TLogger* logger);
  // The same with (section, key) open; paragraphs are automatic unless the section is Bible
  // text. The text is not compiled here (see create_keycomp_section).
  Tkey_compiler(Treference_work_api_base* rw, const Tsection_api_base& section, uint32_t key,
                Tuint_converter_base* UintConverter, Ttopic_database_base* TopicDatabase,
                Tvalid_location_base* mapdef, Tvalid_location_base* photodef,
                Tvalid_location_base* timelinedef, Ishared* SharedWords, TLogger* logger);
  Tkey_compiler(const Tkey_compiler&) = delete;
  Tkey_compiler& operator=(const Tkey_compiler&) = delete;

  Tkey_compiler_base& operator+=(const char* line) override;
  TUEC add_bitmap_file_name(uint32_t index, const char* name) override;
  TUEC add_song_file_name(uint32_t index, const char* name) override;
  uint32_t current_key() override { return key; }
  Tsection_api_base* current_section() override;
  Tversion engine_required() override;
  TUEC get_last_error() override { return last_error; }
  void increment_line_count() override;
  uint32_t index_bibliography(const char*) override { return 0; }
  uint32_t index_bitmap(const char* name) override;
  uint32_t index_song(const char* name) override;
  int32_t index_footnote_set(const char* name) override;
  uint32_t index_help_topic(const char* name) override;
  uint32_t index_local_word(const char* name) override;
  uint32_t index_local_word_ex(const char* name) override;
  uint32_t index_macro(const char* name) override;
  uint32_t index_map(const char* name) override;
  uint32_t index_object(const char* name) override;
  uint32_t index_paragraph_type(const char* name) override;
  uint32_t index_photo(const char* name) override;
  uint32_t index_reference_work(const char* name) override;
  uint32_t index_script(const char* name) override;
  uint32_t index_symbol(const char* name) override;
  uint32_t index_text_type(const char* name) override;
  uint32_t index_timeline(const char* name) override;
  int32_t install_id(const char* name) override;
  Tstrtable_base* local_words() override;
  Tstrtable_base* local_words_ex() override;
  uint32_t next_install_key() override;
  void save_bitmap(uint32_t index, Tblob_base* blob) override;
  void save_song(uint32_t index, Tblob_base* blob) override;
  void save_integer(uint32_t item, uint32_t value) override;
  void save_string(uint32_t item, const char* text) override;
  void set_auto_paragraph(bool flag) override { auto_paragraph = flag; }
  void set_default_paragraph_type(const char* name) override;
  void set_delimiters(char begin, char end) override;
  void set_engine_required(const Tversion* version) override;
  void set_install_type(const char* text) override;
  TUEC set_key(const Tsection_api_base& section, uint32_t key, const char* name) override;
  void set_word_characters(Tpchar_base* characters) override;
  void write() override;
  Iunsorted_string_table* style_table() override;
  void DestroySelf() override { delete this; }

  // Writes the open key, then releases what the key compiler owns.
  virtual ~Tkey_compiler();
  TUEC add_media_file_name(uint32_t index, const char* name);
  uint32_t index_additional_text_names(const char* name);
  uint32_t index_html(const char* name);
  uint32_t index_media(const char* name);

  // Compiles a line given as bytes (up to its first NUL); the result pair.
  TUEC compile_line(std::string_view line);
  // Writes the tables that the text compiler keeps for the open key until it ends (footnote,
  // target and page places, date keys), so that the work holds them now.
  void flush_tables();
  // The messages of the lines compiled since the last call that did not stop their line.
  std::vector<std::string> take_warnings();
  // Whether a message asked the compile to stop (the logger sets the flag).
  bool aborted() const { return abort; }
  // The embedding counts of the open key so far.
  const std::array<uint32_t, ET_INVALID>& embedding_counts() const { return embedding_count; }

  // Fills the keyword table (keycomp_initialize); the table is emptied first, so a repeated call
  // leaves the same 68 keywords.
  static void initialize();

 private:
  void construct();
  void log(const std::string& message);
  TUEC fail(uint32_t code, const std::string& message);
  TUEC fail_text(const TUEC& text_result);
  uint32_t section_id() const;
  // The work's install-information interface, made on first use; null when it cannot be made.
  Tinstall_interface_base* install_interface();
  bool section_valid() const;

  void compile_text_line(std::string_view line);
  void compile_mapping_line(std::string_view line);
  void update_metrics();
  // Adds the gathered counts to their section's record.
  void write_pending_metrics();
  // Adds counts to the metrics record of section.
  void add_metrics(uint32_t section, const std::array<uint32_t, ET_INVALID>& counts);

  // Definition lines (definition_lines.cpp).
  TUEC process_install_information(std::string_view line);
  TUEC process_paragraph_type(std::string_view line);
  TUEC process_text_type(std::string_view line);
  TUEC process_topic_definition(std::string_view line);
  bool parse_flag(std::string_view value);

  bool abort = false;
  bool auto_paragraph = true;
  Ttext_compiler* compiler = nullptr;
  Tblob_base* compressed_text = nullptr;
  std::array<uint32_t, ET_INVALID> embedding_count{};
  // Counts of keys written but not yet added to the record of section pending_section.
  std::array<uint32_t, ET_INVALID> pending_metrics{};
  uint32_t pending_section = 0;
  bool metrics_pending = false;
  uint32_t encoded_count = 0;
  Tinstall_interface_base* install_info = nullptr;
  TUEC last_error{FACILITY_KEY_COMPILER, KC_SUCCESS};
  TLogger* logger = nullptr;
  uint32_t key = NO_KEY;
  Treference_work_api_base* rw = nullptr;
  Tsection_api_base* section = nullptr;
  Ttopic_interface_base* topics = nullptr;
  Tuint_converter_base* UintConverter = nullptr;
  Ttopic_database_base* TopicDatabase = nullptr;
  Tvalid_location_base* mapdef = nullptr;
  Tvalid_location_base* photodef = nullptr;
  Tvalid_location_base* timelinedef = nullptr;
  Ishared* SharedWords = nullptr;
  // The codes of the line being compiled, kept from line to line.
  Tnumeric_array_base* codes = nullptr;
};

// The exported entry points. Each returns a new key compiler owned by the caller (DestroySelf,
// which writes the open key), or null when it cannot be made.
//
// A key compiler with no key open; paragraphs automatic.
VELDARO_EXPORT Tkey_compiler_base* create_keycomp_uintconv(
    Treference_work_api_base* rw, Tuint_converter_base* UintConverter,
    Ttopic_database_base* TopicDatabase, Tvalid_location_base* map, Tvalid_location_base* photo,
    Tvalid_location_base* timeline, Ishared* SharedWords, TLogger* logger);
// A key compiler for one key: (section, key) open, then the text compiled line by line (size
// bytes, or up to its NUL when size is 0; lines end at LF, a CR before it is dropped), stopping at
// the first line whose result is not 0. The caller reads get_last_error, then destroys the
// compiler, which writes the key's record.
VELDARO_EXPORT Tkey_compiler_base* create_keycomp_section(
    Treference_work_api_base* rw, const Tsection_api_base* section, uint32_t key, const char* text,
    Tuint_converter_base* UintConverter, Ttopic_database_base* TopicDatabase,
    Tvalid_location_base* map, Tvalid_location_base* photo, Tvalid_location_base* timeline,
    Ishared* SharedWords, uint32_t size, TLogger* logger);
// Fills the keyword table of the definition lines.
VELDARO_EXPORT void keycomp_initialize();
