// compile_work: compiles the source files the export converter wrote into reference works.
//
//   compile_work BASE [BASE...]
//   compile_work --works-folder
//   compile_work --data-folder
//
// BASE.KTX, the compiler source, is compiled by the source compiler into BASE.KDR. When the
// converter wrote Bible text beside it (BASE.verses: a line "$$$Gen 1:1" names the verse of the
// text lines after it), each verse is then compiled into the work's Bible text through one key
// compiler, made for the first verse (create_keycomp_section) and set to each later one (set_key),
// as the source compiler goes from key to key: the first line of a verse starts with CONTROL 0,
// each later line is a paragraph of its own. A verse named twice stops the compile, as a key
// given twice in a source does.
//
// Each work is made under a staged name beside its target (BASE.compiling.KDR) and takes the name
// BASE.KDR only when it compiled whole: a compile that reported an error leaves the earlier
// BASE.KDR byte for byte as it was. The compiler's messages name BASE.KTX and the line. The
// works named together (a Bible, its Englishman's and its word-mapping works) are independent
// files and are compiled at once, each in a process of its own; they are put in place only when
// every one of them compiled, so a failure of any leaves all the earlier works as they were.
//
// --works-folder prints the native path of the first folder of the installation's Reference Work
// Path, where works are installed; --data-folder the native path of the installation's data folder
// (its "Persistent Data Path"), where the works the program installs itself when it needs them
// (the font-size scheme templates) lie.
//
// Progress goes to standard output: one line per 5,000 verses and one when the verses are done.
// Exit status 0; 1 a bad command line (a BASE whose BASE.KTX is no file, whatever its length or
// bytes); 2 the installation the engine starts from is missing; 3 a compile that failed (the
// message names the file, line or verse). Of several works, the status is that of the first (in
// the order named) that failed.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine_api/logger.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/source_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_kvcomp/valid_location.h"
#include "engine_links/register_links.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_refs/startup.h"
#include "engine_refs/strongs.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/colour.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "verse_file.h"

namespace {

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "compile_work: %s\n", message.c_str());
  return status;
}

// The compilers' messages go to standard error as they come.
class Tconsole_log final : public TLogger, public Tquiet_status_display {
 public:
  void Log_Message(const char* text, uint32_t, bool*) override { say("", text); }
  void Log_Nested_Message(const char* text, uint32_t, bool*) override { say("  ", text); }
  void Unnest_Message(uint32_t, bool*) override {}
  bool Check_Terminate() override { return false; }

  void error(const char* text) override {
    ++errors;
    say("error: ", text);
  }
  void warning(const char* text) override { say("warning: ", text); }

  size_t messages = 0;
  // Errors the compile reported; a compile that reported one has failed, whatever its result.
  size_t errors = 0;

 private:
  void say(const char* prefix, const char* text) {
    ++messages;
    std::fprintf(stderr, "compile_work: %s%s\n", prefix, text ? text : "");
  }
};

std::string error_text(const TUEC& e) { return "error " + std::to_string(e.Facility) + "," + std::to_string(e.Code); }

// The engine as the compilers need it: its globals over the installation's settings, the canon,
// the shared words and the Strong's numbers of kavrel.dat, and the compilers' keyword tables.
bool start_engine(std::string& error) {
  build_engine_globals();
  register_engine_links();
  if (!PersistentDataManager) {
    error = "the persistent data manager cannot be made";
    return false;
  }
  const TUEC started = initialize_references(PersistentDataManager);
  if (started.Code != 0) {
    error = "the installation's kavrel.dat cannot be read (" + error_text(started) + "); run vldr_setup";
    return false;
  }
  if (!make_shared_words()) {
    error = "kavrel.dat holds no shared words";
    return false;
  }
  if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
  // The colour names the style definitions give (BACKGROUND: YELLOW) are read through the utility
  // library's name table, which stays empty until filled.
  if (Tcolor_base* colour = _create_color_default()) {
    colour->base_initialize();
    colour->DestroySelf();
  }
  textcomp_initialize();
  keycomp_initialize();
  return true;
}

struct Tlocations {
  Tvalid_location_base* map = create_validlocation();
  Tvalid_location_base* photo = create_validlocation();
  Tvalid_location_base* timeline = create_validlocation();
  ~Tlocations() {
    for (Tvalid_location_base* list : {map, photo, timeline})
      if (list) list->DestroySelf();
  }
};

