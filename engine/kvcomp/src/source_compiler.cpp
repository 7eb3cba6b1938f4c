// The source compiler: file naming, the creation of the work, the line loop and the dispatch of
// directive lines. The directives themselves are in source_blocks.cpp, source_definitions.cpp
// and source_settings.cpp; the checks after each file in source_checks.cpp.
#include "engine_kvcomp/source_compiler.h"
#include "source_lines.h"
#include "source_words.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/sections.h"
#include "engine_store/dictionary_interface.h"
#include "engine_store/image_interface.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/version_interface.h"
#include "kvtopic/topics.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

using source_words::trim;
using source_words::upper;

namespace {

// The operating system's code reported for an empty source, which cannot be compiled.
constexpr uint32_t ERR_EMPTY_SOURCE = 1006;

// The name with its parts spelled as the disk spells them (names are found without regard to
// case, and the messages must name the file that was read): each part, from the last, that
// matches the resolved path's part at the same place from the end.
std::string as_on_disk(const std::string& name) {
  const std::string native = platform::resolve_path(name);
  if (!platform::file_exists(native)) return name;
  std::string result = name;
  size_t end = result.size();
  size_t native_end = native.size();
  while (end > 0 && native_end > 0) {
    const size_t cut = result.find_last_of("\\/:", end - 1);
    const size_t start = cut == std::string::npos ? 0 : cut + 1;
    const size_t native_cut = native.find_last_of('/', native_end - 1);
    const size_t native_start = native_cut == std::string::npos ? 0 : native_cut + 1;
    const std::string part = result.substr(start, end - start);
    const std::string disk = native.substr(native_start, native_end - native_start);
    if (part.empty() || part == "." || part == ".." || upper(part) != upper(disk)) break;
    result.replace(start, end - start, disk);
    if (cut == std::string::npos || native_cut == std::string::npos) break;
    end = cut;
    native_end = native_cut;
  }
  return result;
}

// The registered name of each id; "*" keeps an id out of the table.
constexpr const char* kDirectiveNames[DIRECTIVE_COUNT] = {
    "*", "BIBLE", "BEGIN_BOOK_COMMENTARY", "BOOK_COMMENTARY", "BEGIN_CHAPTER_COMMENTARY",
    "CHAPTER_COMMENTARY", "BEGIN_COPYRIGHT_PAGE", "COPYRIGHT_PAGE",
    "BEGIN_DICTIONARY_DEFINITION", "DICTIONARY", "BEGIN_ENGLISHMANS", "BEGIN_HELP_TEXT",
    "HELP_TEXT", "HELP", "BEGIN_HTML", "BEGIN_INTERLINEAR_MAPPING", "INTERLINEAR",
    "BEGIN_MACRO", "BEGIN_MAP_DEFINITION", "BEGIN_MAP_LEGEND", "BEGIN_OUTLINE_TEXT",
    "BEGIN_PHOTO_DEFINITION", "PHOTO", "BEGIN_PHOTO_DESCRIPTION", "BEGIN_SCRIPT", "BEGIN_SONG",
    "BEGIN_STRONGS_DEFINITION", "STRONGS", "BEGIN_TIMELINE_DEFINITION", "BEGIN_TITLE_PAGE",
    "TITLE_PAGE", "BEGIN_TOPIC_TEXT", "TOPIC_TEXT", "TOPIC", "BEGIN_TREASURY_DATA", "TREASURY",
    "BEGIN_VERSE_COMMENTARY", "VERSE_COMMENTARY",
    "DEFINE_ADDITIONAL", "DEFINE_BOOKSHELF_ITEM", "*", "DEFINE_BOOK_KEY_TEXT_TYPE",
    "DEFINE_FOOTNOTE", "DEFINE_FOOTNOTE_SET", "DEFINE_INSTALL_INFORMATION", "DEFINE_MEDIA",
    "DEFINE_PARAGRAPH_TYPE", "PARAGRAPH_TYPE", "PT", "DEFINE_PATHMARKER_ITEM", "*",
    "DEFINE_SONG", "DEFINE_TEXT_TYPE", "TEXT_TYPE", "TT", "DEFINE_TOPIC",
    "DEFINE_CROSSREFERENCE_ITEM", "*", "*",
    "SET_ALPHA", "SET_AUTHOR", "AUTHOR", "SET_AUTO_PARAGRAPH", "AUTO_PARAGRAPH", "SET_BITMAP",
    "SET_BITMAP_COMPRESSION", "BITMAP_COMPRESSION", "SET_COPYRIGHT_NOTICE", "COPYRIGHT_NOTICE",
    "SET_DEFAULT_PARAGRAPH_TYPE", "SET_DELIMITERS", "SET_DICTIONARY_LANGUAGE", "SET_FULL_NAME",
    "FULL_NAME", "SET_GROUP_NAME", "GROUP_NAME", "SET_INTERLINEAR_SOURCE", "INTERLINEAR_SOURCE",
    "SET_INTERLINEAR_TARGET", "INTERLINEAR_TARGET", "SET_LANGUAGE", "SET_LOCK_ID",
    "SET_MARKER_ACCESS", "SET_MAP_SCALE", "SET_PARSINGS", "SET_SHORT_NAME", "SHORT_NAME",
    "SET_SYMBOL", "SET_TIMELINE_ORIENTATION", "SET_TREASURY_VERSION", "TREASURY_VERSION",
    "SET_VERSION", "VERSION", "SET_WORD", "END", "INCLUDE", "MESSAGE", "REM"};

// The path with every symbolic link resolved; "" with errno set when it cannot be resolved.
std::string real_path(const std::string& path) {
  char* real = ::realpath(platform::resolve_path(path.empty() ? "." : path).c_str(), nullptr);
  if (!real) return {};
  std::string resolved = real;
  std::free(real);
  return resolved;
}

bool inside_folder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder == "/") return true;
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The bytes that code page 1252 leaves unassigned.
bool undefined_in_1252(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

std::string hex_byte(unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string{digits[c >> 4], digits[c & 15]};
}

// Message text as a terminal or a window may show it: control characters but the line feeds that
// separate a report's lines are written "\xNN".
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\n') || c == 0x7F)
      out += "\\x" + hex_byte(c);
    else
      out += ch;
  }
  return out;
}

}  // namespace

