// The start of the reference-work manager: the search path, the scan of its folders into the four
// file lists, the memory budget, the opening of every listed work, the settings work and the
// check for the study-notes work.
//
// Each folder is scanned with these masks in this order, each filling one list:
//   *.KSR                                   reference works (static)
//   *.KIX                                   presearch indexes
//   for each registered code e, in order:   *.eL  reference works (dynamic, that library)
//                                           *.eX  hybrid halves
//                                           *.eA  archive works
//   *.KDR                                   reference works (dynamic, kvdb)
//   *.KXR                                   hybrid halves
//   *.KAR                                   archive works
// A list keeps one file per base name, so a static work hides a dynamic one of the same name, a
// registered library's file hides a .KDR, and an earlier folder hides a later one. Masks match
// without regard to case. Pieces (dead_pieces.h) are never listed; before the scan, the start
// completes the installs that killed installers left half done and removes the pieces that
// stopped writers left (under each folder's lock).
//
// A file that the start does not open is logged with its reason, through the client's logger
// and in the engine's start-up log; the works after it take the ids they would have without it.
// The settings work is the user's: when the one there does not open as the settings work, the
// start ends naming its file and the fault, and never makes another in its place.
#include <algorithm>
#include <memory>

#include "engine_api/debug.h"
#include "engine_api/exceptions.h"
#include "engine_api/logger.h"
#include "engine_refs/sections.h"
#include "engine_store/dead_pieces.h"
#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/memory_budget.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"

namespace {

constexpr const char* SETTINGS_FULL_NAME = "Settings Reference Work";
constexpr const char* SETTINGS_SHORT_NAME = "Settings";
constexpr const char* SETTINGS_BASE_NAME = "Settings";
constexpr const char* TREASURY_BASE_NAME = "Treasury";
constexpr const char* STUDY_NOTES_SHORT_NAME = "VELdrin";

// Attributes of entries the scan never lists: folder, hidden, system, temporary; and read-only
// for the masks of writable works.
constexpr uint32_t ATTR_TEMPORARY = 0x100;
constexpr uint32_t SKIPPED = platform::ATTR_DIRECTORY | platform::ATTR_HIDDEN |
                             platform::ATTR_SYSTEM | ATTR_TEMPORARY;

std::string with_separator(const std::string& directory) {
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) return directory;
  return directory + "\\";
}

// Unlocks a lock taken in a scope, however the scope ends.
class Tunlock_at_exit {
 public:
  Tunlock_at_exit(platform::FolderLock& lock, bool taken) : lock_(lock), taken_(taken) {}
  ~Tunlock_at_exit() {
    if (taken_) lock_.unlock();
  }
  Tunlock_at_exit(const Tunlock_at_exit&) = delete;
  Tunlock_at_exit& operator=(const Tunlock_at_exit&) = delete;

 private:
  platform::FolderLock& lock_;
  bool taken_;
};

}  // namespace

std::vector<std::string> Treference_work_manager::work_file_extensions() {
  load_dlls_and_extensions();
  std::vector<std::string> out = {".KSR", ".KIX", ".KDR", ".KXR", ".KAR"};
  for (const std::string& code : extensions)
    for (const char* kind : {"L", "X", "A"}) out.push_back("." + code + kind);
  return out;
}

bool Treference_work_manager::is_directory(const std::string& path) {
  const uint32_t attributes = platform::file_attributes(platform::resolve_path(path));
  return attributes != platform::ATTR_INVALID && (attributes & platform::ATTR_DIRECTORY) != 0;
}

bool Treference_work_manager::rw_exists(const std::string& path) {
  return !path.empty() && !platform::find_files(path).empty();
}

bool Treference_work_manager::find_file(const std::string& name, const Tfile_list& list,
                                        uint32_t* index) {
  return list.find(name, index);
}

