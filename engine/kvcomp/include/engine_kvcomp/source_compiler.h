#pragma once
// The source compiler: turns one compiler source file (.KTX) into a new reference work. It splits
// the file into lines, runs the directive lines itself and hands every other line to the key
// compiler, which compiles keys and their text through the text compiler.
//
// Source text: lines end in a line feed (a carriage return before it is dropped). Leading blanks
// are removed; an empty line is ignored; a line that begins with the directive character ("#"
// unless SET_DELIMITERS changed it) is a directive line "#NAME: parameter", unless it begins with
// that character twice, which stands for one character at the start of a text line. Directive
// names are found in a table of 98 slots, ignoring letter case.
//
// Files named by the source (INCLUDE, SET_BITMAP, DEFINE_SONG, DEFINE_MEDIA) are taken relative
// to the folder of the source file that names them; absolute names and names that climb out with
// ".." are refused unless the compile allows them (Tsource_compile_options).
//
// The work is written beside the target under a temporary name and replaces the target only when
// the compile succeeds, so a failed compile leaves an earlier work as it was.
//
// Error pairs of the source compiler have facility 43: 1 a map scale that is not a number, 2 a
// song problem, 3 a media name defined twice; the key compiler's and the file object's pairs
// reach the compile result as they are.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/logger.h"
#include "engine_api/tapi.h"
#include "engine_kvcomp/valid_location.h"
#include "kvutil/shared.h"
#include "kvutil/strtable.h"
#include "kvutil/uec.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"
#include "platform/folder_lock.h"
#include "rwapi/reference_work_api.h"
#include "section_ids/section_ids.h"

class Tkey_compiler;
class Ttext_compiler;
class Ttopic_database_base;
class Ttopic_interface_base;
class Tdictionary_interface_base;
class Timage_interface_base;
class Toutline_interface_base;
class Treference_work;
class Treference_work_manager;

constexpr uint32_t FACILITY_SOURCE_COMPILER = 43;

// The directive ids: the slots of the directive-name table.
enum class Tdirective_id : uint32_t {
  BEGIN_BIBLE_VERSE, BIBLE, BEGIN_BOOK_COMMENTARY, BOOK_COMMENTARY, BEGIN_CHAPTER_COMMENTARY,
  CHAPTER_COMMENTARY, BEGIN_COPYRIGHT_PAGE, COPYRIGHT_PAGE, BEGIN_DICTIONARY_DEFINITION,
  DICTIONARY, BEGIN_ENGLISHMANS, BEGIN_HELP_TEXT, HELP_TEXT, HELP, BEGIN_HTML,
  BEGIN_INTERLINEAR_MAPPING, INTERLINEAR, BEGIN_MACRO, BEGIN_MAP_DEFINITION, BEGIN_MAP_LEGEND,
  BEGIN_OUTLINE_TEXT, BEGIN_PHOTO_DEFINITION, PHOTO, BEGIN_PHOTO_DESCRIPTION, BEGIN_SCRIPT,
  BEGIN_SONG, BEGIN_STRONGS_DEFINITION, STRONGS, BEGIN_TIMELINE_DEFINITION, BEGIN_TITLE_PAGE,
  TITLE_PAGE, BEGIN_TOPIC_TEXT, TOPIC_TEXT, TOPIC, BEGIN_TREASURY_DATA, TREASURY,
  BEGIN_VERSE_COMMENTARY, VERSE_COMMENTARY,
  DEFINE_ADDITIONAL, DEFINE_BOOKSHELF_ITEM, BOOKSHELF_ITEM, DEFINE_BOOK_KEY_TEXT_TYPE,
  DEFINE_FOOTNOTE, DEFINE_FOOTNOTE_SET, DEFINE_INSTALL_INFORMATION, DEFINE_MEDIA,
  DEFINE_PARAGRAPH_TYPE, PARAGRAPH_TYPE, PT, DEFINE_PATHMARKER_ITEM, PATHMARKER_ITEM,
  DEFINE_SONG, DEFINE_TEXT_TYPE, TEXT_TYPE, TT, DEFINE_TOPIC, DEFINE_CROSSREFERENCE_ITEM,
  CROSSREFERENCE_ITEM, XREF_ITEM,
  SET_ALPHA, SET_AUTHOR, AUTHOR, SET_AUTO_PARAGRAPH, AUTO_PARAGRAPH, SET_BITMAP,
  SET_BITMAP_COMPRESSION, BITMAP_COMPRESSION, SET_COPYRIGHT_NOTICE, COPYRIGHT_NOTICE,
  SET_DEFAULT_PARAGRAPH_TYPE, SET_DELIMITERS, SET_DICTIONARY_LANGUAGE, SET_FULL_NAME, FULL_NAME,
  SET_GROUP_NAME, GROUP_NAME, SET_INTERLINEAR_SOURCE, INTERLINEAR_SOURCE,
  SET_INTERLINEAR_TARGET, INTERLINEAR_TARGET, SET_LANGUAGE, SET_LOCK_ID, SET_MARKER_ACCESS,
  SET_MAP_SCALE, SET_PARSINGS, SET_SHORT_NAME, SHORT_NAME, SET_SYMBOL,
  SET_TIMELINE_ORIENTATION, SET_TREASURY_VERSION, TREASURY_VERSION, SET_VERSION, VERSION,
  SET_WORD, END, INCLUDE, MSG, REM,
  DIRECTIVE_COUNT
};
constexpr uint32_t DIRECTIVE_COUNT = uint32_t(Tdirective_id::DIRECTIVE_COUNT);
static_assert(DIRECTIVE_COUNT == 98);