const char* directive_name(uint32_t id) { return id < DIRECTIVE_COUNT ? kDirectiveNames[id] : "*"; }

size_t Tsource_compiler::_last_delimiter(std::string_view delimiters, std::string_view text) {
  const size_t at = text.find_last_of(delimiters);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string Tsource_compiler::ChangeFileExt(std::string_view name, std::string_view extension) {
  return platform::change_file_ext(name, extension);
}

Tsource_compiler::Tsource_compiler(const char* file_name, Tstatus_display* status_,
                                   Treference_work* rw_, Tuint_converter_base* converter,
                                   Ttopic_database_base* topic_database,
                                   Tvalid_location_base* map, Tvalid_location_base* photo,
                                   Tvalid_location_base* timeline, Ishared* shared_words,
                                   Treference_work_manager* manager, const char* source_path_,
                                   TLogger* logger_, Tsource_compile_options options_)
    : logger(logger_), rw(rw_), status(status_), source_path(source_path_ ? source_path_ : ""),
      UintConverter(converter), TopicDatabase(topic_database), mapdef(map), photodef(photo),
      timelinedef(timeline), SharedWords(shared_words), ReferenceWorkManager(manager),
      options(options_) {
  local_topic_names = _create_sorttbl(false, true);
  construct(file_name ? file_name : "");
  // A compile that ended before its work was made failed too: its caller must not take it for
  // one that succeeded.
  if (!compiled && last_error.Code == 0) last_error = TUEC{FACILITY_SOURCE_COMPILER, SC_ERRORS_REPORTED};
}

void Tsource_compiler::construct(const char* file_name) {
  const std::string given = file_name;
  const std::string extension = ReferenceWorkManager->default_db_extension();
  if (!extension.empty()) {
    _output_name = given + "." + extension + "L";
    _source_name = as_on_disk(given + ".KTX");
    if (!platform::file_exists(_source_name)) {
      status->message((" while opening " + _source_name).c_str(), 0);
      return;
    }
  } else {
    _output_name = ChangeFileExt(given, ".KDR");
    _source_name = as_on_disk(ChangeFileExt(given, ".KTX"));
  }
  if (!options.output_name.empty()) _output_name = options.output_name;
  const uint64_t size_hint = extension.empty() ? 0 : platform::file_size(_source_name);
  ReferenceWorkManager->api_close_all_reference_works();

  // The work is made under a temporary name beside the target, and any leftover of an earlier
  // compile that stopped half way is removed first.
  work_name = platform::change_file_ext(_output_name, "~new" + std::string(platform::file_ext(_output_name)));
  piece_writer.enter(platform::folder_of(platform::full_path(platform::resolve_path(work_name))));
  if (platform::file_exists(work_name) && !platform::delete_file(work_name)) {
    report_error("Unable to delete: " + work_name);
    return;
  }
  std::string reason;
  if (extension.empty() &&
      !ReferenceWorkManager->create_kavrel_rw(KVDB_LIBRARY, work_name, reason, 0)) {
    report_error("Unable to create: " + _output_name);
    return;
  }
  ReferenceWorkManager->install(work_name.c_str(), rw, true, "", "",
                                int32_t(std::min<uint64_t>(size_hint, 0x7FFFFFFF)));
  if (ReferenceWorkManager->count() != 1) {
    report_error("Unable to create: " + _output_name);
    platform::delete_file(work_name);
    return;
  }
  work_made = true;
  status->message(("Starting creation of: " + _output_name).c_str(), 0);

  try {
    compiler = new Tkey_compiler(rw, UintConverter, TopicDatabase, mapdef, photodef, timelinedef,
                                 SharedWords, logger ? &place_logger : nullptr);
  } catch (...) {
    report_error("Unable to create: " + _output_name);
    finish_work(false);
    return;
  }
  dictionary = _create_dictint(rw);
  image = new Timage_interface(rw);
  outline = _create_outlint(rw);
  topics = _create_topicint(rw, UintConverter, TopicDatabase);
  directive_names = _create_unsrttbl(false, true);
  bitmap_names = _create_unsrttbl(false, true);
  song_names = _create_unsrttbl(false, true);
  media_names = _create_unsrttbl(false, true);
  initialize_directives();
  textcomp = new Ttext_compiler(rw, UintConverter, TopicDatabase, mapdef, photodef, timelinedef,
                                SharedWords, nullptr);
  target_names = rw->api_string_table_strtable(SECTION_TARGET_NAMES);
  page_names = rw->api_string_table_strtable(SECTION_PAGES);
  outline_paths = rw->api_string_table_strtable(SECTION_OUTLINE_XREFS);
  // What the lists hold already was met before this compile, at no place of its sources.
  note_places("");

  // A fault that the work or a compiler raises ends the compile as a failed one: reported, the
  // target left as it was.
  bool raised = false;
  try {
    compile(_source_name, _source_name);
  } catch (const Tdll_exception&) {
    raised = true;
    report_error(std::string("Unable to compile: ") + Tdll_exception::error_message());
  } catch (const std::exception& e) {
    raised = true;
    report_error(std::string("Unable to compile: ") + e.what());
  }
  // Success is a compile that reported no error: a line that failed has its error reported and
  // its code cleared, so the result alone does not tell.
  const bool success = !raised && last_error.Code == 0 && !source_missing && errors_reported == 0;
  if (!success) {
    if (last_error.Code == 0) last_error = TUEC{FACILITY_SOURCE_COMPILER, SC_ERRORS_REPORTED};
    status->error(("Unable to compile: " + _output_name).c_str());
  } else {
    outline->update_xrefs();
  }
  finish_work(success);
}

// Writes what the compilers still hold, closes the work and puts it in place of the target when
// the compile succeeded; otherwise removes it, so that the target stays as it was.
void Tsource_compiler::finish_work(bool success) {
  try {
    if (compiler) compiler->DestroySelf();
  } catch (...) {
    // The last key could not be written: the work is incomplete.
    success = false;
    status->error(("Unable to compile: " + _output_name).c_str());
  }
  compiler = nullptr;
  if (textcomp) textcomp->DestroySelf();
  textcomp = nullptr;
  // The interfaces over the work go before it closes; the outline writes its cross references.
  if (topics) topics->DestroySelf();
  topics = nullptr;
  if (dictionary) dictionary->DestroySelf();
  dictionary = nullptr;
  if (image) image->DestroySelf();
  image = nullptr;
  if (outline) outline->DestroySelf();
  outline = nullptr;
  try {
    rw->api_flush_string_tables();
  } catch (...) {
    success = false;
  }
  ReferenceWorkManager->close_all_reference_works();
  if (success && !platform::replace_file(work_name, _output_name)) {
    status->error(("Unable to create: " + _output_name).c_str());
    success = false;
  }
  if (!success) {
    platform::delete_file(work_name);
    piece_writer.leave();
    if (last_error.Code == 0) last_error = TUEC{FACILITY_SOURCE_COMPILER, 0xFFFFFFFFu};
    return;
  }
  compiled = true;
  piece_writer.leave();
  status->message(("Finished creation of: " + _output_name).c_str(), 0);
}

Tsource_compiler::~Tsource_compiler() {
  for (Iunsorted_string_table* table : {directive_names, bitmap_names, song_names, media_names})
    if (table) table->DestroySelf();
  if (local_topic_names) local_topic_names->DestroySelf();
  if (topics) topics->DestroySelf();
  if (dictionary) dictionary->DestroySelf();
  if (image) image->DestroySelf();
  if (outline) outline->DestroySelf();
  if (textcomp) textcomp->DestroySelf();
  if (compiler) compiler->DestroySelf();
  if (work_made) ReferenceWorkManager->close_all_reference_works();
  status->reset();
}

TUEC Tsource_compiler::set_error(uint32_t code) {
  last_error = TUEC{FACILITY_SOURCE_COMPILER, code};
  return last_error;
}

void Tsource_compiler::initialize_directives() {
  for (uint32_t i = 0; i < DIRECTIVE_COUNT; ++i) directive_names->add("*");
  for (uint32_t i = 0; i < DIRECTIVE_COUNT; ++i)
    if (std::string_view(kDirectiveNames[i]) != "*") directive_names->replace(i, kDirectiveNames[i]);
}

bool Tsource_compiler::has_data() const { return source && source->has_data(); }

bool Tsource_compiler::next_line(std::string& line) {
  if (!has_data()) return false;
  if (!places.empty()) ++places.back().line;
  return source->next(line);
}

void Tsource_compiler::strip_indent(std::string& line) const {
  size_t n = 0;
  while (n < line.size() && n < indent && line[n] == ' ') ++n;
  line.erase(0, n);
}

void Tsource_compiler::compile(const std::string& name, const std::string& path) {
  last_error.Code = 0;
  if (!platform::file_exists(path)) {
    report_error(name + " not found.");
    if (places.empty()) source_missing = true;
    return;
  }
  // The files the sources name must lie in the folder of the main source file.
  if (places.empty()) source_root = real_path(platform::folder_of(path));
  const std::string kept_major = major_section;
  if (!major_section.empty()) major_section += " - ";
  major_section += name;
  status->set_major_section(major_section.c_str());

  // The source is opened as a plain file, never through the static-works file space: inside the
  // program the installed works take all of it, and a source is no work.
  platform::File file;
  uint32_t code = 0;
  uint64_t size = 0;
  if (!file.open(path, platform::ACCESS_READ, platform::SHARE_READ, platform::OPEN_EXISTING, &code)) {
    if (code == 0) code = platform::ERR_FILE_NOT_FOUND;
  } else if ((size = file.size(&code)) == UINT64_MAX) {
    if (code == 0) code = platform::ERR_READ_FAULT;
  } else if (size == 0) {
    code = ERR_EMPTY_SOURCE;
  }
  if (code != 0) {
    last_error = TUEC{FACILITY_OS, code};
    // An INCLUDE's file at the including line; the main file (an empty one cannot be opened) at
    // its own name.
    report_error_at(places.empty() ? name : here(), "Facility: " + std::to_string(last_error.Facility) +
                                                        " and Code: " + std::to_string(last_error.Code) +
                                                        " opening file: " + name);
    return;
  }
  const Tversion base(4, 0, 0);
  compiler->set_engine_required(&base);

  // This file's lines, read as the compile goes (the file is never held whole); the including
  // file's come back afterwards.
  Tsource_lines lines(file, size);
  Tsource_lines* const outer = source;
  source = &lines;
  places.push_back(Tfile_place{name, 0});
  open_files.push_back(real_path(path));
  last_directive = 0xFFFFFFFFu;
  status->set_total(uint32_t(lines.count()));

  bool reread = false;
  while (has_data()) {
    if (status->abort_requested()) lines_to_skip = 0xFFFFFFFFu;
    if (reread) {
      reread = false;
    } else {
      status->increment(1);
      compiler->increment_line_count();
      next_line(current_line.text);
      current_line.at = 0;
    }
    if (lines_to_skip != 0) {
      --lines_to_skip;
      continue;
    }
    if (!line_bytes_allowed(current_line.text)) continue;
    strip_indent(current_line.text);
    current_line.at = 0;
    if (current_line.text.empty()) continue;
    if (current_line.text[0] == directive_character) {
      if (current_line.text.size() >= 2 && current_line.text[1] == directive_character) {
        current_line.text.erase(0, 1);
        hand_to_key_compiler();
      } else {
        process_directive();
      }
      // A raw body (HTML, macro, script) ends at a directive line that the body read but did
      // not use: that line is processed in the next pass.
      reread = body_stopped;
      body_stopped = false;
    } else {
      hand_to_key_compiler();
    }
    report_line_warnings();
    note_places(here());
    if (last_error.Code != 0) report_line_error();
  }
  source = outer;

  // The key's tables that the text compiler keeps until the key ends are written first: the
  // checks read them from the work.
  compiler->flush_tables();
  check_open_blocks();
  run_checks();
  status->reset();
  status->set_major_section(major_section.c_str());
  major_section = kept_major;
  const Tversion required = compiler->engine_required();
  if (required > base) {
    Tversion_interface_base* version = _create_versionint(rw);
    report_message(std::string("NOTE: This reference work contains features that require version ") +
                   version->as_string(required) + " or higher of Veldaro");
    version->DestroySelf();
  }
  places.pop_back();
  open_files.pop_back();
  rw->api_flush_string_tables();
}

void Tsource_compiler::hand_to_key_compiler() {
  if (keyless_block) {
    last_error = TUEC{FACILITY_KEY_COMPILER, KC_INVALID_KEY};
    return;
  }
  *compiler += current_line.text.c_str();
  last_error = compiler->get_last_error();
}

void Tsource_compiler::report_line_error() {
  report_error("Facility: " + std::to_string(last_error.Facility) + " and Code: " +
               std::to_string(last_error.Code) + " on line: " + std::string(current_line.rest()));
  last_error.Code = 0;
}

void Tsource_compiler::report_line_warnings() {
  for (const std::string& warning : compiler->take_warnings()) report_warning(warning);
}

bool Tsource_compiler::line_bytes_allowed(std::string_view line) {
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) {
      report_error("The line holds a NUL byte");
      return false;
    }
    if (undefined_in_1252(c)) {
      report_error("The line holds the byte \\x" + hex_byte(c) + ", which Windows-1252 does not define");
      return false;
    }
  }
  return true;
}