bool Treference_work_manager::read_folder(const std::string& folder, const std::string& pattern,
                                          const std::string& mask,
                                          std::vector<platform::FindData>& entries) {
  uint32_t error = 0;
  entries = platform::find_files(folder + pattern, &error);
  if (!entries.empty()) return true;
  switch (error) {
    case platform::ERR_FILE_NOT_FOUND:
    case platform::ERR_PATH_NOT_FOUND:
    case platform::ERR_INVALID_DRIVE:
    case platform::ERR_NOT_DOS_DISK:
    case platform::ERR_READ_FAULT:
    case platform::ERR_NO_MORE_FILES:
      return false;
    default:
      throw Xio("FindFirstFile(\"" + mask + "\",...) failed.");
  }
}

void Treference_work_manager::add_files(const std::string& folder, const std::string& mask,
                                        const std::vector<platform::FindData>& entries,
                                        Tfile_list& list) {
  const bool dynamic = is_dynamic(mask.c_str());
  const uint32_t skipped = dynamic ? SKIPPED | platform::ATTR_READONLY : SKIPPED;
  const std::vector<std::string> work_extensions = work_file_extensions();
  for (const platform::FindData& entry : entries) {
    if (!platform::wildcard_match(mask, entry.name)) continue;
    if ((entry.attributes & skipped) != 0 || list.find(entry.name)) continue;
    if (is_piece_name(entry.name, work_extensions)) continue;
    if (!dynamic && uint32_t(entry.size) == 0) {
      file_open_error("File has a zero length.", folder + "//" + entry.name);
      continue;
    }
    if (list.add(folder + entry.name)) scanned_sizes[folder + entry.name] = entry.size;
  }
}

void Treference_work_manager::get_files(const std::string& directory, const std::string& mask,
                                        Tfile_list& list) {
  if (directory.empty()) return;
  const std::string folder = with_separator(directory);
  if (!is_directory(folder)) return;
  std::vector<platform::FindData> entries;
  if (read_folder(folder, mask, mask, entries)) add_files(folder, mask, entries, list);
}

void Treference_work_manager::build_file_lists() {
  reference_work_files.remove_all();
  presearch_index_files.remove_all();
  hybrid_extension_files.remove_all();
  additional_extension_files.remove_all();
  scanned_sizes.clear();
  load_dlls_and_extensions();
  for (const std::string& directory : search_path) {
    if (directory.empty()) continue;
    const std::string folder = with_separator(directory);
    if (!is_directory(folder)) continue;
    // The folder is read once; each mask then picks its files from what was read.
    std::vector<platform::FindData> entries;
    if (!read_folder(folder, "*", "*.KSR", entries)) continue;
    add_files(folder, "*.KSR", entries, reference_work_files);
    add_files(folder, "*.KIX", entries, presearch_index_files);
    for (const std::string& code : extensions) {
      add_files(folder, "*." + code + "L", entries, reference_work_files);
      add_files(folder, "*." + code + "X", entries, hybrid_extension_files);
      add_files(folder, "*." + code + "A", entries, additional_extension_files);
    }
    add_files(folder, "*.KDR", entries, reference_work_files);
    add_files(folder, "*.KXR", entries, hybrid_extension_files);
    add_files(folder, "*.KAR", entries, additional_extension_files);
  }
}

bool Treference_work_manager::file_exists(const std::string& name, std::string& directory) {
  for (const std::string& element : search_path) {
    const std::string folder = with_separator(element);
    Tfile_list found;
    get_files(folder, name, found);
    if (found.count() != 0) {
      directory = folder;
      return true;
    }
  }
  return false;
}

std::string Treference_work_manager::default_directory_file(const std::string& base, char kind) {
  const std::string code = default_db_extension();
  const char middle = kind == 'L' ? 'D' : kind;
  const std::string extension =
      code.empty() ? std::string(".K") + middle + "R" : "." + code + std::string(1, kind);
  return with_separator(search_path.empty() ? std::string() : search_path[0]) + base + extension;
}

