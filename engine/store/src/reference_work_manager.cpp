/*
 * Keeps the list of installed reference works, in which a work's id is simply its position in
 * ref_work_data. A work enters through register_entry, which settles its names, checks the version
 * it asks for and its stored settings, and only then appends it; load_cache feeds it a work that
 * is already open. An entry may also be listed unopened, and get opens it on first use, while
 * names and flags are answered from the entry alone. Closing a work erases its entry, so later ids
 * move down by one. The remaining functions take file names apart and match their extensions to
 * the libraries listed in the persistent data.
 */
#include "engine_store/reference_work_manager.h"
#include "engine_store/deferred_topics.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine_api/logger.h"
#include "engine_refs/text.h"
#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "engine_store/version_interface.h"
#include "kvutil/intset.h"
#include "platform/paths.h"

namespace {

// The pairs of full and short names of the titles that came before the engine's version records.
// Works that carry one of them are registered without the version check of older static works,
// but never under a second, numbered name.
// The engine ships no such titles: every work it reads was made by its own compiler.
struct LegacyTitle {
  const char* full_name;
  const char* short_name;
};
constexpr std::array<LegacyTitle, 0> LEGACY_TITLES{};

// The file's name without its folder.
std::string base_with_extension(const std::string& file_name) {
  const platform::PathParts parts = platform::split_path(file_name);
  return parts.base + parts.ext;
}

std::string drive_and_directory(const std::string& file_name) {
  const platform::PathParts parts = platform::split_path(file_name);
  return parts.drive + parts.dir;
}

// An item that cannot be read gives an empty string, so a missing name reaches register_entry as
// an empty name and not as an error.
std::string read_text_item(Tabstract_reference_work_base* work, uint32_t item) {
  Tscoped_blob blob;
  return work->read(SECTION_GENERAL_DATA, item, blob.get()) ? blob.text() : std::string();
}

}  // namespace

