#pragma once
// The text compiler: turns one line of reference-work source text at a time into compiled-text
// codes (compiled_text.h): words (through the shared and local word tables), punctuation, blanks,
// and text tags. A tag is the begin character ("<"), a name, optional switches each after "/", an
// optional parameter after the first ":", and the end character (">"); "<<" stands for a literal
// "<". Each tag has a handler that writes its codes or refuses the line with an error pair
// {24, code} and a message to the logger.
//
// General-data items this compiler keeps (u32 little-endian words, no header):
//   44  footnote locations: 2 words at word 2n for footnote n: section, key of the FOOTNOTE tag;
//       an unset entry is section 90, key 0xFFFFFFFF.
//   51  targets: 3 words at word 3i for target i of the target-name table: section, key,
//       paragraph of the TARGET tag; unset 0xFFFFFFFF three times.
//   52  pages: as targets, for the page-name table and PAGE tags.
//   41  date keys: one word per date range met in a DATE_RANGE tag, in the order first met; the
//       DATE_RANGE code holds the position of its key here.
//   53, 54  media and song file names: for each name in the order added, byte 01 and the name.
// Items 44, 51, 52 and 41 are read once per key when first needed, changed in memory and written
// once when the key ends (set_key of the next key, or destruction), giving the bytes that writing
// each change at once would give. Items 53 and 54 are written at destruction.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_api/logger.h"
#include "engine_api/tapi.h"
#include "engine_kvcomp/embedded_content.h"
#include "engine_kvcomp/embedding_ids.h"
#include "engine_kvcomp/valid_location.h"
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

class Tencoder;
class Ttopic_database_base;
class Ttopic_interface_base;
class Tversion_interface_base;
class Tverse_range;
class Tapi_text_work;

constexpr uint32_t FACILITY_TEXT_COMPILER = 24;

// Codes of facility 24.
enum Ttext_compiler_code : uint32_t {
  TC_SUCCESS = 0,
  TC_UNKNOWN_TAG = 1,
  TC_BIBLE_REFERENCE = 2,
  TC_BITMAP_DEFINED = 3,
  TC_BITMAP_OUT_OF_SYNC = 4,
  TC_INVALID_VALUE = 5,
  TC_AUTOTAG = 6,
  TC_PARAMETER_COUNT = 7,  // also: local words exhausted
  TC_CELL = 8,
  TC_HYPERTEXT = 9,
  TC_HIDDEN = 10,
  TC_POPUP_LIST = 11,
  TC_DATE_RANGE = 12,
  TC_TABLE = 13,
  TC_TEXT_TYPE_END = 14,
  TC_STRONGS_OR_KEY = 17,  // Strong's number, or a key used twice
  TC_FOOTNOTE = 18,
  TC_DEFINED_TWICE = 20,
};

// BIBLE tag switches.
enum Tswitch : uint32_t { CHAPTER_VERSE = 0, VERSE_ONLY = 1, INVALID_SWITCH = 2 };