void Tsource_compiler::Tmet::note(uint32_t count, const std::string& place) {
  if (places.size() > count) places.resize(count);
  while (places.size() < count) places.push_back(place);
}

std::string Tsource_compiler::Tmet::place(uint32_t index, const std::string& otherwise) const {
  return index < places.size() && !places[index].empty() ? places[index] : otherwise;
}

void Tsource_compiler::note_places(const std::string& place) {
  met_bitmaps.note(textcomp->unqualified_bitmaps()->count(), place);
  met_photos.note(textcomp->unqualified_photos()->count(), place);
  met_locations.note(textcomp->unqualified_locations()->count(), place);
  met_internal_topics.note(textcomp->internal_topics()->count(), place);
  met_external_topics.note(textcomp->external_topics()->count(), place);
  if (target_names) met_targets.note(target_names->count(), place);
  if (page_names) met_pages.note(page_names->count(), place);
  if (outline_paths) met_outlines.note(outline_paths->count(), place);
  const bool open[4] = {textcomp->get_hypertext_state(), textcomp->get_cell_state(),
                        textcomp->get_autotag_state(), textcomp->get_popuplist_state()};
  for (int i = 0; i < 4; ++i) {
    if (!open[i]) opened_at[i].clear();
    else if (opened_at[i].empty()) opened_at[i] = place;
  }
  Iunsorted_string_table* commentaries = textcomp->commentary_match();
  Iunsorted_string_table* topic_tags = textcomp->topic_match();
  if (commentaries->count() == 0 && topic_tags->count() == 0) {
    match_places.clear();
  } else {
    note_match_places(commentaries, place);
    note_match_places(topic_tags, place);
  }
}

