// The creator's start-up operations: the engine's start, the viewer's set of works and the check
// of such a set.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "creator_guard.h"
#include "engine_api/creator.h"
#include "engine_api/exceptions.h"
#include "engine_kvcomp/adapters.h"
#include "engine_refs/sections.h"
#include "engine_refs/startup.h"
#include "engine_refs/strongs.h"
#include "engine_render/range.h"
#include "engine_search/pathmark.h"
#include "engine_render/style_settings.h"
#include "engine_store/cache.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/deferred_topics.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvpdm/pdm.h"
#include "kvpdm/settings_read_batch.h"
#include "kvtopic/topics.h"
#include "kvutil/colour.h"
#include "platform/files.h"
#include "platform/paths.h"

using creator_detail::guarded;

namespace {

// Short names of the interlinear works that are never the viewer's Bible.
constexpr const char* INTERLINEAR_NAMES[] = {
    "BHS (Interlinear)",    "NA27 (Interlinear)",    "UBS (Interlinear)",
    "BHS (Transliterated)", "NA27 (Transliterated)", "UBS (Transliterated)",
};

// Size of the viewer message text, terminator included.
constexpr size_t VIEWER_TEXT_SIZE = 2000;
constexpr uint64_t MAXIMUM_WORK_SIZE = 5000000;

// The persistent data manager's last error, raised as a result when its code is not 0.
struct Tpdm_error {
  TUEC pair;
};
void check() {
  const TUEC error = PersistentDataManager->get_last_error();
  if (error.Code != 0) throw Tpdm_error{error};
}

// The text up to, not including, the first ";" of the reference-work path.
std::string first_directory() {
  const char* path = PersistentDataManager ? PersistentDataManager->reference_work_path() : "";
  const std::string text = path ? path : "";
  return text.substr(0, text.find(';'));
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    entries.push_back(list.substr(start, comma == std::string::npos ? std::string::npos
                                                                    : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return entries;
}

// An entry that begins with a double quote loses its first and its last character.
std::string strip_quotes(const std::string& entry) {
  if (entry.empty() || entry[0] != '"') return entry;
  return entry.size() < 2 ? std::string() : entry.substr(1, entry.size() - 2);
}

// A name without a folder of its own is taken in the first reference-work directory. Besides
// the drive and the backslash, a native folder separator also names a folder.
bool has_folder(const std::string& name) {
  return name.find_first_of(":\\/") != std::string::npos;
}

std::string complete(const std::string& name, const std::string& directory) {
  return has_folder(name) ? name : directory + "\\" + name;
}

bool exists(const std::string& name) {
  return platform::file_exists(platform::resolve_path(name));
}

std::string name_and_extension(const std::string& file) {
  const platform::PathParts parts = platform::split_path(file);
  return parts.base + parts.ext;
}

bool has_bible_text(uint32_t id) {
  return ReferenceWorkManager->is_reference_work_valid(id) &&
         Treference_work(id).has_section(SECTION_BIBLE_TEXT);
}

// Whether an entry of the list names, by file name and extension, an installed work with the
// Bible-text section. The entry's quotes and folder are dropped and letter case is ignored, as
// file names are compared everywhere: the main program names its works by full paths, and a
// Bible so named must not bring the viewer's Bible in a second time.
bool bible_in_list(const std::string& list) {
  for (const std::string& entry : split(list)) {
    const std::string named = name_and_extension(strip_quotes(entry));
    for (uint32_t id = 0; id < ReferenceWorkManager->count(); ++id)
      if (platform::ascii_iequals(name_and_extension(Treference_work(id).file_name()), named) &&
          has_bible_text(id))
        return true;
  }
  return false;
}

// The viewer's Bible: the first installed work with Bible text that is no interlinear work,
// by its file name lowercased; "" when there is none.
std::string viewer_bible() {
  for (uint32_t id = 0; id < ReferenceWorkManager->count(); ++id) {
    if (!has_bible_text(id)) continue;
    const std::string short_name = ReferenceWorkManager->short_name(id);
    bool interlinear = false;
    for (const char* name : INTERLINEAR_NAMES) interlinear = interlinear || short_name == name;
    if (!interlinear) return platform::ascii_lower(Treference_work(id).file_name());
  }
  return std::string();
}

const char* or_null(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

void append_line(char* text, const std::string& line) {
  const size_t have = std::strlen(text);
  if (have + line.size() < VIEWER_TEXT_SIZE) std::memcpy(text + have, line.c_str(), line.size() + 1);
}

std::string format(const char* pattern, const std::string& name) {
  std::vector<char> buffer(std::strlen(pattern) + name.size() + 1);
  std::snprintf(buffer.data(), buffer.size(), pattern, name.c_str());
  return buffer.data();
}

char viewer_text[VIEWER_TEXT_SIZE];

// What keeps the engine from working in the installation's folder (LARKMOOR_ROOT), where its
// settings, logs and works live; "" when nothing does.
std::string installation_fault() {
  const std::string root = platform::larkmoor_root();
  const std::string folder = "The installation folder " + root + " (LARKMOOR_ROOT)";
  const uint32_t attributes = platform::file_attributes(root);
  if (attributes == platform::ATTR_INVALID) return folder + " does not exist.";
  if ((attributes & platform::ATTR_DIRECTORY) == 0) return folder + " is not a folder.";
  if ((attributes & platform::ATTR_READONLY) != 0 || ::access(root.c_str(), W_OK) != 0)
    return folder + " is read-only.";
  return std::string();
}

}  // namespace

TUEC Tcreator::initialize(bool standalone, TLogger* logger) {
  const TUEC failed = creator_detail::EXCEPTION_PAIR;
  auto pdm_pair_or = [](TUEC otherwise) {
    const TUEC error = PersistentDataManager ? PersistentDataManager->get_last_error() : otherwise;
    return error.Code != 0 ? error : otherwise;
  };
  try {
    Event_Logger = logger;
    if (!PersistentDataManager) throw Xfatal("The persistent data manager is missing.");
    // The start reads some hundreds of settings (the works' options among them): one snapshot
    // of the store, locked once, serves them all.
    const Tsettings_read_batch settings_read(PersistentDataManager);
    if (const std::string fault = installation_fault(); !fault.empty()) throw Xfatal(fault);
    check();
    // The chapter count and the three range tables, each checked as it is read, fill BibleInfo.
    const TUEC bible = initialize_bible_info(PersistentDataManager);
    if (bible.Code != 0) return bible;
    if (!make_shared_words()) {
      check();
      throw Xinvalid_data("The shared-word table cannot be read.");
    }
    if (!TopicDatabase) {
      if (Ttopic_database_base* made = _create_topicdb(Cache, ReferenceWorkManager, UintConverter))
        TopicDatabase = new Tdeferred_topic_database(made);
    }
    if (!TopicDatabase) throw Xlarkmoor("The topic database cannot be made.");
    // Pathmark finds the topics of texts, dictionary articles and topic keys through it.
    Pathmarker().set_topic_database(TopicDatabase);
    // The utility library's named-colour tables.
    if (Tcolor_base* colour = _create_color_default()) {
      colour->base_initialize();
      colour->DestroySelf();
    }
    set_style_settings(PersistentDataManager);
    keycompinit();
    Trange::initialize();
    Tsection::initialize_tables();
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    textcompinit();
    ReferenceWorkManager->initialize(standalone);
    // The start opens the cache (one that cannot be read is reported now); the topic database
    // asks it for the topic names when they are first needed.
    if (Cache) Cache->copy_general_data();
    TopicDatabase->initialize();
    // Every work's topics join the database, when it is first asked anything: a start that
    // never looks at topics does not open the works that hold them.
    std::vector<uint32_t> with_topics;
    for (uint32_t id = 0; id < ReferenceWorkManager->count(); ++id)
      if (!ReferenceWorkManager->listed_without_topics(id)) with_topics.push_back(id);
    defer_topic_installs(with_topics);
    CommentaryManager->initialize();
    return TUEC{0, 0};
  } catch (const Tpdm_error& error) {
    return error.pair;
  } catch (const Xlarkmoor&) {
    return pdm_pair_or(failed);
  } catch (const std::exception& e) {
    creator_detail::record_foreign(e.what());
    return failed;
  } catch (...) {
    creator_detail::record_foreign("Unknown exception.");
    return failed;
  }
}

void Tcreator::init_viewer(const char* rw_name_list) {
  creator_detail::guarded_void([&] {
    const std::string list = rw_name_list ? rw_name_list : "";
    Treference_work scratch;
    const std::string directory = first_directory();
    const std::string bible = bible_in_list(list) ? std::string() : viewer_bible();
    ReferenceWorkManager->close_all_reference_works();
    if (!bible.empty()) {
      std::string index;
      const size_t ksr = bible.find(".ksr");
      if (ksr != std::string::npos) {
        index = bible.substr(0, ksr) + ".kix" + bible.substr(ksr + 4);
        if (!exists(index)) index.clear();
      }
      ReferenceWorkManager->install(bible.c_str(), &scratch, false, nullptr, or_null(index), 0);
    }
    ReferenceWorkManager->load_dlls_and_extensions();

    const std::vector<std::string> entries = split(list);
    auto name_at = [&](size_t i) { return complete(strip_quotes(entries[i]), directory); };
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].empty()) continue;
      std::string name = complete(platform::ascii_lower(strip_quotes(entries[i])), directory);
      std::string index, hybrid;
      if (name.find(".kix") != std::string::npos) {
        // An index with nothing after it applies to no work and is left out.
        if (++i >= entries.size()) break;
        index = name;
        name = name_at(i);
      }
      if (ReferenceWorkManager->is_hybrid(name.c_str())) {
        if (++i >= entries.size()) break;
        hybrid = name;
        name = name_at(i);
      }
      ReferenceWorkManager->install(name.c_str(), &scratch, false, or_null(hybrid), or_null(index),
                                    0);
    }

    // The user's study notes: the static work, or where the installation holds them as the
    // dynamic work the notes are written into, that one.
    std::string notes = directory + "\\veldrin.ksr";
    if (!exists(notes) && exists(directory + "\\veldrin.kdr")) notes = directory + "\\veldrin.kdr";
    ReferenceWorkManager->install(notes.c_str(), &scratch, false, nullptr, nullptr, 0);
    std::string extension = ReferenceWorkManager->default_db_extension();
    std::string dynamic = "\\default." + extension;
    if (extension.empty() || !exists(directory + dynamic)) dynamic = "\\default.kdr";
    if (exists(directory + dynamic))
      ReferenceWorkManager->install((directory + dynamic).c_str(), &scratch, false, nullptr,
                                    nullptr, 0);
    ReferenceWorkManager->init_settings();
    ReferenceWorkManager->update_settings();
    if (TopicDatabase) TopicDatabase->initialize();
  });
}