// Compiles the verses of the verse file into the work file; false with the reason.
bool compile_verses(const std::string& verse_file, const std::string& work_file, Tlocations& lists,
                    Tconsole_log& log, std::string& error) {
  const std::string name = platform::change_file_ext(verse_file.substr(platform::folder_of(verse_file).size()), "");
  // The file is read whole, and each verse's text is made where it lies.
  std::string bytes;
  if (!platform::read_whole_file(verse_file, bytes)) {
    error = "cannot read " + verse_file;
    return false;
  }
  // The verses first, so that a verse that names no verse of the canon stops the compile before
  // anything is written.
  std::vector<works::Tverse_text> verses;
  size_t bad_line = 0;
  if (!works::split_verse_file(bytes, verses, bad_line)) {
    error = verse_file + ":" + std::to_string(bad_line) + ": text before the first verse line";
    return false;
  }
  std::vector<uint32_t> keys;
  keys.reserve(verses.size());
  std::unordered_map<uint32_t, size_t> first_line;
  for (const works::Tverse_text& verse : verses) {
    const uint32_t key = BibleInfo.verse(verse.name);
    if (key == INVALID_KEY || !BibleInfo.is_valid_verse(key)) {
      error = verse_file + ":" + std::to_string(verse.line) + ": \"" + verse.name + "\" is no verse of the canon";
      return false;
    }
    const auto [first, added] = first_line.emplace(key, verse.line);
    if (!added) {
      error = verse_file + ":" + std::to_string(verse.line) + ": \"" + verse.name + "\" is given again (first at line " +
              std::to_string(first->second) + ")";
      return false;
    }
    keys.push_back(key);
  }

  // The staged work is this process's own: the verses are written into it directly.
  Treference_work work;
  ReferenceWorkManager->install(work_file.c_str(), &work, true, "", "", 0);
  if (!work.is_valid()) {
    error = "cannot open " + work_file + " to write its Bible text";
    return false;
  }
  const Tsection bible(SECTION_BIBLE_TEXT);
  // One compiler for every verse: its text compiler, tables and word encoder are made once, and
  // each verse's record is written when the compiler goes on to the next verse or ends.
  Tkey_compiler_base* compiler = nullptr;
  std::string line;
  for (size_t i = 0; i < verses.size(); ++i) {
    const works::Tverse_text& verse = verses[i];
    TUEC result{0, 0};
    if (!compiler) {
      compiler = create_keycomp_section(&work, &bible, keys[i], verse.text.data(), UintConverter, nullptr,
                                        lists.map, lists.photo, lists.timeline, SharedWords,
                                        uint32_t(verse.text.size()), &log);
      result = compiler ? compiler->get_last_error() : TUEC{FACILITY_KEY_COMPILER, 0xFFFFFFFFu};
    } else {
      // The lines as create_keycomp_section takes them: split at line feeds, one carriage
      // return taken from the end of each.
      result = compiler->set_key(bible, keys[i], verse.name.c_str());
      for (std::string_view rest = verse.text; result.Code == 0 && !rest.empty();) {
        const size_t end = rest.find('\n');
        line.assign(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        *compiler += line.c_str();
        result = compiler->get_last_error();
      }
    }
    if (result.Code != 0) {
      if (compiler) compiler->DestroySelf();
      ReferenceWorkManager->close_all_reference_works();
      error = verse.name + ": the verse does not compile (" + error_text(result) + ")";
      return false;
    }
    if ((i + 1) % 5000 == 0 || i + 1 == verses.size())
      std::printf("  compile  %s: %zu of %zu verses\n", name.c_str(), i + 1, verses.size()), std::fflush(stdout);
  }
  if (compiler) compiler->DestroySelf();
  work.api_flush_string_tables();
  ReferenceWorkManager->close_all_reference_works();
  return true;
}

// The first folder of the Reference Work Path as a native path; empty when none is set.
std::string works_folder() {
  const char* path = PersistentDataManager ? PersistentDataManager->reference_work_path() : nullptr;
  const std::string folders = path ? path : "";
  const size_t end = folders.find(';');
  const std::string first = folders.substr(0, end);
  return first.empty() ? std::string() : platform::resolve_path(first);
}

// The installation's data folder as a native path; empty when none is set.
std::string data_folder() {
  if (!PersistentDataManager) return {};
  const uint32_t size = PersistentDataManager->api_program_file_path(nullptr, 0);
  std::string path(size_t(size) + 1, '\0');
  PersistentDataManager->api_program_file_path(path.data(), uint32_t(path.size()));
  path.resize(path.find('\0'));
  return path.empty() ? std::string() : platform::resolve_path(path);
}

// The staged name of a work: where it is made before it takes its own name.
std::string staged(const std::string& base) { return base + ".compiling"; }

void remove_staged(const std::string& base) { platform::delete_file(staged(base) + ".KDR"); }

// Compiles one work into its staged name; the exit status. What it staged stays only on success.
int compile_one(const std::string& base) {
  const std::string source = base + ".KTX";
  const std::string stage = staged(base);
  const std::string verse_file = base + ".verses";
  remove_staged(base);

  std::string error;
  const bool started = start_engine(error);
  struct Tglobals {
    ~Tglobals() { free_engine_globals(); }
  } globals;
  if (!started) return fail(2, error);
  Tconsole_log log;
  Event_Logger = &log;
  struct Tlogger_reset {
    ~Tlogger_reset() { Event_Logger = nullptr; }
  } logger_reset;
  Tlocations lists;
  {
    Treference_work work;
    // The source is compiled where it is, so that its messages name it; its work is written to
    // the staged name. Files it includes are found beside it.
    const std::string folder = platform::folder_of(platform::full_path(source));
    Tsource_compile_options options;
    options.output_name = stage + ".KDR";
    Tsource_compiler compiler(source.c_str(), &log, &work, UintConverter, nullptr, lists.map, lists.photo,
                              lists.timeline, SharedWords, ReferenceWorkManager, folder.c_str(), &log, options);
    const TUEC result = compiler.get_last_error();
    if (log.errors != 0) return fail(3, source + " does not compile (" + std::to_string(log.errors) + " errors)");
    if (result.Code != 0) return fail(3, source + " does not compile (" + error_text(result) + ")");
  }
  if (platform::file_exists(verse_file) && !compile_verses(verse_file, stage + ".KDR", lists, log, error))
    return fail(3, error);
  return 0;
}

// Compiles the works each in a process of its own, all at once; the status of the first that
// failed, or 0.
int compile_all(const std::vector<std::string>& bases) {
  if (bases.size() == 1) return compile_one(bases[0]);
  std::fflush(nullptr);
  std::vector<pid_t> children;
  int status = 0;
  for (const std::string& base : bases) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The child ends here whatever happens: a fault must not return it into the parent's loop.
      int code = 3;
      try {
        code = compile_one(base);
      } catch (const std::exception& e) {
        fail(3, "the compile of " + base + " stopped: " + e.what());
      } catch (...) {
        fail(3, "the compile of " + base + " stopped by an unexpected fault");
      }
      std::fflush(nullptr);
      ::_exit(code);
    }
    if (child < 0) {
      status = fail(3, "cannot start the compile of " + base);
      break;
    }
    children.push_back(child);
  }
  for (size_t i = 0; i < children.size(); ++i) {
    int raw = 0;
    while (::waitpid(children[i], &raw, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(raw) ? WEXITSTATUS(raw) : 3;
    if (!WIFEXITED(raw)) fail(3, "the compile of " + bases[i] + " stopped by signal " + std::to_string(WTERMSIG(raw)));
    if (status == 0 && code != 0) status = code;
  }
  return status;
}

}  // namespace