class ENGINE_INTERFACE Ttext_compiler_base {
 public:
  virtual TUEC add_bitmap_file_name(uint32_t index, const char* name) = 0;
  virtual TUEC add_song_file_name(uint32_t index, const char* name) = 0;
  // Compiles one line; its codes are appended to *encoded.
  virtual TUEC compile(const Tpchar_base* line, Tnumeric_array_base** encoded) = 0;
  virtual uint32_t default_paragraph() = 0;
  virtual void encode_ADDITIONAL() = 0;
  virtual void encode_GENERAL() = 0;
  virtual void encode_PHRASE(uint32_t index, uint32_t count) = 0;
  virtual Tversion engine_required() = 0;
  // After each compiled line: the items of embedded content leave the line for the collector.
  virtual void finish(uint32_t encoded_count, Tnumeric_array_base** encoded, Tsection_id section,
                      uint32_t key) = 0;
  // A new text view over the whole tag being read; the caller destroys it.
  virtual Tpchar_base* full_embedding() = 0;
  virtual void increment_line_count() = 0;
  virtual uint32_t index_bitmap(const char* name) = 0;
  virtual uint32_t index_song(const char* name) = 0;
  virtual int32_t index_footnote_set(const char* name) = 0;
  virtual uint32_t index_genealogy(const char* name) = 0;
  virtual uint32_t index_help_topic(const char* name) = 0;
  virtual uint32_t index_local_word(const char* name) = 0;
  virtual uint32_t index_local_word_ex(const char* name) = 0;
  virtual uint32_t index_launch(const char* name) = 0;
  virtual uint32_t index_location(const char* name) = 0;
  virtual uint32_t index_macro(const char* name) = 0;
  virtual uint32_t index_map(const char* name) = 0;
  virtual uint32_t index_object(const char* name) = 0;
  virtual uint32_t index_page(const char* name) = 0;
  virtual uint32_t index_paragraph_type(const char* name) = 0;
  virtual uint32_t index_photo(const char* name) = 0;
  virtual uint32_t index_question(const char* name) = 0;
  virtual uint32_t index_reference_work(const char* name) = 0;
  virtual uint32_t index_script(const char* name) = 0;
  virtual uint32_t index_symbol(const char* name) = 0;
  virtual uint32_t index_text_type(const char* name) = 0;
  virtual uint32_t index_timeline(const char* name) = 0;
  virtual Tstrtable_base* local_words() = 0;
  virtual Tstrtable_base* local_words_ex() = 0;
  virtual void set_default_paragraph_type(const char* name) = 0;
  virtual void set_delimiters(char begin, char end) = 0;
  virtual void set_engine_required(const Tversion* version) = 0;
  virtual void set_key(Tsection_id section, uint32_t key, char* text) = 0;
  virtual void set_word_characters() = 0;
  virtual void set_word_characters(Tpchar_base* characters) = 0;
  virtual uint32_t embedding_type_total(int id) = 0;
  virtual bool get_autotag_state() = 0;
  virtual void reset_autotag_state() = 0;
  virtual bool get_cell_state() = 0;
  virtual void reset_cell_state() = 0;
  virtual bool get_hypertext_state() = 0;
  virtual void reset_hypertext_state() = 0;
  virtual bool get_popuplist_state() = 0;
  virtual void reset_popuplist_state() = 0;
  // True when every BEGIN and END tag found its partner; otherwise *message lists the others
  // (the text lives until the next call) and the list is emptied.
  virtual bool verify_embedded_commentaries(char** message) = 0;
  virtual bool verify_embedded_topics(char** message) = 0;
  // Copy a class-wide list into out and empty it.
  virtual void get_unqualified_bitmaps(Iunsorted_string_table* out) = 0;
  virtual void get_unqualified_locations(Iunsorted_string_table* out) = 0;
  virtual void get_unqualified_photos(Iunsorted_string_table* out) = 0;
  virtual void get_topics(Iunsorted_string_table* out, bool internal) = 0;
  virtual void DestroySelf() = 0;
  virtual Iunsorted_string_table* embedding_names() = 0;
  virtual Iunsorted_string_table* switch_names() = 0;
  virtual Iunsorted_string_table* commentary_match() = 0;
  virtual Iunsorted_string_table* topic_match() = 0;
  virtual Iunsorted_string_table* internal_topics() = 0;
  virtual Iunsorted_string_table* external_topics() = 0;
  virtual Iunsorted_string_table* unqualified_bitmaps() = 0;
  virtual Iunsorted_string_table* unqualified_locations() = 0;
  virtual Iunsorted_string_table* unqualified_photos() = 0;
  virtual uint32_t index_target(const char* name) = 0;

 protected:
  ~Ttext_compiler_base() = default;
};

class Ttext_compiler final : public Ttext_compiler_base {
 public:
  // The work, converter, topic database, location lists, shared words and logger are borrowed
  // (the logger may be null). The embedded-content collector, when given, is owned; without one
  // the compiler makes the store's collector over the work.
  Ttext_compiler(Treference_work_api_base* rw, Tuint_converter_base* UintConverter,
                 Ttopic_database_base* TopicDatabase, Tvalid_location_base* map,
                 Tvalid_location_base* photo, Tvalid_location_base* timeline,
                 Ishared* SharedWords, TLogger* logger,
                 Tembedded_content_base* embedded_content = nullptr);
  Ttext_compiler(const Ttext_compiler&) = delete;
  Ttext_compiler& operator=(const Ttext_compiler&) = delete;

