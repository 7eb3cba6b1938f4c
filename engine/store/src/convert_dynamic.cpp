// The conversion of an old dynamic file (.KDR, .KAR, .KXR) into the format of the default
// database library: every record and string table copied into a new file beside the old one,
// which stays where it is.
#include <memory>

#include "engine_api/exceptions.h"
#include "engine_store/kavrel_rw_interface.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// The letter of the new extension for an old one: its kind (dynamic, archive, hybrid half).
std::string kind_letter(const std::string& old_extension) {
  const std::string ext = platform::ascii_upper(old_extension);
  if (ext == ".KDR") return "L";
  if (ext == ".KAR") return "A";
  if (ext == ".KXR") return "X";
  return {};
}

// Reads a record; false when the read fails or raises.
bool read_record(Tkavrel_rw_interface& work, uint32_t section, uint32_t key, Tblob_base* blob) {
  // One blob serves all records, so it is emptied first; otherwise a read that delivers nothing
  // would leave the previous record's bytes to be taken for this one.
  blob->resize(0);
  try {
    return work.read(section, key, blob);
  } catch (const Xlarkmoor&) {
    return false;
  }
}

}  // namespace

// Returns true once the copy has run to its end, even if some text records were left out; their
// sections and keys stand at matching positions in bad_sections and bad_keys. The library of the
// new file stays loaded through handle, which passes to the caller.
bool Treference_work_manager::convert_to_default_dynamic(const std::string& old_file,
                                                         std::string& new_file,
                                                         platform::LibraryHandle& handle,
                                                         std::vector<uint32_t>& bad_sections,
                                                         std::vector<uint32_t>& bad_keys) {
  bad_sections.clear();
  bad_keys.clear();
  const std::string code = default_db_extension();
  if (code.empty()) return false;
  const platform::PathParts old_parts = platform::split_path(old_file);
  // With the code "xy", notes.KAR becomes notes.xyA; an extension that is not one of the three
  // adds no letter.
  const std::string new_name = old_parts.base + "." + code + kind_letter(old_parts.ext);
  std::string directory;
  // A file of that name is never overwritten: its path is reported in new_file and the result is
  // false.
  if (file_exists(new_name, directory)) {
    new_file = directory + new_name;
    return false;
  }
  new_file = old_parts.drive + old_parts.dir + new_name;
  const std::string library = get_dll_name(new_file.c_str());
  std::string reason;
  if (!create_kavrel_rw(library, new_file, reason, 0)) {
    set_last_error(RWM_CONVERSION_NOT_CREATED);
    file_create_error(reason, new_file);
    return false;
  }
  TKavrel_DB* target_db = get_kavrel_rw(library, new_file, handle, reason, 0);
  if (!target_db) {
    set_last_error(RWM_CONVERSION_NOT_OPENED);
    file_open_error(reason, new_file);
    return false;
  }
  auto target = std::make_unique<Tkavrel_rw_interface>(target_db, new_file.c_str(), false);
  platform::LibraryHandle old_handle = nullptr;
  TKavrel_DB* source_db = get_kavrel_rw(KVDB_LIBRARY, old_file, old_handle, reason, 0);
  if (!source_db) {
    set_last_error(RWM_CONVERSION_NOT_OPENED);
    file_open_error(reason, old_file);
    return false;
  }
  {
    Tkavrel_rw_interface source(source_db, old_file.c_str(), false);
    const uint64_t old_size = platform::file_size(platform::resolve_path(old_file));
    // The file's size serves as the record limit. It is capped because the setter is given an
    // int32_t: a file of 3 GiB gives 2147483647.
    source.set_max_record_size(old_size > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(old_size));
    Tscoped_blob blob;
    // The test comes before the decrement, so the unsigned counter runs from SECTION_COUNT - 1
    // down to 0 and stops without wrapping.
    for (uint32_t section = SECTION_COUNT; section-- > 0;) {
      if (is_string_table_section(section)) {
        if (source.has_section(section))
          target->string_table(section)->set(source.string_table(section));
        continue;
      }
      for (uint32_t key = source.last_key(section); key != NO_KEY;
           key = source.prior_key(section, key)) {
        bool bad = !read_record(source, section, key, blob.get());
        // An empty verse-range note counts as bad even when its read succeeded.
        if (section == SECTION_VERSE_RANGE_COMMENTARY && blob.size() == 0) bad = true;
        if (bad && is_text_section(section)) {
          bad_sections.push_back(section);
          bad_keys.push_back(key);
          continue;
        }
        target->write(section, key, blob.get());
      }
    }
  }
  // The target is closed before success is reported. The source ended with the block above, so it
  // no longer needs the old library when that is unloaded.
  target.reset();
  platform::free_library(old_handle);
  return true;
}
