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
// to the folder of the source file that names them and resolved (symbolic links followed): a file
// that lands outside the folder of the main source file, or whose name is absolute or climbs out
// with "..", is refused unless the compile allows outside files (Tsource_compile_options); a name
// that cannot be resolved (a link loop) and anything but a regular file (a FIFO, a device) are
// refused always.
//
// A source line holding a NUL byte or a byte that Windows-1252 does not define (81, 8D, 8F, 90,
// 9D) is refused; so is a directive parameter with a control character (names and keys hold none;
// REM and MESSAGE excepted) and a short name that holds a path.
//
// Every message of a compile names the file and line it comes from, "FILE:LINE: text", on the
// status display and in the log: a line's own messages the line, a report after the last line of
// a file the line where each name was first met (or the file's last line). Control characters in a
// message are written as "\xNN".
//
// The compile succeeds only when no error was reported. The work is written beside the target
// under a temporary name and replaces the target only then, so a compile that reported an error
// leaves an earlier work byte for byte as it was.
//
// Error pairs of the source compiler have facility 43: 1 a map scale that is not a number, 2 a
// song problem, 3 a media name defined twice, 4 a compile that reported errors or could not make its
// work; the key compiler's and the file object's pairs reach the compile result as they are.
#include <cstdint>
#include <map>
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
class Tsource_lines;
class Treference_work;
class Treference_work_manager;

constexpr uint32_t FACILITY_SOURCE_COMPILER = 43;
// The result of a compile that reported errors or could not make its work (and so did not put a
// work in place).
constexpr uint32_t SC_ERRORS_REPORTED = 4;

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
  // Files named by the source may be absolute or lie outside the source folder.
  bool allow_outside_paths = false;
  // The name the work takes when the compile succeeds, in place of the one derived from the
  // source's name (a caller that stages its works).
  std::string output_name;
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

  // The logger the key compiler and the directives write to: the caller's, each message with the
  // place of the line being compiled in front.
  class Tplace_logger final : public TLogger {
   public:
    explicit Tplace_logger(Tsource_compiler& owner) : owner(owner) {}
    void Log_Message(const char* text, uint32_t severity, bool* abort) override;
    void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override;
    void Unnest_Message(uint32_t severity, bool* abort) override;
    bool Check_Terminate() override;

   private:
    std::string place() const;
    Tsource_compiler& owner;
  };

  // A file being compiled: its name as messages give it, and the number of its current line.
  struct Tfile_place {
    std::string name;
    uint32_t line = 0;
  };

  // Where each entry of a list that the checks after a file read was first met, so that a finding
  // names its line; entries met before the compile have no place.
  struct Tmet {
    std::vector<std::string> places;
    void note(uint32_t count, const std::string& place);
    std::string place(uint32_t index, const std::string& otherwise) const;
  };

  // Construction steps and the loop.
  void construct(const char* file_name);
  // Compiles the file at path; name is how messages name it.
  void compile(const std::string& name, const std::string& path);
  bool next_line(std::string& line);
  bool has_data() const;
  void strip_indent(std::string& line) const;
  void hand_to_key_compiler();
  void report_line_error();
  void check_open_blocks();
  // Refuses a line holding a byte no source line may hold (a NUL, a byte Windows-1252 does not
  // define); false when it was refused.
  bool line_bytes_allowed(std::string_view line);
  // The messages of the text compiler that did not stop the line, as warnings.
  void report_line_warnings();
  // Notes where the names and open blocks that the checks after a file read were met: at place
  // for what is new since the last note.
  void note_places(const std::string& place);

  // Reports, each with the place of the line being compiled ("FILE:LINE: ") or the place given;
  // an error is counted and fails the compile.
  std::string here() const;
  std::string placed(const std::string& text, const std::string& place) const;
  void report_error(const std::string& text) { report_error_at(here(), text); }
  void report_error_at(const std::string& place, const std::string& text);
  void report_warning(const std::string& text) { report_warning_at(here(), text); }
  void report_warning_at(const std::string& place, const std::string& text);
  void report_message(const std::string& text);
  void finish_work(bool success);
  TUEC set_error(uint32_t code);
  void set_key(Tsection_id section, uint32_t key, const std::string& name);

  // Directive lines.
  void initialize_directives();
  void process_directive();
  std::string parameter() const { return std::string(current_line.rest()); }
  // The file named by a directive: the name taken against the folder of the file being compiled
  // (shown) and the resolved path to read (path). False, with the refusal reported, when the name
  // may not be used; a file that does not exist gives an empty path without a report.
  struct Tnamed_file {
    std::string shown;
    std::string path;
  };
  bool source_file(const std::string& name, Tnamed_file& file);
  bool source_file_in(const std::string& folder, const std::string& name, Tnamed_file& file);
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
  void process_SET_SHORT_NAME();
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
  // One line of a check's report: line feed, the place where the name was met, ": " and the text.
  std::string finding(const Tmet& met, uint32_t index, const std::string& text) const;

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
  // The lines of the file being compiled (an included file's while it is compiled).
  Tsource_lines* source = nullptr;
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
  Tplace_logger place_logger{*this};
  std::string _output_name;
  std::string _source_name;
  // The work is written here and renamed to the output name when the compile succeeds.
  std::string work_name;
  // The files being compiled, innermost last.
  std::vector<Tfile_place> places;
  // The compile is a writer in the work's folder while the work under its passing name may
  // exist, so that no engine start there removes it as a killed compile's piece.
  platform::FolderWriter piece_writer;
  // The files being compiled, innermost last, as resolved paths.
  std::vector<std::string> open_files;
  // The most files open at once: the main file and the files it includes, one in another.
  static constexpr size_t MAXIMUM_INCLUDE_DEPTH = 32;
  // The folder of the main source file, resolved: the files the source names must lie in it.
  std::string source_root;
  // Errors reported so far; a compile that reported one fails.
  uint32_t errors_reported = 0;
  Tmet met_bitmaps, met_photos, met_locations, met_internal_topics, met_external_topics;
  Tmet met_targets, met_pages, met_outlines;
  // The work's tables of target names, page names and outline paths.
  Tstrtable_base* target_names = nullptr;
  Tstrtable_base* page_names = nullptr;
  Tstrtable_base* outline_paths = nullptr;
  // Where each of the blocks that may be left open (hypertext, cell, autotag, popup list) was
  // opened; empty while it is closed.
  std::string opened_at[4];
  // Where each entry of the tables that pair the BEGIN and END tags of embedded commentaries and
  // topics was met, while the tables hold entries.
  std::map<std::string, std::string> match_places;
  void note_match_places(Iunsorted_string_table* table, const std::string& place);
  // A report of unmatched tags with each entry's place.
  std::string placed_matches(const char* message);
  bool work_made = false;
  // The work took the output name.
  bool compiled = false;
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