// The name of each directive id as the table registers it; "*" for the five ids that are kept
// out of the table (their words are not directives).
const char* directive_name(uint32_t id);

// Asks of a compile beyond what the entry point gives.
struct Tsource_compile_options {
  // Files named by the source may be absolute or climb out of the source folder.
  bool allow_outside_paths = false;
};

class ENGINE_INTERFACE Tsource_compiler_base {
 public:
  virtual TUEC get_last_error() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tsource_compiler_base() = default;
};

class Tsource_compiler final : public Tsource_compiler_base {
 public:
  // Runs the whole compile. The work handle receives the new work while it is open.
  Tsource_compiler(const char* file_name, Tstatus_display* status, Treference_work* rw,
                   Tuint_converter_base* UintConverter, Ttopic_database_base* TopicDatabase,
                   Tvalid_location_base* mapdef, Tvalid_location_base* photodef,
                   Tvalid_location_base* timelinedef, Ishared* SharedWords,
                   Treference_work_manager* ReferenceWorkManager, const char* source_path,
                   TLogger* logger, Tsource_compile_options options = {});
  Tsource_compiler(const Tsource_compiler&) = delete;
  Tsource_compiler& operator=(const Tsource_compiler&) = delete;
  virtual ~Tsource_compiler();

  TUEC get_last_error() override { return last_error; }
  void DestroySelf() override { delete this; }

  // The file-name helpers (exposed for their tests).
  static size_t _last_delimiter(std::string_view delimiters, std::string_view text);
  static std::string ChangeFileExt(std::string_view name, std::string_view extension);
  // A flag directive's parameter: on when it is exactly "on" in any letter case.
  static bool flag_of(std::string_view parameter);
  // The names that the constructor works out: the new work and its source.
  const std::string& output_name() const { return _output_name; }
  const std::string& source_name() const { return _source_name; }

 private:
  // The line being processed and its read cursor.
  struct Tline {
    std::string text;
    size_t at = 0;
    std::string_view rest() const { return std::string_view(text).substr(at); }
  };

  // Construction steps and the loop.
  void construct(const char* file_name);
  void compile(const std::string& source_name);
  bool next_line(std::string& line);
  bool has_data() const { return source_at < source_text.size(); }
  static size_t count_lines(std::string_view text);
  void strip_indent(std::string& line) const;
  void hand_to_key_compiler();
  void report_line_error();
  void check_open_blocks();
  void finish_work(bool success);
  TUEC set_error(uint32_t code);
  void set_key(Tsection_id section, uint32_t key, const std::string& name);

  // Directive lines.
  void initialize_directives();
  void process_directive();
  std::string parameter() const { return std::string(current_line.rest()); }
  // The file named by a directive, resolved against the folder of the file being compiled;
  // empty (with the refusal reported) when the name is not allowed.
  std::string source_file(const std::string& name);
  // Whether a name may be used as it stands (allowed when options say so).
  bool path_allowed(const std::string& name);

  // Block directives.
  void process_BEGIN_BOOK_COMMENTARY();
  void process_BEGIN_CHAPTER_COMMENTARY();
  void process_BEGIN_COPYRIGHT_PAGE();
  void process_BEGIN_DICTIONARY_DEFINITION();
  void verse_walk(Tsection_id section);
  void process_BEGIN_HELP_TEXT();
  void raw_body(Tdirective_id id);
  // Maps and photos: a named item, or the current key continued in the block's own section.
  void location_block(Tsection_id section, Tvalid_location_base* list, bool map,
                      Tsection_id partner, Tsection_id other_partner, const char* missing);
  void process_BEGIN_OUTLINE_TEXT();
  void process_BEGIN_SONG();
  void process_BEGIN_STRONGS_DEFINITION();
  void process_BEGIN_TIMELINE_DEFINITION();
  void process_BEGIN_TITLE_PAGE();
  void process_BEGIN_TOPIC_TEXT();
  void process_BEGIN_VERSE_COMMENTARY();