void Tsource_compiler::note_match_places(Iunsorted_string_table* table, const std::string& place) {
  for (uint32_t i = 0; i < table->count(); ++i) match_places.emplace((*table)[i], place);
}

std::string Tsource_compiler::placed_matches(const char* message) {
  // The headline, then one line "<ENTRY>" per tag left unmatched.
  std::string text;
  std::string_view rest(message);
  size_t end = rest.find('\n');
  text = std::string(rest.substr(0, end));
  while (end != std::string_view::npos) {
    rest.remove_prefix(end + 1);
    end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    const std::string entry = line.size() >= 2 ? line.substr(1, line.size() - 2) : line;
    const auto found = match_places.find(entry);
    text += "\n" + (found != match_places.end() && !found->second.empty() ? found->second : here()) + ": " + line;
  }
  return text;
}

std::string Tsource_compiler::here() const {
  if (places.empty()) return {};
  const Tfile_place& file = places.back();
  return file.line == 0 ? file.name : file.name + ":" + std::to_string(file.line);
}

std::string Tsource_compiler::placed(const std::string& text, const std::string& place) const {
  return printable(place.empty() ? text : place + ": " + text);
}

void Tsource_compiler::report_error_at(const std::string& place, const std::string& text) {
  ++errors_reported;
  status->error(placed(text, place).c_str());
}