void Treference_work_manager::initialize(bool standalone) {
  close_all_reference_works();
  search_path = separated_elements(
      ";" + std::string(PersistentDataManager ? PersistentDataManager->reference_work_path() : ""));
  if (standalone) return;
  // Engines of other processes may start over the same works at the same moment: the start
  // makes and puts right files in the first search folder (the settings work, the cache, a
  // treasury's half) and reads what the others made there, so starts take turns.
  const bool locked = !first_folder_lock.held() && !search_path.empty() &&
                      !search_path[0].empty() && first_folder_lock.lock(search_path[0]);
  const Tunlock_at_exit unlock(first_folder_lock, locked);
  // The reasons of this start's scan; a later opening of the settings work tries again.
  left_out_reasons.clear();
  remove_dead_pieces();
  build_file_lists();
  check_terminate();
  if (find_file(TREASURY_BASE_NAME, reference_work_files) &&
      !find_file(TREASURY_BASE_NAME, hybrid_extension_files)) {
    make_work_whole(default_directory_file(TREASURY_BASE_NAME, 'X'), "", "", 'X');
    build_file_lists();
  }
  load_all_reference_works();
  update_settings();
}

void Treference_work_manager::remove_dead_pieces() {
  const std::vector<std::string> work_extensions = work_file_extensions();
  for (size_t i = 0; i < search_path.size(); ++i) {
    if (search_path[i].empty()) continue;
    // The first folder's lock is held for the whole start. Another folder is cleared only when
    // its lock is free at once: engines whose search paths list folders in other orders never
    // wait for each other.
    platform::FolderLock other;
    const platform::FolderLock& lock = i == 0 ? first_folder_lock : other;
    if (i != 0 && !other.try_lock(search_path[i])) continue;
    const std::string folder = platform::resolve_path(search_path[i]);
    const Tpieces_cleared cleared = clear_dead_pieces(folder, lock, work_extensions);
    for (const std::string& name : cleared.completed)
      update_log_file(ENGINE_BUILD_DATE,
                      (folder + "/" + name + "|Put in place: an install that a stopped installer left half done.")
                          .c_str(),
                      __FILE__, __LINE__);
    for (const std::string& name : cleared.removed)
      update_log_file(ENGINE_BUILD_DATE,
                      (folder + "/" + name + "|Removed: a piece that a stopped writer left behind.")
                          .c_str(),
                      __FILE__, __LINE__);
  }
}

std::string Treference_work_manager::make_work_whole(const std::string& path,
                                                     const char* full_name,
                                                     const char* short_name, char kind) {
  const std::string extension = file_extension(path);
  const std::string piece = path.substr(0, path.size() - extension.size()) + "~new" + extension;
  const std::string native_piece = platform::resolve_path(piece);
  // A piece of the same name was left by a start killed while it made the work: works are made
  // under the folder's lock, so no live process is making it.
  platform::delete_file(native_piece);
  platform::delete_file(native_piece + "-journal");
  if (!*create_reference_work(piece.c_str(), "", "", full_name, short_name, "", kind, 0)) {
    platform::delete_file(native_piece);
    // The reason, logged for the piece, is the work's.
    left_out_reasons[path] = left_out_reason(piece);
    return std::string();
  }
  if (!platform::sync_file(native_piece) ||
      !platform::replace_file(native_piece, platform::resolve_path(path))) {
    last_error = TUEC{RWM_FACILITY, RWM_CREATE_FAILED};
    file_create_error("The new work cannot be put in place.", path);
    platform::delete_file(native_piece);
    return std::string();
  }
  return path;
}

