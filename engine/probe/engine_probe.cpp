// engine_probe: looks at what the engine does with real works before the windows exist. It is part
// of the test suite, and its outputs are what many tests compare. It is a client of the engine
// library: it loads kavrel.dll and reaches the engine only through `creator` and what that returns.
//
//   engine_probe render WORK RANGE [--json|--plain] [--key]
//   engine_probe build STEP[,STEP...] FILE...
//   engine_probe list
//   engine_probe strongs BIBLE ENGLISHMANS MAPPING RANGE...
//   engine_probe search WORK QUERY [--presearch] [--case] [--range RANGE] [--footnotes]
//
// render: WORK is a work file, installed through the reference-work manager. RANGE is a Bible
// reference ("John 3", "John 3:16-18"; the Bible text, the Strong's numbers of an Englishman's
// work, or the notes of a commentary that begin in it: a book's note keyed "Gen", a chapter's
// "Gen 1", a verse range's by its passage, "Gen 1:1-3"), a Strong's number ("H7725", "G25", or a
// range of them, "G1-G5624"; the lexicon text) or a name of the work's dictionary. Each key of the
// range that the work holds is rendered through a section iterator over the range (over each run
// of keys of one section, for a commentary's notes), one key a paragraph (the section's
// paragraph-key synchronisation, so a key's paragraphs are one), into a recording render
// interface: --json writes one JSON object per render-interface call (text as UTF-8); --plain (the
// default) one line per key: the key's text, a TAB, and the text with its paragraphs joined by one
// blank, without markup or footnote marks. --key reads RANGE as the name of one key of the work's
// dictionary only, never as a Bible reference or a Strong's number: an entry named like a book
// ("AMOS", "DANIEL") is rendered so.
//
// build: runs a build tool of the compiler front end on FILE: mark, verify, compile, optimize,
// build or presearch. Every call of the tool's status display that carries a text is written as
// one line: "error", "warning", "message", "major" or "minor", ": " and the text. An optimize,
// build or presearch that reports an error has failed. Several steps (optimize,build,presearch)
// and several files are taken in one engine: the steps in order on each file, file after file,
// up to the first that fails (its message names the step and the file).
//
// list: starts the engine over the installation's Reference Work Path, as a program would, and
// writes one line per work it opened: id, short name, full name, kind, the sections present (by
// name) and the storage ("dynamic", "static", or "static with index" for a static work opened with
// its presearch index, "static, index refused" for one whose index beside it was refused as damaged
// or built from another work: the reason is written to standard error), separated by TABs. The kind follows from the work's main text section: "Bible",
// "commentary", "dictionary", "lexicon", "Englishman's", "word mapping"; the fixed works "settings"
// and "study notes"; else "other". What the start logs (a work it left out, with the file and the
// reason) goes to standard error, one line a message.
//
// strongs: installs the three work files and, for each verse of the Bible references, writes
// the verse's name, a TAB and the Strong's numbers of its words in order as the engine's
// get_strongs gives them through the word mapping (kjv_to_strongs), one entry per run of words
// that give the same numbers, entries separated by " | ", "-" for words without a number. The
// words are reached by their code offsets in the verse, from 0 until the mapping has no word there.
//
// search: runs a query as a user types it over the work's main text (its Bible text, else its
// commentary, its Strong's lexicon, its dictionary or an Englishman's Strong's numbers) through
// the engine's search object, and writes the key of each hit, one a line, as render names keys
// ("John 3:16", "G25", a dictionary name; "footnote N" for a footnote, "key N" otherwise), then
// "N hits". Keyword terms pass to the parser whole, as a program embeds them: STRONGS(G25),
// STRONGS(H7225) (Strong's numbers in the lexicons' form), BIBLE(...), TOPIC(...), MARKER(...),
// LOCATION(...). WORK is a work file (a path with a folder or an extension), installed alone (so
// a static work opens without its index), or the short or full name of a work of the
// installation's Reference Work Path, which the engine opens at its start with the NAME.KIX found
// beside a static NAME.KSR. The work's presearch index is used when it has one; --presearch
// requires it. --case searches case-sensitively, --range limits a Bible or commentary to a Bible
// passage, --footnotes also searches the footnotes of the searched keys. A query naming a word
// that no table of the work holds finds nothing (0 hits, and a line on standard error).
//
// Text given on the command line (a range, a name, a query) is read as UTF-8, as a terminal gives
// it, and handed to the engine in its Windows-1252; text with a character that Windows-1252 lacks,
// or bytes that are no UTF-8, is refused. Paths are passed as they are. Whatever is written is
// UTF-8.
//
// Exit status 0, or 2 with one line on standard error for a bad argument, a missing work, an
// installation the engine cannot start from, a tool that failed, or a query error ("query error
// at START-STOP: TEXT", positions in the query as rewritten for the parser).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/list_api.h"
#include "engine_api/search_engine_api.h"
#include "engine_api/string_table_api.h"
#include "engine_api/style_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_search/query_rewrite.h"
#include "engine_store/reference_work.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "probe_client.h"
#include "probe_keys.h"
#include "rwapi/manager_api.h"
#include "section_ids/section_ids.h"
#include "testsupport/recording_render_interface.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "engine_probe: %s\n", message.c_str());
  return 2;
}