void Tsource_compiler::report_warning_at(const std::string& place, const std::string& text) {
  status->warning(placed(text, place).c_str());
}

void Tsource_compiler::report_message(const std::string& text) {
  status->message(placed(text, here()).c_str(), 0);
}

std::string Tsource_compiler::Tplace_logger::place() const {
  // After the last line (the work's last keys are written then) a message names the main source.
  const std::string here = owner.here();
  return here.empty() ? owner._source_name : here;
}

void Tsource_compiler::Tplace_logger::Log_Message(const char* text, uint32_t severity, bool* abort) {
  if (owner.logger) owner.logger->Log_Message(owner.placed(text ? text : "", place()).c_str(), severity, abort);
}

void Tsource_compiler::Tplace_logger::Log_Nested_Message(const char* text, uint32_t severity, bool* abort) {
  if (owner.logger) owner.logger->Log_Nested_Message(owner.placed(text ? text : "", place()).c_str(), severity, abort);
}

void Tsource_compiler::Tplace_logger::Unnest_Message(uint32_t severity, bool* abort) {
  if (owner.logger) owner.logger->Unnest_Message(severity, abort);
}

bool Tsource_compiler::Tplace_logger::Check_Terminate() {
  return owner.logger ? owner.logger->Check_Terminate() : false;
}