void Treference_work_manager::load_all_reference_works() {
  // The halves that a static file brings with it: its presearch index, else its hybrid half.
  auto companions = [this](const std::string& file, std::string& presearch, std::string& hybrid) {
    presearch.clear();
    hybrid.clear();
    if (!is_static_file(file)) return;
    uint32_t at = 0;
    if (find_file(file, presearch_index_files, &at))
      presearch = presearch_index_files[at];
    else if (find_file(file, hybrid_extension_files, &at))
      hybrid = hybrid_extension_files[at];
  };

  // The sizes the scan read, else the file's size now.
  auto budget_size = [this](const std::string& file) {
    const auto scanned = scanned_sizes.find(file);
    return scanned == scanned_sizes.end() ? budget_file_size(file) : budget_size_of(scanned->second);
  };
  uint64_t static_size = 0, index_size = 0;
  std::string presearch, hybrid;
  for (uint32_t i = 0; i < reference_work_files.count(); ++i) {
    check_terminate();
    const std::string& file = reference_work_files[i];
    if (!is_static_file(file)) continue;
    companions(file, presearch, hybrid);
    static_size += budget_size(file);
    if (!presearch.empty()) index_size += budget_size(presearch);
  }
  Tmemory_budget_input budget;
  budget.max = 0x80000000u;
  budget.static_size = uint32_t(std::min<uint64_t>(static_size, UINT32_MAX));
  budget.index_size = uint32_t(std::min<uint64_t>(index_size, UINT32_MAX));
  if (PersistentDataManager) {
    budget.has_share =
        PersistentDataManager->api_value_exists(true, NO_REFERENCE_WORK,
                                                "Memory Map Virtual Address Usage");
    budget.share_percent = PersistentDataManager->read_integer(true, NO_REFERENCE_WORK,
                                                               "Memory Map Virtual Address Usage");
    budget.local =
        PersistentDataManager->read_integer(true, NO_REFERENCE_WORK, "Local Virtual Address Usage");
    budget.index_first =
        PersistentDataManager->read_integer(true, NO_REFERENCE_WORK, "Memory Map Indexes") != 0;
  }
  apply_memory_budget(compute_memory_budget(budget));

  for (uint32_t i = 0; i < reference_work_files.count(); ++i) {
    check_terminate();
    const std::string file = reference_work_files[i];
    companions(file, presearch, hybrid);
    install_listed(file, hybrid, presearch);
  }
  for (uint32_t i = 0; i < additional_extension_files.count(); ++i)
    install_listed(additional_extension_files[i], std::string(), std::string());
  init_settings();
}

void Treference_work_manager::install_listed(const std::string& file, const std::string& hybrid,
                                             const std::string& presearch) {
  // A work that fails to open is left out and the start goes on.
  reason_kept = false;
  // An empty dynamic file opens as a new work, which writes into it; an empty settings work is
  // the user's settings lost, reported as it is (init_settings).
  if (!is_static_file(file) &&
      platform::ascii_iequals(platform::split_path(file).base, SETTINGS_BASE_NAME) &&
      platform::file_size(platform::resolve_path(file)) == 0) {
    file_open_error("The settings work is empty.", file);
    return;
  }
  // A static work that the cache knows as it stands is listed now and opened when first used.
  if (hybrid.empty() && is_static_file(file) && register_unopened(file, presearch)) return;
  Treference_work handle;
  try {
    install(file.c_str(), &handle, false, hybrid.empty() ? nullptr : hybrid.c_str(),
            presearch.empty() ? nullptr : presearch.c_str(), 0);
  } catch (const Xlarkmoor&) {
    // The exception left its text as the last entry of the engine's error state.
    const std::string message = Tdll_exception::error_message();
    file_open_error(message.substr(message.rfind('\n') + 1), file);
    return;
  }
  if (handle.id() < count() || reason_kept) return;
  file_open_error("The file cannot be opened as a work.", file);
}

void Treference_work_manager::settings_unusable(const std::string& file, const std::string& fault) {
  const std::string native = platform::resolve_path(file);
  if (platform::file_size(native) == 0) throw Xfatal("The settings work " + native + " is empty.");
  if (!fault.empty()) {
    // A database library gives one code for every file it cannot open; a handle of another
    // program that keeps this one out is told apart here.
    platform::File probe;
    uint32_t error = 0;
    if (!probe.open(native, platform::ACCESS_READ_WRITE, platform::SHARE_READ_WRITE,
                    platform::OPEN_EXISTING, &error) &&
        error == platform::ERR_SHARING_VIOLATION)
      throw Xfatal("The settings work " + native + " is in use by another program.");
    probe.close();
    throw Xfatal("The settings work " + native + " cannot be opened: " + fault);
  }
  throw Xfatal("The settings work " + native +
               " does not hold the settings work's names: it is damaged, or is no settings work.");
}