  TUEC add_bitmap_file_name(uint32_t index, const char* name) override;
  TUEC add_song_file_name(uint32_t index, const char* name) override;
  TUEC compile(const Tpchar_base* line, Tnumeric_array_base** encoded) override;
  uint32_t default_paragraph() override { return default_paragraph_type; }
  void encode_ADDITIONAL() override {}
  void encode_GENERAL() override {}
  void encode_PHRASE(uint32_t, uint32_t) override {}
  Tversion engine_required() override;
  void finish(uint32_t encoded_count, Tnumeric_array_base** encoded, Tsection_id section,
              uint32_t key) override;
  Tpchar_base* full_embedding() override;
  void increment_line_count() override { ++status_line_count; }
  uint32_t index_bitmap(const char* name) override;
  uint32_t index_song(const char* name) override;
  int32_t index_footnote_set(const char* name) override;
  uint32_t index_genealogy(const char* name) override;
  uint32_t index_help_topic(const char* name) override;
  uint32_t index_local_word(const char* name) override;
  uint32_t index_local_word_ex(const char* name) override;
  uint32_t index_launch(const char* name) override;
  uint32_t index_location(const char* name) override;
  uint32_t index_macro(const char* name) override;
  uint32_t index_map(const char* name) override;
  uint32_t index_object(const char*) override { return 0; }
  uint32_t index_page(const char* name) override;
  uint32_t index_paragraph_type(const char* name) override;
  uint32_t index_photo(const char* name) override;
  uint32_t index_question(const char* name) override;
  uint32_t index_reference_work(const char* name) override;
  uint32_t index_script(const char* name) override;
  uint32_t index_symbol(const char* name) override;
  uint32_t index_text_type(const char* name) override;
  uint32_t index_timeline(const char* name) override;
  Tstrtable_base* local_words() override { return tables[T_LOCAL_WORDS]; }
  Tstrtable_base* local_words_ex() override { return tables[T_LOCAL_WORDS_EX]; }
  void set_default_paragraph_type(const char* name) override {
    default_paragraph_type = index_paragraph_type(name);
  }
  void set_delimiters(char begin, char end) override {
    begin_embedding = begin;
    end_embedding = end;
  }
  void set_engine_required(const Tversion* version) override;
  void set_key(Tsection_id section, uint32_t key, char* text) override;
  void set_word_characters() override;
  void set_word_characters(Tpchar_base* characters) override;
  uint32_t embedding_type_total(int id) override;
  bool get_autotag_state() override;
  void reset_autotag_state() override;
  bool get_cell_state() override;
  void reset_cell_state() override;
  bool get_hypertext_state() override;
  void reset_hypertext_state() override;
  bool get_popuplist_state() override;
  void reset_popuplist_state() override;
  bool verify_embedded_commentaries(char** message) override;
  bool verify_embedded_topics(char** message) override;
  void get_unqualified_bitmaps(Iunsorted_string_table* out) override;
  void get_unqualified_locations(Iunsorted_string_table* out) override;
  void get_unqualified_photos(Iunsorted_string_table* out) override;
  void get_topics(Iunsorted_string_table* out, bool internal) override;
  void DestroySelf() override { delete this; }
  Iunsorted_string_table* embedding_names() override;
  Iunsorted_string_table* switch_names() override;
  Iunsorted_string_table* commentary_match() override;
  Iunsorted_string_table* topic_match() override;
  Iunsorted_string_table* internal_topics() override;
  Iunsorted_string_table* external_topics() override;
  Iunsorted_string_table* unqualified_bitmaps() override;
  Iunsorted_string_table* unqualified_locations() override;
  Iunsorted_string_table* unqualified_photos() override;
  uint32_t index_target(const char* name) override;

  virtual ~Ttext_compiler();
  TUEC add_media_file_name(uint32_t index, const char* name);
  uint32_t index_additional_text_names(const char* name);
  uint32_t index_html(const char* name);
  uint32_t index_media(const char* name);
  void get_targets(Iunsorted_string_table* out);
  void get_pages(Iunsorted_string_table* out);

  // Compiles a line given as bytes (a convenience over compile for callers without a text view).
  TUEC compile_text(std::string_view line, Tnumeric_array_base& encoded);
  TUEC last_result() const { return last_error; }
  // Writes the general-data tables kept for the current key (they are written when the key ends
  // in any case); the key stays current.
  void flush_tables() { write_general_words(); }
  // The messages given since the last call that did not stop their line (a tag left open at the
  // end of its line, a paragraph type after text, a location without its place, a page paragraph
  // that is no number); each also went to the logger.
  std::vector<std::string> take_warnings() { return std::exchange(warnings, {}); }
  // Takes (section, key) as the current key without the check of a key used twice: the compile
  // of one key whose record the new one replaces.
  void place(Tsection_id section, uint32_t key);
  bool aborted() const { return abort_process; }

  // Fills the class-wide tag and switch name tables.
  static void initialize();