void Tsource_compiler::check_open_blocks() {
  const char* texts[4] = {"BEGIN_HYPERTEXT encountered without a END_HYPERTEXT",
                          "BEGIN_CELL encountered without a END_CELL",
                          "BEGIN_AUTOTAG_DISABLE encountered without a END_AUTOTAG_DISABLE",
                          "BEGIN_POPUP_LIST encountered without a END_POPUP_LIST"};
  const bool open[4] = {textcomp->get_hypertext_state(), textcomp->get_cell_state(),
                        textcomp->get_autotag_state(), textcomp->get_popuplist_state()};
  for (int i = 0; i < 4; ++i) {
    if (!open[i]) continue;
    // Reported at the line that opened the block.
    report_error_at(opened_at[i].empty() ? here() : opened_at[i], texts[i]);
    opened_at[i].clear();
  }
  textcomp->reset_hypertext_state();
  textcomp->reset_cell_state();
  textcomp->reset_autotag_state();
  textcomp->reset_popuplist_state();
  char* message = nullptr;
  if (!textcomp->verify_embedded_commentaries(&message) && message) report_error(placed_matches(message));
  message = nullptr;
  if (!textcomp->verify_embedded_topics(&message) && message) report_error(placed_matches(message));
  match_places.clear();
}

void Tsource_compiler::process_directive() {
  // The name runs from after the directive character to the first ":"; the rest is the
  // parameter, both without blanks at their ends.
  std::string& text = current_line.text;
  const size_t colon = text.find(':', 1);
  const std::string name = trim(std::string_view(text).substr(1, colon == std::string::npos ? std::string::npos : colon - 1));
  text = colon == std::string::npos ? std::string() : trim(std::string_view(text).substr(colon + 1));
  current_line.at = 0;

  const uint32_t id = directive_names->index(name.c_str());
  if (id != last_directive) {
    last_directive = id;
    if (id < directive_names->count()) status->set_minor_section((*directive_names)[id]);
  }
  using enum Tdirective_id;
  // Names and keys hold no control character (a TAB, an escape sequence): they are shown in lists
  // and windows and written to terminals. A comment and a message may hold what any line may.
  if (Tdirective_id(id) != REM && Tdirective_id(id) != MSG &&
      std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    report_error("Refused a control character in the parameter of " + name + ": " + text);
    return;
  }
  switch (Tdirective_id(id)) {
    case BEGIN_BOOK_COMMENTARY: case BOOK_COMMENTARY: process_BEGIN_BOOK_COMMENTARY(); break;
    case BEGIN_CHAPTER_COMMENTARY: case CHAPTER_COMMENTARY: process_BEGIN_CHAPTER_COMMENTARY(); break;
    case BEGIN_COPYRIGHT_PAGE: case COPYRIGHT_PAGE: process_BEGIN_COPYRIGHT_PAGE(); break;
    case BEGIN_DICTIONARY_DEFINITION: case DICTIONARY: process_BEGIN_DICTIONARY_DEFINITION(); break;
    case BEGIN_ENGLISHMANS: verse_walk(SECTION_ENGLISHMANS); break;
    case BEGIN_HELP_TEXT: case HELP_TEXT: case HELP: process_BEGIN_HELP_TEXT(); break;
    case BEGIN_HTML: case BEGIN_MACRO: case BEGIN_SCRIPT: raw_body(Tdirective_id(id)); break;
    case BEGIN_INTERLINEAR_MAPPING: case INTERLINEAR: verse_walk(SECTION_INTERLINEAR); break;
    case BEGIN_MAP_DEFINITION:
      location_block(SECTION_MAP_DATA, mapdef, true, SECTION_MAP_TEXT, SECTION_MAP_TEXT,
                     "No map specified for the map definition.");
      break;
    case BEGIN_MAP_LEGEND:
      location_block(SECTION_MAP_TEXT, nullptr, true, SECTION_MAP_DATA, SECTION_MAP_SCALE,
                     "No map specified for the map legend.");
      break;
    case BEGIN_OUTLINE_TEXT: process_BEGIN_OUTLINE_TEXT(); break;
    case BEGIN_PHOTO_DEFINITION: case PHOTO:
      location_block(SECTION_PHOTO_DATA, photodef, false, SECTION_PHOTO_TEXT, SECTION_PHOTO_TEXT,
                     "No photo specified for photo definition.");
      break;
    case BEGIN_PHOTO_DESCRIPTION:
      location_block(SECTION_PHOTO_TEXT, nullptr, false, SECTION_PHOTO_DATA, SECTION_PHOTO_DATA,
                     "No photo specified for photo description.");
      break;
    case BEGIN_SONG: process_BEGIN_SONG(); break;
    case BEGIN_STRONGS_DEFINITION: case STRONGS: process_BEGIN_STRONGS_DEFINITION(); break;
    case BEGIN_TIMELINE_DEFINITION: process_BEGIN_TIMELINE_DEFINITION(); break;
    case BEGIN_TITLE_PAGE: case TITLE_PAGE: process_BEGIN_TITLE_PAGE(); break;
    case BEGIN_TOPIC_TEXT: case TOPIC_TEXT: case TOPIC: process_BEGIN_TOPIC_TEXT(); break;
    case BEGIN_TREASURY_DATA: case TREASURY: verse_walk(SECTION_TREASURY); break;
    case BEGIN_VERSE_COMMENTARY: case VERSE_COMMENTARY: process_BEGIN_VERSE_COMMENTARY(); break;

    case DEFINE_ADDITIONAL: process_DEFINE_ADDITIONAL(); break;
    case DEFINE_BOOKSHELF_ITEM: case BOOKSHELF_ITEM: install_key("SRT_OPEN"); break;
    case DEFINE_BOOK_KEY_TEXT_TYPE: process_DEFINE_BOOK_KEY_TEXT_TYPE(); break;
    case DEFINE_FOOTNOTE: process_DEFINE_FOOTNOTE(); break;
    case DEFINE_FOOTNOTE_SET: process_DEFINE_FOOTNOTE_SET(); break;
    case DEFINE_INSTALL_INFORMATION: process_DEFINE_INSTALL_INFORMATION(); break;
    case DEFINE_MEDIA: define_file(false); break;
    case DEFINE_PARAGRAPH_TYPE: case PARAGRAPH_TYPE: case PT: process_DEFINE_PARAGRAPH_TYPE(); break;
    case DEFINE_PATHMARKER_ITEM: case PATHMARKER_ITEM: install_key("SRT_PATHMARKER"); break;
    case DEFINE_SONG: define_file(true); break;
    case DEFINE_TEXT_TYPE: case TEXT_TYPE: case TT: process_DEFINE_TEXT_TYPE(); break;
    case DEFINE_TOPIC: process_DEFINE_TOPIC(); break;
    case DEFINE_CROSSREFERENCE_ITEM: case CROSSREFERENCE_ITEM: case XREF_ITEM:
      install_key("SRT_XREFERENCE");
      break;

    case SET_ALPHA: process_SET_ALPHA(); break;
    case SET_AUTHOR: case AUTHOR: save_text(0); break;
    case SET_AUTO_PARAGRAPH: case AUTO_PARAGRAPH: auto_paragraph = flag_of(current_line.rest()); break;
    case SET_BITMAP: process_SET_BITMAP(); break;
    case SET_BITMAP_COMPRESSION: case BITMAP_COMPRESSION:
      bitmap_compression = flag_of(current_line.rest());
      break;
    case SET_COPYRIGHT_NOTICE: case COPYRIGHT_NOTICE: save_text(2); break;
    case SET_DEFAULT_PARAGRAPH_TYPE: process_SET_DEFAULT_PARAGRAPH_TYPE(); break;
    case SET_DELIMITERS: process_SET_DELIMITERS(); break;
    case SET_DICTIONARY_LANGUAGE: save_text(6); break;
    case SET_FULL_NAME: case FULL_NAME: save_text(7); break;
    case SET_GROUP_NAME: case GROUP_NAME: save_text(36); break;
    case SET_INTERLINEAR_SOURCE: case INTERLINEAR_SOURCE: reference_work_link(10, 8, 0, false); break;
    case SET_INTERLINEAR_TARGET: case INTERLINEAR_TARGET: reference_work_link(10, 8, 1, false); break;
    case SET_LANGUAGE: save_text(12); break;
    case SET_LOCK_ID: break;
    case SET_MARKER_ACCESS: process_SET_MARKER_ACCESS(); break;
    case SET_MAP_SCALE: process_SET_MAP_SCALE(); break;
    case SET_PARSINGS: reference_work_link(50, 4, 0, false); break;
    case SET_SHORT_NAME: case SHORT_NAME: process_SET_SHORT_NAME(); break;
    case SET_SYMBOL: process_SET_SYMBOL(); break;
    case SET_TIMELINE_ORIENTATION: save_text(40); break;
    case SET_TREASURY_VERSION: case TREASURY_VERSION: reference_work_link(29, 4, 0, true); break;
    case SET_VERSION: case VERSION: process_SET_VERSION(); break;
    case SET_WORD: process_SET_WORD(); break;
    case END: lines_to_skip = 0xFFFFFFFFu; break;
    case INCLUDE: process_INCLUDE(); break;
    case MSG: report_message(current_line.text); break;
    case REM: break;
    default: report_error("Unknown directive: " + name); break;
  }
}