const char* Tcreator::verify_viewer_reference_work_set(const char* rw_name_list) {
  std::memset(viewer_text, 0, sizeof viewer_text);
  creator_detail::guarded_void([&] {
    const std::string directory = first_directory();
    struct Tdestroy {
      void operator()(Trw_type_counter_base* p) const { p->DestroySelf(); }
    };
    std::unique_ptr<Trw_type_counter_base, Tdestroy> counter(rwtypec());
    for (const std::string& raw : split(rw_name_list ? rw_name_list : "")) {
      const std::string entry = strip_quotes(raw);
      const std::string full = directory + "\\" + entry;
      if (!exists(full)) {
        append_line(viewer_text, format("The file \"%s\" cannot be found.\n", full));
        continue;
      }
      if (entry.find(".kix") != std::string::npos) continue;
      // File names compare without regard to case.
      for (uint32_t id = 0; id < ReferenceWorkManager->count(); ++id) {
        Treference_work work(id);
        if (!platform::ascii_iequals(name_and_extension(work.file_name()), entry)) continue;
        if (counter) counter->add(&work);
        break;
      }
      // The size is taken of the file that was found, in the first directory.
      uint32_t error = 0;
      const uint64_t size = platform::file_size(platform::resolve_path(full), &error);
      if (error == 0 && size > MAXIMUM_WORK_SIZE)
        append_line(viewer_text,
                    format("The file \"%s\" is is greater than the maxumum of 5 megs.\n", entry));
    }
    if (counter) counter->sum(viewer_text);
  });
  return viewer_text;
}