 private:
  // The name tables of the work, in declaration order.
  enum Ttable : uint32_t {
    T_ADDITIONAL_TEXT_NAMES, T_BITMAP_NAMES, T_BITMAP_FILE_NAMES, T_ERROR_TEXT,
    T_FOOTNOTE_SET_NAMES, T_GENEALOGY_NAMES, T_HELP_NAMES, T_HTML_NAMES, T_LOCAL_WORDS,
    T_LOCAL_WORDS_EX, T_LAUNCH_PROGRAM_NAMES, T_LOCATIONS, T_MACRO_NAMES, T_MAP_NAMES,
    T_MARKER_NAMES, T_MEDIA_NAMES, T_PAGES, T_PARAGRAPH_TYPE_NAMES, T_PHOTO_NAMES,
    T_QUESTION_TEXT, T_REFERENCE_WORK_NAMES, T_SCRIPT_NAMES, T_SONG_NAMES, T_SYMBOL_NAMES,
    T_TEXT_TYPE_NAMES, T_TIMELINE_NAMES, T_TARGET_NAMES, T_TABLE_COUNT
  };

  // Makes the compiler's own objects and reads the work's tables (the constructor's work).
  void make_parts();
  // Ends the objects the compiler made (the collector, topics, version, word encoder and its
  // work); the destructor and a constructor that fails part-way both end them here.
  void release_parts();
  using Thandler = void (Ttext_compiler::*)();

  // The line loop.
  bool is_punctuation(size_t at) const;
  bool is_word_character(unsigned char c) const { return _is_alpha[current_set][c]; }
  bool process_leading();
  bool process_word();
  bool process_trailing();
  bool process_spaces();
  bool run_line_steps();
  void advance(size_t n = 1) { text.remove_prefix(n); }
  bool encode_word(std::string_view word);
  // Runs an encoder call and moves the codes it made into the line.
  // A word's text is given for the message of full local-word tables.
  bool through_encoder(const std::function<void(Tencoder&)>& call,
                       const std::string* word = nullptr);

  // Tokens and results.
  bool append(uint32_t range, uint32_t value);
  void fail(uint32_t code, const std::string& message);
  void log(const std::string& message);
  // A message that does not stop the line: logged, and kept for take_warnings.
  void warn(const std::string& message);
  void succeed() { last_error = {FACILITY_TEXT_COMPILER, TC_SUCCESS}; }
  bool ok() const { return last_error.Code == TC_SUCCESS; }
  uint32_t index_in(Ttable table, const char* name);
  uint32_t index_in(Ttable table, std::string_view name) {
    return index_in(table, std::string(name).c_str());
  }

  // Tags.
  TUEC process_embedding();
  static uint32_t embedding_id(const std::string& name);
  std::string whole_tag() const;
  uint32_t next_switch();
  std::vector<uint32_t> parameter_numbers() const;
  bool flip(bool& state, bool expected, uint32_t code, const char* message);
  void open_text_type(const char* name);
  // CONTROL and a PARAMETER for each number of the parameter, which must hold count numbers.
  void numbered(uint32_t control, size_t count, const char* expected);
  void language(uint32_t control, const char* text_type, int set);
  static const std::array<Thandler, ET_INVALID>& handlers();

  void process_ADDITIONAL();
  void process_GENERAL();
  void process_MARK();
  void process_REM() {}
  void process_TAB();
  void process_NEW_LINE();
  void process_NEW_ROW();
  void process_HORIZONTAL_LINE();
  void process_BEGIN_LESSON();
  void process_CHAR();
  void process_RECTANGLE();
  void process_SCALE();
  void process_PHRASE();
  void process_BEGIN_CELL();
  void process_END_CELL();
  void process_BEGIN_TABLE();
  void process_END_TABLE();
  void process_BEGIN_POPUP_LIST();
  void process_END_POPUP_LIST();
  void process_BEGIN_AUTOTAG_DISABLE();
  void process_END_AUTOTAG_DISABLE();
  void process_BEGIN_HIDDEN();
  void process_END_HIDDEN();
  void process_BEGIN_TEXT_TYPE();
  void process_END_TEXT_TYPE();
  void process_PARAGRAPH_TYPE();
  void process_ENGLISH();
  void process_GREEK();
  void process_HEBREW();
  void process_TRANSLITERATED_GREEK();
  void process_TRANSLITERATED_HEBREW();
  void process_TRANSLITERATED_SEMITIC();
  void process_TRANSLITERATED();
  void process_BIBLIOGRAPHY();