int run(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--works-folder" || std::string(argv[1]) == "--data-folder")) {
    const bool works = std::string(argv[1]) == "--works-folder";
    build_engine_globals();
    const std::string folder = works ? works_folder() : data_folder();
    free_engine_globals();
    if (folder.empty())
      return fail(2, works ? "the installation has no Reference Work Path; run vldr_setup"
                           : "the installation has no Persistent Data Path; run vldr_setup");
    std::printf("%s\n", folder.c_str());
    return 0;
  }
  if (argc < 2)
    return fail(1, "usage: compile_work BASE [BASE...] (compiles BASE.KTX, and BASE.verses when it exists, into BASE.KDR)");
  std::vector<std::string> bases;
  for (int i = 1; i < argc; ++i) {
    bases.emplace_back(argv[i]);
    if (!platform::file_exists(bases.back() + ".KTX")) return fail(1, "no source file " + bases.back() + ".KTX");
  }

  // The staged files are pieces: the tool is a writer in each folder that holds them for as long
  // as they may exist, so that no engine start there removes them while it runs.
  std::vector<std::unique_ptr<platform::FolderWriter>> writers;
  for (const std::string& base : bases) {
    writers.push_back(std::make_unique<platform::FolderWriter>());
    writers.back()->enter(platform::folder_of(platform::full_path(base)));
  }
  const int status = compile_all(bases);
  if (status != 0) {
    for (const std::string& base : bases) remove_staged(base);
    return status;
  }
  // Every work compiled: each takes its name, one at a time.
  for (const std::string& base : bases) {
    if (!platform::replace_file(staged(base) + ".KDR", base + ".KDR")) {
      for (const std::string& other : bases) remove_staged(other);
      return fail(3, "cannot put " + base + ".KDR in place");
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  // Whatever an argument holds, the program ends with its status and a message.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    return fail(3, std::string("stopped: ") + e.what());
  } catch (...) {
    return fail(3, "stopped by an unexpected fault");
  }
}