// Engine text (Windows-1252) as it is written out.
std::string shown(const std::string& text) { return Trecording_render_interface::utf8_of("", text); }

// Text of the command line, read as UTF-8, in the engine's Windows-1252. False, with the message
// that refuses it, when a character has no Windows-1252 form or the bytes are no UTF-8.
bool engine_text(const std::string& utf8, std::string& out, std::string& refusal) {
  if (platform::typed_text_to_cp1252(utf8, out, refusal)) return true;
  refusal = "\"" + utf8 + "\" cannot be given to the engine: " + refusal;
  return false;
}

// Whether something is at the path; false for a name the system refuses (too long, say).
bool path_exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Starts the engine and runs a command over it. The engine's api objects let an engine exception
// through to their caller, its text left in the engine error state: it is caught here, while the
// library that raised it is still loaded, and the command ends with status 2 and that text.
template <typename F>
int with_engine(bool installed_works, F command) {
  Tprobe_client client;
  std::string error;
  if (!client.start(error, installed_works)) return fail(error);
  try {
    return command(client);
  } catch (...) {
    const std::string raised = client.take_error();
    return fail("the engine failed: " + (raised.empty() ? std::string("no reason given") : raised));
  }
}

// Collects the plain text of a render: the runs of each paragraph (read in the font of their
// style), paragraphs joined by one blank. A paragraph ends at end_paragraph or where the next one
// begins. The mark of a footnote (the first text after its tag that is not blank) is no text of the
// key and is left out.
class Tplain_render_interface final : public Trecording_render_interface {
 public:
  TUEC add_text(char* text, uint32_t length) override {
    if (footnote_mark_ && std::string_view(text, length).find_first_not_of(' ') != std::string_view::npos) {
      footnote_mark_ = false;
      return {0, 0};
    }
    paragraph_ += utf8_of(font_, std::string(text, length));
    return {0, 0};
  }
  void add_tag(Ttag tag) override { footnote_mark_ = tag.type == TAG_FOOTNOTE; }
  void begin_paragraph(const Tparagraph_style_api*) override { end_paragraph(); }
  void set_style(const Tcharacter_style_api* style) override { font_ = style->font_name(); }
  TUEC add_tab() override { return add_text(const_cast<char*>(" "), 1); }
  TUEC add_eol() override { return add_tab(); }
  void end_paragraph() override {
    const size_t first = paragraph_.find_first_not_of(' ');
    const size_t last = paragraph_.find_last_not_of(' ');
    if (first != std::string::npos) {
      if (!line_.empty()) line_ += ' ';
      line_ += paragraph_.substr(first, last - first + 1);
    }
    paragraph_.clear();
  }
  std::string take_line() {
    std::string line;
    line.swap(line_);
    return line;
  }
  void add_chapter_heading(char* text) override {
    add_text(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
  }

 private:
  std::string font_, paragraph_, line_;
  bool footnote_mark_ = false;
};

// Frees an api object the engine made.
struct Tapi_release {
  void operator()(Tapi_base* object) const { object->api_destroy(); }
};

// Nothing was rendered: the work's damage when the engine met some (as a search says it), else
// that the work holds no text for the range.
int no_text(Tprobe_client& client, const std::string& work_file, const std::string& range) {
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the render failed: " + failed);
  return fail(work_file + " holds no text for \"" + shown(range) + "\"");
}

int render_over(Tprobe_client& client, const std::string& work_file, const std::string& range, bool json,
                bool as_key) {
  Tcreator& engine = client.creator();
  const uint32_t id = path_exists(work_file) ? client.install(work_file) : 0xFFFFFFFFu;
  if (id == 0xFFFFFFFFu) return fail("no work " + work_file);
  std::unique_ptr<Treference_work_api_base, Tapi_release> work(engine.reference_work(id));
  if (!work) return fail("no work " + work_file);
  const std::vector<Tkey> keys = keys_of(engine, range, *work, as_key);
  if (keys.empty()) {
    if (as_key) return fail("\"" + shown(range) + "\" names no key of this dictionary");
    // A reference where a commentary has no note names keys, only none with text.
    Tbible_info_api* bible = engine.get_bible_info_global();
    if (is_commentary(*work) && bible && bible->api_is_valid_verse_range(range.c_str()))
      return fail(work_file + " holds no text for \"" + shown(range) + "\"");
    return fail("\"" + shown(range) + "\" names no key of a Bible, a lexicon or this dictionary");
  }

  Trecording_render_interface recorder;
  Tplain_render_interface plain;
  Trender_interface_api& ri = json ? static_cast<Trender_interface_api&>(recorder) : plain;
  size_t rendered = 0;
  // The keys are stepped through a section iterator in paragraph-key synchronisation, where
  // every key is one paragraph; a key of the range that the work lacks is stepped over. A
  // commentary's notes lie in three sections: each run of keys of one section has its iterator.
  for (size_t first = 0; first < keys.size();) {
    size_t last = first;
    while (last + 1 < keys.size() && keys[last + 1].section == keys[first].section) ++last;
    std::unique_ptr<Tsection_iterator_api, Tapi_release> iterator(engine.section_iterator(id, keys[first].section));
    if (!iterator) return no_text(client, work_file, range);
    std::map<uint32_t, const Tkey*> wanted;
    for (size_t k = first; k <= last; ++k) wanted.emplace(keys[k].key, &keys[k]);
    iterator->api_set_paragraph_key_synch(true);
    iterator->api_set_key_range(Tkey_range(keys[first].key, keys[last].key));
    for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next()) {
      const auto k = wanted.find(iterator->api_get_key());
      if (k == wanted.end()) continue;
      iterator->api_render(&ri, false);
      ri.render_complete();
      ++rendered;
      if (json) {
        std::fputs(recorder.lines().c_str(), stdout);
        recorder.clear();
      } else {
        std::printf("%s\t%s\n", shown(k->second->text).c_str(), plain.take_line().c_str());
      }
    }
    first = last + 1;
  }
  if (rendered == 0) return no_text(client, work_file, range);
  // Damage met after some keys were written ends the render as a failure too.
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the render failed: " + failed);
  return 0;
}