  // Definition directives.
  void process_DEFINE_ADDITIONAL();
  void install_key(const char* type);
  void process_DEFINE_BOOK_KEY_TEXT_TYPE();
  void process_DEFINE_FOOTNOTE();
  void process_DEFINE_FOOTNOTE_SET();
  void process_DEFINE_INSTALL_INFORMATION();
  void define_file(bool song);
  void process_DEFINE_PARAGRAPH_TYPE();
  void process_DEFINE_TEXT_TYPE();
  void process_DEFINE_TOPIC();

  // Setting and control directives.
  void process_SET_ALPHA();
  void save_text(uint32_t item);
  void process_SET_BITMAP();
  void process_SET_DEFAULT_PARAGRAPH_TYPE();
  void process_SET_DELIMITERS();
  void reference_work_link(uint32_t item, uint32_t size, uint32_t word, bool keep_empty);
  void process_SET_MARKER_ACCESS();
  void process_SET_MAP_SCALE();
  void process_SET_SYMBOL();
  void process_SET_VERSION();
  void process_SET_WORD();
  void process_INCLUDE();


  // Compile checks, after the last line of every file.
  void run_checks();
  void validate_bitmap_embeddings();
  void validate_outline_embeddings();
  void validate_photo_embeddings();
  void verify_locations_exist();
  void validate_topics_referenced();
  void verify_install_info();
  void verify_targets();
  void verify_pages();
  void verify_numbered(uint32_t item, Tsection_id names, const char* opening, const char* headline);

  bool auto_paragraph = false;
  bool bitmap_compression = false;
  Tkey_compiler* compiler = nullptr;
  Ttext_compiler* textcomp = nullptr;
  Tline current_line;
  uint32_t current_verse = 0xFFFFFFFFu;  // the running verse's key; invalid at the start
  Tdictionary_interface_base* dictionary = nullptr;
  char directive_character = '#';
  Iunsorted_string_table* directive_names = nullptr;
  Iunsorted_string_table* bitmap_names = nullptr;
  Iunsorted_string_table* song_names = nullptr;
  Iunsorted_string_table* media_names = nullptr;
  Timage_interface_base* image = nullptr;
  uint32_t indent = 9999;
  uint32_t last_directive = 0xFFFFFFFFu;
  TUEC last_error{FACILITY_SOURCE_COMPILER, 0};
  uint32_t lines_to_skip = 0;
  TLogger* logger = nullptr;
  std::string major_section;
  Toutline_interface_base* outline = nullptr;
  std::vector<uint32_t> outline_nodes;
  Treference_work* rw = nullptr;
  Tstatus_display* status = nullptr;
  Ttopic_interface_base* topics = nullptr;
  std::string source_text;
  size_t source_at = 0;
  std::string source_path;
  Isorted_string_table* local_topic_names = nullptr;
  Tuint_converter_base* UintConverter = nullptr;
  Ttopic_database_base* TopicDatabase = nullptr;
  Tvalid_location_base* mapdef = nullptr;
  Tvalid_location_base* photodef = nullptr;
  Tvalid_location_base* timelinedef = nullptr;
  Ishared* SharedWords = nullptr;
  Treference_work_manager* ReferenceWorkManager = nullptr;

  Tsource_compile_options options;
  std::string _output_name;
  std::string _source_name;
  // The work is written here and renamed to the output name when the compile succeeds.
  std::string work_name;
  // The compile is a writer in the work's folder while the work under its passing name may
  // exist, so that no engine start there removes it as a killed compile's piece.
  platform::FolderWriter piece_writer;
  // The folder of each file being compiled, innermost last.
  std::vector<std::string> folders;
  // The files being compiled, innermost last, as resolved paths.
  std::vector<std::string> open_files;
  bool work_made = false;
  // The last block had no key: its lines are refused until the next key.
  bool keyless_block = false;
  // The last raw body ended at a line that is still to be processed.
  bool body_stopped = false;
  bool source_missing = false;
};

// The compile entry point: the whole compile runs before it returns; the caller reads the result
// with get_last_error and releases the compiler with DestroySelf.
VELDARO_EXPORT Tsource_compiler_base* create_sourcecompiler(
    const char* file_name, Tstatus_display* status, Treference_work* rw,
    Tuint_converter_base* UintConverter, Ttopic_database_base* TopicDatabase,
    Tvalid_location_base* mapdef, Tvalid_location_base* photodef,
    Tvalid_location_base* timelinedef, Ishared* SharedWords,
    Treference_work_manager* ReferenceWorkManager, const char* source_path, TLogger* logger);