void Treference_work_manager::init_settings() {
  uint32_t id = index(SETTINGS_FULL_NAME);
  if (id >= count()) {
    // Made, or opened when there, under the first folder's lock, so that engines that start
    // side by side make it once and open it only whole.
    const bool locked = !first_folder_lock.held() && !search_path.empty() &&
                        !search_path[0].empty() && first_folder_lock.lock(search_path[0]);
    const Tunlock_at_exit unlock(first_folder_lock, locked);
    // The one the scan found, else the one of the default directory.
    uint32_t at = 0;
    const std::string path = find_file(SETTINGS_BASE_NAME, reference_work_files, &at)
                                 ? reference_work_files[at]
                                 : default_directory_file(SETTINGS_BASE_NAME, 'L');
    // Why the file was last refused, forgotten once told: a later call tries it again.
    auto reason_for = [this, &path] {
      const std::string reason = left_out_reason(path);
      left_out_reasons.erase(path);
      return reason;
    };
    // Opened under other names, or refused by the scan: the user's settings work, unusable.
    for (const Treference_work_data& entry : ref_work_data)
      if (entry.file_name == path) settings_unusable(path, std::string());
    if (const std::string reason = reason_for(); !reason.empty()) settings_unusable(path, reason);
    if (!rw_exists(path)) {
      if (make_work_whole(path, SETTINGS_FULL_NAME, SETTINGS_SHORT_NAME, 'L').empty())
        throw Xfatal("The settings work " + platform::resolve_path(path) +
                     " cannot be made: " + reason_for());
    } else if (platform::file_size(platform::resolve_path(path)) == 0) {
      settings_unusable(path, std::string());
    }
    Treference_work handle;
    install(path.c_str(), &handle, true, nullptr, nullptr, 0);
    id = handle.id();
    if (id >= count()) settings_unusable(path, reason_for());
    if (!platform::ascii_iequals(full_name(id), SETTINGS_FULL_NAME)) {
      uninstall(id);
      settings_unusable(path, std::string());
    }
  }
  if (SettingsReferenceWork) *SettingsReferenceWork = Treference_work(id);
  if (is_static_reference_work(id)) throw Xinvalid_operation("The settings file must be dynamic.");
}

void Treference_work_manager::update_settings() {
  const uint32_t notes = index(STUDY_NOTES_SHORT_NAME);
  if (!is_reference_work_valid(notes))
    throw Xfatal("Cannot run program.  Required file Veldrin.ksr cannot be found");
  const uint32_t settings = SettingsReferenceWork ? SettingsReferenceWork->id() : NO_REFERENCE_WORK;
  find_new_types(Treference_work(notes), SECTION_TEXT_TYPE_NAMES);
  find_new_types(Treference_work(notes), SECTION_PARAGRAPH_TYPE_NAMES);
  for (uint32_t id = 0; id < count(); ++id) {
    if (id == settings || id == notes) continue;
    // A work not opened yet is opened here only when it names a type the settings work lacks.
    if (types_known_unopened(id)) continue;
    find_new_types(Treference_work(id), SECTION_TEXT_TYPE_NAMES);
    find_new_types(Treference_work(id), SECTION_PARAGRAPH_TYPE_NAMES);
  }
  TypeManagers->update();
}

void Treference_work_manager::find_new_types(const Treference_work& work, uint32_t section) {
  if (section != SECTION_TEXT_TYPE_NAMES && section != SECTION_PARAGRAPH_TYPE_NAMES)
    throw Xinvalid_operation(std::string("Invalid section ") + Tsection(section).as_string() +
                             " in Treference_work_manager::find_new");
  if (!SettingsReferenceWork) return;
  const Treference_work settings = *SettingsReferenceWork;
  Tstrtable_base* known = settings.string_table(section);
  Tstrtable_base* named = work.string_table(section);
  if (!known || !named) return;
  // A name defined now is known to the settings work for the names that follow.
  for (uint32_t i = 0; i < named->count(); ++i) {
    const std::string name = (*named)[i];
    if (!known->includes(name.c_str()))
      TypeManagers->add_new_type(settings, work, section, name.c_str());
  }
}