int render(const std::string& work_file, const std::string& range, bool json, bool as_key) {
  return with_engine(false,
                     [&](Tprobe_client& client) { return render_over(client, work_file, range, json, as_key); });
}

// Writes every call of a tool's status display that carries text as one line.
class Tprinting_status final : public Tquiet_status_display {
 public:
  void error(const char* text) override {
    if (first_error.empty()) first_error = text ? text : "";
    print("error", text);
  }
  void message(const char* text, uint32_t) override { print("message", text); }
  void set_major_section(const char* text) override { print("major", text); }
  void set_minor_section(const char* text) override { print("minor", text); }
  void warning(const char* text) override { print("warning", text); }

  // The text of the first error reported ("" when none).
  std::string first_error;

 private:
  static void print(const char* kind, const char* text) {
    std::printf("%s: %s\n", kind, text ? text : "");
  }
};

// Prints the engine logger's messages of a compilation.
class Tprinting_logger final : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool*) override {
    std::printf("log|%u|%s\n", severity, text ? text : "");
  }
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override {
    Log_Message(text, severity, abort);
  }
  void Unnest_Message(uint32_t, bool*) override {}
  bool Check_Terminate() override { return false; }
};

constexpr const char* BUILD_USAGE =
    "usage: engine_probe build mark|verify|compile|optimize|build|presearch[,STEP...] FILE...";