// The text's first character chooses the separator, so the list needs no fixed one: "|a||b" gives
// "a", "" and "b", and "|" alone gives one empty element. An empty text gives no elements.
std::vector<std::string> separated_elements(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  const char separator = text[0];
  size_t start = 1;
  for (;;) {
    const size_t end = text.find(separator, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// The extension comes back with its dot. A dot in a folder name does not count: "dir.x/file" has
// its last separator after the dot, so the result is empty.
std::string file_extension(const std::string& file_name) {
  const size_t dot = file_name.rfind('.');
  const size_t separator = file_name.find_last_of("\\/");
  if (dot == std::string::npos || (separator != std::string::npos && separator > dot)) return {};
  return file_name.substr(dot);
}

// The new extension must bring its own dot. A name without an extension loses nothing and simply
// gets the new one appended.
std::string with_extension(const std::string& file_name, const std::string& extension) {
  const std::string old = file_extension(file_name);
  return file_name.substr(0, file_name.size() - old.size()) + extension;
}

bool is_static_file(const std::string& file_name) {
  return platform::ascii_iequals(file_extension(file_name), ".KSR");
}

Treference_work_manager::Treference_work_manager() { ref_work_data.reserve(1); }

// Closing the works that remain goes through TypeManagers, which must therefore still exist when
// the manager is destroyed with works in it.
Treference_work_manager::~Treference_work_manager() { close_all_reference_works(); }

void Treference_work_manager::check_id(uint32_t id) const {
  if (id >= ref_work_data.size()) throw Xout_of_bounds("Invalid id.");
}

// The entry is looked up again by id after opening, so no reference to it is held across
// open_registered.
Tabstract_reference_work_base* Treference_work_manager::get(uint32_t id) {
  check_id(id);
  if (!ref_work_data[id].open) open_registered(id);
  return ref_work_data[id].rw;
}

// Does not open the work. The reference holds only until the next registration or closing, as both
// can move the entries in the vector.
const Treference_work_data& Treference_work_manager::entry(uint32_t id) {
  check_id(id);
  return ref_work_data[id];
}

// The pointer leads into the entry's own string: renaming, registering or closing a work can
// invalidate it, so copy the text if it must last.
const char* Treference_work_manager::full_name(uint32_t id) {
  check_id(id);
  return ref_work_data[id].full_name.c_str();
}

void Treference_work_manager::full_name(char* buffer, uint32_t size, uint32_t id) {
  refs_text::copy_bounded(full_name(id), buffer, size);
}

const char* Treference_work_manager::short_name(uint32_t id) {
  check_id(id);
  return ref_work_data[id].short_name.c_str();
}

void Treference_work_manager::short_name(char* buffer, uint32_t size, uint32_t id) {
  refs_text::copy_bounded(short_name(id), buffer, size);
}

void Treference_work_manager::update_full_name(const char* text, uint32_t id) {
  check_id(id);
  ref_work_data[id].full_name = text ? text : "";
}

void Treference_work_manager::update_short_name(const char* text, uint32_t id) {
  check_id(id);
  const std::string name = text ? text : "";
  // The stored record is found by the old short name, so this has to run before the entry takes
  // the new one. An empty name is passed on as a single blank, though the entry itself keeps it
  // empty.
  if (PersistentDataManager)
    PersistentDataManager->update_reference_work_name(ref_work_data[id].short_name.c_str(),
                                                      name.empty() ? " " : name.c_str());
  ref_work_data[id].short_name = name;
}

// An id out of range answers false here instead of throwing, unlike the setter.
bool Treference_work_manager::get_publisher_view(uint32_t id) {
  return id < ref_work_data.size() && ref_work_data[id].install_info.publisher_view;
}

void Treference_work_manager::set_publisher_view(uint32_t id, bool flag) {
  check_id(id);
  Treference_work_data& e = ref_work_data[id];
  e.install_info.publisher_view = flag;
  if (PersistentDataManager) {
    // The key has the same form as the one register_entry builds, short name first, so the flag is
    // found again at the next registration.
    const std::string key = "|" + e.short_name + "|" + e.full_name;
    PersistentDataManager->set_ref_work_install_info(key.c_str(), e.install_info);
  }
  // The types resolved so far followed the old view of the work.
  TypeManagers->reset_resolveds();
}

// Full and short names share one search without regard to ASCII case, and the lowest matching id
// wins. A null name is searched as an empty one, which matches a work with an empty name.
uint32_t Treference_work_manager::index(const char* name) {
  const std::string text = name ? name : "";
  for (uint32_t id = 0; id < ref_work_data.size(); ++id)
    if (platform::ascii_iequals(ref_work_data[id].full_name, text) ||
        platform::ascii_iequals(ref_work_data[id].short_name, text))
      return id;
  return NO_REFERENCE_WORK;
}

bool Treference_work_manager::is_reference_work_valid(uint32_t id) {
  return id < ref_work_data.size() || id == UNQUALIFIED_REFERENCE_WORK;
}

bool Treference_work_manager::is_static_reference_work(uint32_t id) {
  check_id(id);
  return ref_work_data[id].is_static_ref_work;
}

// The text lives in one static buffer, which the next call overwrites.
const char* Treference_work_manager::default_path() {
  static std::string buffer;
  buffer = search_path.empty() ? std::string() : search_path[0];
  return buffer.c_str();
}

void Treference_work_manager::close_reference_work(uint32_t id) {
  // The ids after this one move down: the topics the start named by id are registered first.
  install_deferred_topics();
  // Runs while the entry and its work object are both still in place.
  TypeManagers->work_closing();
  Treference_work_data& e = ref_work_data[id];
  Tabstract_reference_work_base* work = e.rw;
  e.rw = nullptr;
  // The entry goes before the work is deleted, so whatever the work's destructor does, the list no
  // longer leads to it. For a work never opened the pointer is null and the delete does nothing.
  ref_work_data.erase(ref_work_data.begin() + id);
  delete work;
}

// Goes from the highest id down, so that erasing an entry does not shift those still to be
// visited. The size is compared again on each round in case a closing changed the list by more
// than one entry.
void Treference_work_manager::close_all_reference_works() {
  // A work registered unopened has no work object yet, but is closed all the same.
  for (uint32_t id = uint32_t(ref_work_data.size()); id-- > 0;)
    if (id < ref_work_data.size() && (ref_work_data[id].rw || !ref_work_data[id].open))
      close_reference_work(id);
}

void Treference_work_manager::uninstall(uint32_t id) {
  // The sum is made in 64 bits: in 32 bits the id 0xFFFFFFFF plus one would wrap to 0 and match an
  // empty list. Taking only the last work means that no other id moves.
  if (uint64_t(id) + 1 != ref_work_data.size())
    throw Xinvalid_operation("Only the last reference work can be uninstalled.");
  close_reference_work(id);
}

// Both names must match the same row exactly, case included, whereas index ignores case.
bool Treference_work_manager::Legacy_RW(const char* full_name, const char* short_name) {
  const std::string full = full_name ? full_name : "";
  const std::string brief = short_name ? short_name : "";
  for (const LegacyTitle& row : LEGACY_TITLES)
    if (full == row.full_name && brief == row.short_name) return true;
  return false;
}

// On success the manager owns the work and deletes it when it is closed. When NO_REFERENCE_WORK
// comes back the work has not been deleted here, and it stays with the caller.
uint32_t Treference_work_manager::load_cache(Tabstract_reference_work_base* work,
                                             const char* file_name) {
  Treference_work_data e;
  e.file_name = file_name ? file_name : "";
  e.is_static_ref_work = is_static_file(e.file_name);
  e.open = true;
  e.rw = work;
  uint8_t required[3] = {};
  // The version counts only if all three of its bytes are there; otherwise register_entry falls
  // back on its default.
  const bool has_required = work->data_size(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED) >= 3 &&
                            work->read(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, required, 3);
  return register_entry(e, read_text_item(work, GD_FULL_NAME), read_text_item(work, GD_SHORT_NAME),
                        has_required, required);
}

// Nothing is added to the list until every check has passed, so a refusal leaves the ids as they
// were. The names are settled first because the log texts and the settings key below use the final
// ones.
uint32_t Treference_work_manager::register_entry(Treference_work_data& e,
                                                 const std::string& read_full,
                                                 const std::string& read_short, bool has_required,
                                                 const uint8_t bytes[3]) {
  std::string full = read_full, brief = read_short;

  const bool legacy = Legacy_RW(full.c_str(), brief.c_str());
  if (legacy) {
    if (index(full.c_str()) != NO_REFERENCE_WORK) {
      log_event((e.file_name + "|" + full).c_str(), LOG_DUPLICATE_LEGACY_FULL_NAME);
      left_out(e.file_name, "A work of the same full name (" + full + ") is installed.");
      return NO_REFERENCE_WORK;
    }
    if (index(brief.c_str()) != NO_REFERENCE_WORK) {
      log_event((e.file_name + "|" + brief).c_str(), LOG_DUPLICATE_LEGACY_SHORT_NAME);
      left_out(e.file_name, "A work of the same short name (" + brief + ") is installed.");
      return NO_REFERENCE_WORK;
    }
  }
  // Both names take the number together, even when only one of them collides.
  for (uint32_t n = 2; index(full.c_str()) != NO_REFERENCE_WORK ||
                       index(brief.c_str()) != NO_REFERENCE_WORK;
       ++n) {
    full = read_full + " (" + std::to_string(n) + ")";
    brief = read_short + " (" + std::to_string(n) + ")";
  }
  e.full_name = full;
  e.short_name = brief;

  // A work without a version item counts as made for 3.0.0. That lets a non-static work through on
  // any engine from 3.0.0 on, but a static one then fails the test for major version 4 below
  // unless its title is a legacy one.
  Tversion required(3, 0, 0);
  if (has_required) required = Tversion(bytes[0], bytes[1], bytes[2]);
  if (EngineVersion < required) {
    const std::string text = brief + "|" + Tversion_interface::text(EngineVersion) + "|" +
                             Tversion_interface::text(required) + "|" +
                             base_with_extension(e.file_name) + "|" +
                             drive_and_directory(e.file_name);
    log_event(text.c_str(), LOG_NEWER_ENGINE);
    left_out(e.file_name, "The work needs engine version " + Tversion_interface::text(required) +
                              "; this engine is " + Tversion_interface::text(EngineVersion) + ".");
    return NO_REFERENCE_WORK;
  }
  if (e.is_static_ref_work && required.major < 4 && !legacy) {
    // Static works made before the engine's version 4 are opened only under a legacy title; a
    // work of this engine that reads as one has a damaged version item.
    file_open_error("The work was made for engine version " + Tversion_interface::text(required) +
                        ", and a static work older than 4.0.0 opens only under a known title.",
                    e.file_name);
    return NO_REFERENCE_WORK;
  }

  // The key holds the numbered names, so a second copy has settings of its own under "|MAP
  // (2)|Atlas (2)". Which copy gets which settings thus depends on the order of registration.
  const std::string key = "|" + brief + "|" + full;
  if (PersistentDataManager) {
    if (!PersistentDataManager->get_reference_work_active(key.c_str())) {
      const std::string reason = "The work is switched off.";
      log_event((e.file_name + "|" + reason).c_str(), LOG_NOTICE);
      left_out(e.file_name, reason);
      return NO_REFERENCE_WORK;
    }
    // A work seen for the first time gets its default stored at once, so later starts find a
    // record.
    if (!PersistentDataManager->get_ref_work_install_info(key.c_str(), e.install_info)) {
      e.install_info.publisher_view = false;
      PersistentDataManager->set_ref_work_install_info(key.c_str(), e.install_info);
    }
  }
  // Room is made ten entries at a time, so most registrations do not move the list. When it does
  // move, references and name pointers taken earlier are no longer valid.
  if (ref_work_data.size() == ref_work_data.capacity()) ref_work_data.reserve(ref_work_data.size() + 10);
  ref_work_data.push_back(e);
  return uint32_t(ref_work_data.size() - 1);
}

void Treference_work_manager::set_dll_handle(uint32_t id, platform::LibraryHandle handle) {
  check_id(id);
  ref_work_data[id].dll_handle = handle;
}

// The result is the size needed, terminating null included, whatever was copied, so a caller can
// ask with a null buffer first. A buffer smaller than that is filled to its end and gets no null.
uint32_t Treference_work_manager::api_default_path(char* buffer, uint32_t size) {
  const std::string path = default_path();
  const uint32_t result = uint32_t(path.size() + 1);
  if (buffer && size > 0) {
    if (size < result)
      std::memcpy(buffer, path.data(), size);
    else
      std::memcpy(buffer, path.c_str(), result);
  }
  return result;
}

void Treference_work_manager::api_full_name(char* buffer, uint32_t size, uint32_t id) {
  full_name(buffer, size, id);
}

void Treference_work_manager::api_short_name(char* buffer, uint32_t size, uint32_t id) {
  short_name(buffer, size, id);
}

// The ids come in ascending order. If the array cannot be created, the loop does not run and null
// is returned.
Tuint_array_api_base* Treference_work_manager::api_all_reference_works_with_section(
    uint32_t section) {
  Tuint_array_api_base* ids = _create_ua_api(0, 16);
  for (uint32_t id = 0; ids && id < count(); ++id)
    if (Treference_work(id).has_section(section)) ids->append(id);
  return ids;
}

// Fills the two lists once; later calls return early as soon as an extension is known. The text
// "|one,ka|two,kb" gives dlls "one" and "two" beside extensions "ka" and "kb". An element without
// a comma is skipped whole, which keeps the two lists in step, as get_dll_name relies on equal
// positions.
void Treference_work_manager::load_dlls_and_extensions() {
  if (!extensions.empty() || !PersistentDataManager) return;
  const char* text = PersistentDataManager->dll_and_extensions();
  if (!text || !*text) return;
  for (const std::string& element : separated_elements(text)) {
    const size_t comma = element.find(',');
    if (comma == std::string::npos) continue;
    dlls.push_back(element.substr(0, comma));
    extensions.push_back(platform::ascii_lower(element.substr(comma + 1)));
  }
}

// Only the first two characters after the last dot are compared, so with the code "ka" both "w.ka"
// and "w.kax" lead to the same library. The lists are not loaded here: before
// load_dlls_and_extensions has run, the result is empty.
std::string Treference_work_manager::get_dll_name(const char* file_name) {
  const std::string name = file_name ? file_name : "";
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string code = name.substr(dot + 1, 2);
  for (size_t i = 0; i < extensions.size(); ++i)
    if (platform::ascii_iequals(extensions[i], code)) return dlls[i];
  return {};
}

// Loads the lists itself, so it can be called first. The first listed extension is the default,
// given without a dot in a static buffer that the next call overwrites.
const char* Treference_work_manager::default_db_extension() {
  load_dlls_and_extensions();
  static std::string buffer;
  buffer = extensions.empty() ? std::string() : extensions[0];
  return buffer.c_str();
}

// Besides .KXR, a listed code followed by x marks a hybrid: with "ka" listed, "w.kax" matches and
// "w.ka" does not. The codes count only once the lists have been loaded.
bool Treference_work_manager::is_hybrid(const char* file_name) {
  const std::string name = file_name ? file_name : "";
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  if (platform::ascii_upper(name.substr(dot)) == ".KXR") return true;
  const std::string three = platform::ascii_lower(name.substr(dot + 1, 3));
  for (const std::string& code : extensions)
    if (platform::ascii_iequals(code + "x", three)) return true;
  return false;
}

bool Treference_work_manager::is_dynamic(const char* file_name) {
  const std::string name = platform::ascii_upper(file_name ? file_name : "");
  if (name.find(".KDR") != std::string::npos || name.find(".KAR") != std::string::npos)
    return true;
  const std::string given = file_name ? file_name : "";
  return !given.empty() && (given.back() == 'L' || given.back() == 'A');
}