void Tsource_compiler::set_key(Tsection_id section, uint32_t key, const std::string& name) {
  // A block whose key could not be worked out keeps its lines away from the key that was open
  // before it: they would start that key's record anew and lose what it held. The open key is
  // written, and the block's lines are refused as lines without a key.
  if (key == NO_KEY) {
    compiler->write();
    keyless_block = true;
    return;
  }
  keyless_block = false;
  compiler->set_key(Tsection(section), key, name.c_str());
  Tsection_api_base* current = compiler->current_section();
  const bool bible = current && current->id() == SECTION_BIBLE_TEXT;
  compiler->set_auto_paragraph(auto_paragraph || !bible);
  if (current) current->DestroySelf();
}

bool Tsource_compiler::path_allowed(const std::string& name) {
  if (options.allow_outside_paths) return true;
  if (name.empty()) return true;
  const bool absolute = name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos;
  bool climbs = false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = name.find_first_of("/\\", start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (trim(part) == "..") climbs = true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!absolute && !climbs) return true;
  report_error("Refused a file outside the source folder: " + name);
  return false;
}

bool Tsource_compiler::source_file(const std::string& name, Tnamed_file& file) {
  return source_file_in(places.empty() ? std::string() : platform::folder_of(places.back().name), name, file);
}

bool Tsource_compiler::source_file_in(const std::string& folder, const std::string& name, Tnamed_file& file) {
  file = Tnamed_file{};
  if (!path_allowed(name)) return false;
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos);
  file.shown = as_on_disk(absolute ? name : folder + name);
  // The name as the file system resolves it, every link followed: where the file really is.
  errno = 0;
  const std::string resolved = real_path(file.shown);
  if (resolved.empty()) {
    if (errno == ENOENT || errno == ENOTDIR) return true;  // no such file: the directive says so
    report_error("Refused a file whose name cannot be resolved (" + std::string(errno == ELOOP ? "a loop of links" : std::strerror(errno)) +
                 "): " + name);
    return false;
  }
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    report_error("Refused a file that is not a regular file: " + name);
    return false;
  }
  if (!options.allow_outside_paths && !inside_folder(resolved, source_root)) {
    report_error("Refused a file outside the source folder: " + name);
    return false;
  }
  file.path = resolved;
  return true;
}

Tsource_compiler_base* create_sourcecompiler(
    const char* file_name, Tstatus_display* status, Treference_work* rw,
    Tuint_converter_base* UintConverter, Ttopic_database_base* TopicDatabase,
    Tvalid_location_base* mapdef, Tvalid_location_base* photodef,
    Tvalid_location_base* timelinedef, Ishared* SharedWords,
    Treference_work_manager* ReferenceWorkManager, const char* source_path, TLogger* logger) {
  try {
    return new Tsource_compiler(file_name, status, rw, UintConverter, TopicDatabase, mapdef,
                                photodef, timelinedef, SharedWords, ReferenceWorkManager,
                                source_path, logger);
  } catch (...) {
    return nullptr;
  }
}