int build_over(Tprobe_client& client, const std::string& step, const std::string& file) {
  Tcreator& engine = client.creator();
  Tprinting_status status;
  Tprinting_logger logger;
  TUEC result{0, 0};
  if (step == "mark") engine.mark(file.c_str(), &status);
  if (step == "verify") engine.verify(file.c_str(), &status);
  if (step == "compile") result = engine.compile(file.c_str(), &status, &logger);
  if (step == "optimize") engine.optimize(file.c_str(), &status);
  if (step == "build") engine.build(file.c_str(), &status);
  if (step == "presearch") engine.presearch(file.c_str(), &status, nullptr);
  std::fflush(stdout);
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail(step + " failed: " + failed);
  if (result.Code != 0)
    return fail(step + " failed with error " + std::to_string(result.Facility) + "," +
                std::to_string(result.Code));
  // The optimizer, the static build and the presearch indexer report their failures only through
  // the status display (the mark and verify tools report the source's problems there).
  const bool reports_failure = step == "optimize" || step == "build" || step == "presearch";
  if (reports_failure && !status.first_error.empty()) return fail(step + " failed: " + status.first_error);
  return 0;
}

int build(const std::string& step_list, const std::vector<std::string>& files) {
  const char* known_steps[] = {"mark", "verify", "compile", "optimize", "build", "presearch"};
  std::vector<std::string> steps;
  for (size_t start = 0;;) {
    const size_t comma = step_list.find(',', start);
    steps.push_back(step_list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (const std::string& step : steps) {
    bool known = false;
    for (const char* s : known_steps) known = known || step == s;
    if (!known) return fail("unknown step \"" + step + "\" (known: mark, verify, compile, optimize, build, presearch)");
  }
  return with_engine(false, [&](Tprobe_client& client) {
    for (const std::string& file : files)
      for (const std::string& step : steps) {
        const int status = build_over(client, step, file);
        if (status != 0) return status;
      }
    return 0;
  });
}

int strongs_over(Tprobe_client& client, const std::string& bible_file, const std::string& englishmans_file,
                 const std::string& mapping_file, const std::vector<std::string>& ranges) {
  Tcreator& engine = client.creator();
  uint32_t ids[3];
  const std::string files[3] = {bible_file, englishmans_file, mapping_file};
  for (int i = 0; i < 3; ++i) {
    ids[i] = path_exists(files[i]) ? client.install(files[i]) : 0xFFFFFFFFu;
    if (ids[i] == 0xFFFFFFFFu) return fail("no work " + files[i]);
  }
  std::unique_ptr<Treference_work_api_base, Tapi_release> bible(engine.reference_work(ids[0]));
  if (!bible) return fail("no work " + bible_file);
  std::vector<Tkey> keys;
  for (const std::string& range : ranges) {
    const std::vector<Tkey> more = keys_of(engine, range, *bible);
    if (more.empty() || more[0].section != SECTION_BIBLE_TEXT) return fail("\"" + shown(range) + "\" names no verse");
    keys.insert(keys.end(), more.begin(), more.end());
  }
  Tplain_render_interface plain;
  for (const Tkey& k : keys) {
    if (!bible->api_has_data(SECTION_BIBLE_TEXT, k.key)) continue;
    // A word takes at most a few codes (its own, its letter case, punctuation, a footnote mark):
    // the verse's words bound the offsets worth asking.
    bible->api_render(SECTION_BIBLE_TEXT, k.key, &plain, false);
    plain.render_complete();
    const std::string text = plain.take_line();
    const uint32_t words = uint32_t(std::count(text.begin(), text.end(), ' ') + 1);
    std::string line, last = "?";
    for (uint32_t offset = 0; offset < 8 * words + 64; ++offset) {
      char buffer[256] = "";
      engine.get_strongs(buffer, ids[0], ids[1], ids[2], false, k.key, offset, false);
      std::string numbers = buffer;
      if (numbers == "?") break;
      if (numbers.empty()) numbers = "-";
      if (numbers == last) continue;
      line += (line.empty() ? "" : " | ") + numbers;
      last = numbers;
    }
    std::printf("%s\t%s\n", shown(k.text).c_str(), line.c_str());
  }
  const std::string failed = client.take_error();
  return failed.empty() ? 0 : fail(failed);
}

int strongs(const std::string& bible_file, const std::string& englishmans_file, const std::string& mapping_file,
            const std::vector<std::string>& ranges) {
  return with_engine(false, [&](Tprobe_client& client) {
    return strongs_over(client, bible_file, englishmans_file, mapping_file, ranges);
  });
}

std::string kind_of(Treference_work_api_base& work) {
  const std::pair<Tsection_id, const char*> kinds[] = {
      {SECTION_BIBLE_TEXT, "Bible"},           {SECTION_VERSE_RANGE_COMMENTARY, "commentary"},
      {SECTION_CHAPTER_COMMENTARY, "commentary"}, {SECTION_BOOK_COMMENTARY, "commentary"},
      {SECTION_DICTIONARY_TEXT, "dictionary"}, {SECTION_STRONGS_TEXT, "lexicon"},
      {SECTION_ENGLISHMANS, "Englishman's"},    {SECTION_INTERLINEAR, "word mapping"}};
  for (const auto& [section, kind] : kinds)
    if (work.api_has_section(section)) return kind;
  const std::string short_name = work.api_short_name();
  if (short_name == "Settings") return "settings";
  if (short_name == "VELdrin") return "study notes";
  return "other";
}

// Whether an index file (the work's name with the extension .KIX, in any case) lies beside the
// work: a static work without its index then had it refused (the engine's log says why).
bool has_index_beside(const std::string& work_file) {
  const size_t dot = work_file.find_last_of('.');
  if (dot == std::string::npos) return false;
  return platform::file_exists(platform::resolve_path(work_file.substr(0, dot) + ".KIX"));
}

int list_over(Tprobe_client& client) {
  client.pass_on_log();
  Tcreator& engine = client.creator();
  std::unique_ptr<Tsection_api, Tapi_release> names(engine.section(0));
  if (!names) return fail("the engine has no section names");
  const uint32_t count = engine.get_reference_work_manager_global()->api_count();
  for (uint32_t id = 0; id < count; ++id) {
    std::unique_ptr<Treference_work_api_base, Tapi_release> work(engine.reference_work(id));
    // An id whose work was closed names no file.
    if (!work || std::string(work->api_get_file_name()).empty()) continue;
    std::string sections;
    for (uint32_t section = 0; section < SECTION_COUNT; ++section) {
      if (!work->api_has_section(section)) continue;
      char name[SECTION_NAME_SIZE];
      names->as_string(section, name, sizeof name);
      if (!sections.empty()) sections += ',';
      sections += name;
    }
    const char* storage = !work->api_is_static()           ? "dynamic"
                          : work->api_has_presearch_data() ? "static with index"
                          : has_index_beside(work->api_get_file_name()) ? "static, index refused"
                                                           : "static";
    std::printf("%u\t%s\t%s\t%s\t%s\t%s\n", id, Trecording_render_interface::utf8_of("", work->api_short_name()).c_str(),
                Trecording_render_interface::utf8_of("", work->api_full_name()).c_str(), kind_of(*work).c_str(),
                sections.c_str(), storage);
  }
  return 0;
}

int list() { return with_engine(true, list_over); }

// The main text section of a work: its Bible text, else its commentary, its Strong's lexicon, its
// dictionary, the Strong's numbers of an Englishman's work.
uint32_t text_section(Treference_work_api_base& work) {
  for (uint32_t s : {SECTION_BIBLE_TEXT, SECTION_VERSE_RANGE_COMMENTARY, SECTION_STRONGS_TEXT,
                     SECTION_DICTIONARY_TEXT, SECTION_ENGLISHMANS})
    if (work.api_has_section(s) && work.api_first_key(s) != 0xFFFFFFFFu) return s;
  return SECTION_BIBLE_TEXT;
}

// The text of a hit's key, as render names keys.
std::string key_text(Tcreator& engine, Treference_work_api_base& work, uint32_t section, uint32_t key) {
  char text[128] = "";
  switch (section) {
    case SECTION_BIBLE_TEXT:
    case SECTION_ENGLISHMANS:
      if (Tbible_info_api* bible = engine.get_bible_info_global()) {
        bible->api_bible_verse_as_string(key, STYLE_DEFAULT, text, sizeof text);
        return text;
      }
      break;
    case SECTION_STRONGS_TEXT: {
      std::unique_ptr<Tstrongs_number_api, void (*)(Tstrongs_number_api*)> number(
          engine.strongs_num(key), [](Tstrongs_number_api* n) { if (n) n->DestroySelf(); });
      if (!number || !number->api_is_valid()) break;
      number->api_as_string(text, sizeof text, 0);
      // "NT:25" is G25, "OT:7225" is H7225.
      const std::string form = text;
      if (form.size() > 3 && form[2] == ':') return (form[0] == 'N' ? "G" : "H") + form.substr(3);
      return form;
    }
    case SECTION_DICTIONARY_TEXT:
      if (Tstring_table_api_base* names = work.api_string_table(SECTION_DICTIONARY_ENTRIES)) {
        const std::string name = names->has_index(key) ? names->address(key) : "";
        names->api_destroy();
        if (!name.empty()) return shown(name);
      }
      break;
    case SECTION_FOOTNOTE_TEXT: return "footnote " + std::to_string(key);
    default: break;
  }
  return "key " + std::to_string(key);
}

// Query text scanned by hand (a regular expression costs a search's whole time to compile).
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
size_t skip_blanks(const std::string& text, size_t at) {
  while (at < text.size() && is_blank(text[at])) ++at;
  return at;
}

// A query as the user types it, with its keyword terms marked to pass to the parser whole;
// Strong's numbers in the lexicons' form (G25, H7225) become the engine's (NT:25, OT:7225):
// STRONGS( G0025 ) is STRONGS(NT:25). A keyword (STRONGS, TOPIC, MARKER, BIBLE, LOCATION) that
// begins a word and is followed by "(" (blanks between) gets the parser's verbatim mark.
std::string embed_keyword_terms(const std::string& query) {
  std::string numbers;
  static const std::string STRONGS = "STRONGS(";
  for (size_t i = 0; i < query.size();) {
    if (query.compare(i, STRONGS.size(), STRONGS) == 0) {
      size_t at = skip_blanks(query, i + STRONGS.size());
      if (at < query.size() && (query[at] == 'G' || query[at] == 'H')) {
        const bool greek = query[at] == 'G';
        const size_t digits = ++at;
        while (at < query.size() && is_digit(query[at])) ++at;
        const size_t end = skip_blanks(query, at);
        if (at > digits && end < query.size() && query[end] == ')') {
          // The number without its leading zeros, one digit at least.
          size_t first = digits;
          while (first + 1 < at && query[first] == '0') ++first;
          numbers += "STRONGS(" + std::string(greek ? "NT:" : "OT:") + query.substr(first, at - first) + ")";
          i = end + 1;
          continue;
        }
      }
    }
    numbers += query[i++];
  }
  static const char* const KEYWORDS[] = {"STRONGS", "TOPIC", "MARKER", "BIBLE", "LOCATION"};
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    if (i == 0 || !is_word_char(numbers[i - 1])) {
      bool marked = false;
      for (const char* keyword : KEYWORDS) {
        const size_t length = std::strlen(keyword);
        if (numbers.compare(i, length, keyword) != 0) continue;
        const size_t at = skip_blanks(numbers, i + length);
        if (at < numbers.size() && numbers[at] == '(') {
          out += VERBATIM_MARK;
          out.append(numbers, i, length);
          i += length;
          marked = true;
        }
        break;
      }
      if (marked) continue;
    }
    out += numbers[i++];
  }
  return out;
}

struct Tsearch_arguments {
  std::string work, query, range;
  bool require_index = false;
  bool case_sensitive = false;
  bool footnotes = false;
};

constexpr const char* SEARCH_USAGE =
    "usage: engine_probe search WORK QUERY [--presearch] [--case] [--range RANGE] [--footnotes]";

// A file (a path with a folder or an extension) is installed alone; a name is that of a work
// the engine opened at its start.
bool names_a_file(const std::string& work) { return work.find_first_of("/.") != std::string::npos; }

int search_over(Tprobe_client& client, const Tsearch_arguments& a) {
  const bool file = names_a_file(a.work);
  Tcreator& engine = client.creator();
  const uint32_t id = file ? client.install(a.work)
                           : engine.get_reference_work_manager_global()->api_find(a.work.c_str());
  if (id >= engine.get_reference_work_manager_global()->api_count()) return fail("no work " + shown(a.work));
  std::unique_ptr<Treference_work_api_base, Tapi_release> work(engine.reference_work(id));
  if (!work) return fail("no work " + shown(a.work));
  if (a.require_index && !work->api_has_presearch_data()) return fail(shown(a.work) + " has no presearch index");
  uint32_t first = 0, last = 0xFFFFFFFFu;
  if (!a.range.empty()) {
    Tbible_info_api* bible = engine.get_bible_info_global();
    if (!bible || !bible->api_is_valid_verse_range(a.range.c_str()))
      return fail("\"" + shown(a.range) + "\" names no Bible passage");
    first = bible->api_first_key_in_range(a.range.c_str());
    last = bible->api_last_key_in_range(a.range.c_str());
  }
  const uint32_t section = text_section(*work);
  std::unique_ptr<Tsearch_engine_api, Tapi_release> search(engine.search_engine(id, section, first, last));
  std::unique_ptr<Tsection_hits_api, Tapi_release> hits(engine.section_hits());
  if (!search || !hits) return fail("the engine cannot search: " + client.take_error());
  search->set_options(a.footnotes ? 1 : 0);
  if (!search->search(embed_keyword_terms(a.query).c_str(), a.case_sensitive, hits.get(), 0xFFFFFFFFu)) {
    const std::string failed = client.take_error();
    if (!failed.empty()) return fail("the search failed: " + failed);
    if (*search->error()) {
      uint32_t start = 0, stop = 0;
      search->get_error_position(start, stop);
      return fail("query error at " + std::to_string(start) + "-" + std::to_string(stop) + ": " + search->error());
    }
    std::fprintf(stderr, "engine_probe: \"%s\" names a word, number or name that the work does not hold\n",
                 shown(a.query).c_str());
  }
  std::string out;
  for (uint32_t i = 0, n = hits->count(); i < n; ++i) {
    std::unique_ptr<Tsection_hit_base> hit(hits->get_hit(i));
    out += key_text(engine, *work, hit->section(), hit->key()) + "\n";
  }
  std::fputs(out.c_str(), stdout);
  std::printf("%u hits\n", hits->count());
  return 0;
}

int search(const Tsearch_arguments& a) {
  const bool file = names_a_file(a.work);
  if (file && !path_exists(a.work)) return fail("no work " + a.work);
  return with_engine(!file, [&](Tprobe_client& client) { return search_over(client, a); });
}

int search_command(const std::vector<std::string>& args) {
  if (args.size() < 3) return fail(SEARCH_USAGE);
  Tsearch_arguments a;
  std::string refusal;
  // A work file is a path; a work's name, the query and the range are engine text.
  if (names_a_file(args[1]))
    a.work = args[1];
  else if (!engine_text(args[1], a.work, refusal))
    return fail(refusal);
  if (!engine_text(args[2], a.query, refusal)) return fail(refusal);
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--presearch")
      a.require_index = true;
    else if (args[i] == "--case")
      a.case_sensitive = true;
    else if (args[i] == "--footnotes")
      a.footnotes = true;
    else if (args[i] == "--range" && i + 1 < args.size()) {
      if (!engine_text(args[++i], a.range, refusal)) return fail(refusal);
    } else
      return fail("unknown option \"" + args[i] + "\" (known: --presearch, --case, --range RANGE, --footnotes)");
  }
  return search(a);
}

}  // namespace