  void process_BIBLE();
  void process_BEGIN_COMMENTARY() { embedded_commentary(false); }
  void process_END_COMMENTARY() { embedded_commentary(true); }
  void embedded_commentary(bool end);
  void process_BEGIN_TOPIC() { embedded_topic(false); }
  void process_END_TOPIC() { embedded_topic(true); }
  void embedded_topic(bool end);
  void process_BEGIN_HYPERTEXT();
  void process_END_HYPERTEXT();
  void process_BEGIN_HELP_HYPERTEXT();
  void process_BEGIN_OUTLINE_HYPERTEXT();
  void process_BEGIN_TOPIC_HYPERTEXT();
  void process_TOPIC();
  void process_HELP();
  void process_OUTLINE();
  void process_BITMAP();
  void process_PHOTO();
  void process_LOCATION();
  void process_REFERENCE_WORK();
  void process_STRONGS();
  void process_DATE_RANGE();
  void process_ERROR_TEXT();
  void process_MARKER();
  void process_QUESTION();
  void process_LAUNCH();
  void process_SYMBOL();
  void process_MACRO();
  void process_SCRIPT();
  void process_SONG();
  void process_MEDIA();
  void process_LINK();
  void process_TARGET();
  void process_PAGE();
  void process_GOTO_PAGE();
  void process_FOOTNOTE();

  // References and objects.
  bool begin_hypertext(const char* message);
  bool write_verse_item(Tverse_range& range);
  void simple_object(uint32_t range, uint32_t value, bool space);
  void file_qualified(Iunsorted_string_table* unqualified, Iunsorted_string_table* own_work);
  void match(Iunsorted_string_table* table, const char* begin_text, const char* end_text,
             bool end);
  uint32_t define_topic(std::string_view name);
  uint32_t outline_xref(std::string_view path);

  // General-data word tables kept in memory for the current key.
  std::vector<uint32_t>& general_words(uint32_t item);
  void write_general_words();
  bool set_location(uint32_t item, uint32_t index, uint32_t width, const uint32_t* unset,
                    const uint32_t* entry, bool refuse_when_set);
  uint32_t date_key_index(uint32_t date_key);
  bool verify_match(Iunsorted_string_table* table, const char* header, char** message);
  void take_list(Iunsorted_string_table* list, Iunsorted_string_table* out);

  bool abort_process = false;
  char begin_embedding = '<';
  int current_set = 0;
  uint32_t default_paragraph_type = 0;
  std::string_view directive;
  Tembedded_content_base* embedded_content = nullptr;
  std::array<uint32_t, ET_INVALID> embedding_count{};
  Tnumeric_array_base* encoded_text = nullptr;
  char end_embedding = '>';
  bool hidden_mode = false;
  bool _is_alpha[7][256] = {};
  int32_t last_page = -1;
  int32_t last_page_text_type_index = -1;
  uint32_t priority = 0;
  int32_t last_language_priority = -1;
  Treference_work_api_base* rw = nullptr;
  Tsection_id section = INVALID_SECTION;
  uint32_t key = 0;
  int32_t paragraph = 0;
  bool space_pending = false;
  uint32_t status_line_count = 0;
  std::string_view switches;
  std::string_view text;
  std::string_view token;
  Ttopic_interface_base* topics = nullptr;
  Tverse_range_array_base* verse_range_array = nullptr;
  Tversion_interface_base* version = nullptr;
  std::array<Tstrtable_base*, T_TABLE_COUNT> tables{};
  // The song and media file-name lists, read when a line first adds to either (most keys add
  // none), and their lengths as read: the lists only grow, and are written back only when they
  // did.
  std::string media_file_names, song_file_names;
  size_t media_names_read = 0, song_names_read = 0;
  bool file_names_read = false;
  void read_file_names();
  TLogger* logger = nullptr;
  bool qualified_reference = false;
  std::string qualified_reference_name;
  TUEC last_error{FACILITY_TEXT_COMPILER, TC_SUCCESS};
  Tuint_converter_base* UintConverter = nullptr;
  Ttopic_database_base* TopicDatabase = nullptr;
  Tvalid_location_base* mapdef = nullptr;
  Tvalid_location_base* photodef = nullptr;
  Tvalid_location_base* timelinedef = nullptr;
  Ishared* SharedWords = nullptr;

  // The whole tag being read: its place in the line.
  const char* tag_begin = nullptr;
  const char* tag_end = nullptr;
  // Words go through an encoder over the same work, so that a word is stored as every other
  // writer of compiled text stores it.
  Tapi_text_work* word_work = nullptr;
  Tencoder* word_encoder = nullptr;
  // General-data tables of the current key, by item, and whether each changed.
  std::map<uint32_t, std::pair<std::vector<uint32_t>, bool>> general_data;
  std::string verify_message;
  std::vector<std::string> warnings;
};

VELDARO_EXPORT Ttext_compiler_base* create_textcomp(
    Treference_work_api_base* rw, Tuint_converter_base* UintConverter,
    Ttopic_database_base* TopicDatabase, Tvalid_location_base* map, Tvalid_location_base* photo,
    Tvalid_location_base* timeline, Ishared* SharedWords, TLogger* logger);
VELDARO_EXPORT void textcomp_initialize();