int run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty())
    return fail("usage: engine_probe render WORK RANGE [--json|--plain] [--key] | engine_probe build STEP FILE | "
                "engine_probe list | engine_probe strongs BIBLE ENGLISHMANS MAPPING RANGE... | "
                "engine_probe search WORK QUERY");
  if (args[0] == "list") return args.size() == 1 ? list() : fail("usage: engine_probe list");
  if (args[0] == "build") {
    if (args.size() < 3) return fail(BUILD_USAGE);
    return build(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  std::string refusal;
  if (args[0] == "strongs") {
    if (args.size() < 5) return fail("usage: engine_probe strongs BIBLE ENGLISHMANS MAPPING RANGE...");
    std::vector<std::string> ranges(args.size() - 4);
    for (size_t i = 4; i < args.size(); ++i)
      if (!engine_text(args[i], ranges[i - 4], refusal)) return fail(refusal);
    return strongs(args[1], args[2], args[3], ranges);
  }
  if (args[0] == "search") return search_command(args);
  if (args[0] != "render") return fail("unknown command \"" + args[0] + "\" (known: render, build, list, strongs, search)");
  if (args.size() < 3) return fail("usage: engine_probe render WORK RANGE [--json|--plain] [--key]");
  bool json = false, as_key = false;
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--json" || args[i] == "--plain")
      json = args[i] == "--json";
    else if (args[i] == "--key")
      as_key = true;
    else
      return fail("unknown option \"" + args[i] + "\" (known: --json, --plain, --key)");
  }
  std::string range;
  if (!engine_text(args[2], range, refusal)) return fail(refusal);
  return render(args[1], range, json, as_key);
}

int main(int argc, char** argv) {
  // Whatever an argument holds, the probe ends with its error status and a message.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    return fail(std::string("stopped: ") + e.what());
  } catch (...) {
    return fail("stopped by an unexpected fault");
  }
}
