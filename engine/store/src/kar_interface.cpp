/*
 * Reads and writes a companion work that the reference work manager finds by its bare file name.
 * Construction only looks for an installed companion; as long as there is none, reads answer
 * false, null or 0. The first write with something to store has the manager create and install it
 * through create_kar. Contents that belong to a Tqa_interface are stored under its index in one
 * fixed section, and other records under the section and key the caller gives.
 */
#include "engine_store/kar_interface.h"

#include <cstring>

#include "engine_store/engine_globals.h"
#include "engine_store/qa_interface.h"
#include "engine_store/reference_work_manager.h"
#include "platform/paths.h"

std::string Tkar_interface::archive_extension() {
  const std::string code = ReferenceWorkManager ? ReferenceWorkManager->default_db_extension() : "";
  // An extension code of "ABC" gives ".ABCA"; without a manager or a code it is ".KAR".
  return code.empty() ? ".KAR" : "." + code + "A";
}

std::string Tkar_interface::without_extension(const std::string& file_name) {
  return with_extension(file_name, "");
}

std::string Tkar_interface::file_and_extension(const std::string& path) {
  // Both separators count, so "a\b/c.KAR" gives "c.KAR"; a path without one is returned whole.
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

Tkar_interface::Tkar_interface(const std::string& file_name) {
  std::string name = file_name;
  // A name that already has an extension keeps it.
  if (file_extension(name).empty()) name += archive_extension();
  _file_name = platform::full_path(name);
  if (ReferenceWorkManager)
    _reference_work = Treference_work(
        ReferenceWorkManager->index(file_and_extension(_file_name).c_str()));
}

// Answers true at once when the companion exists, so the writing methods can call it each time.
bool Tkar_interface::create_kar() {
  if (exists()) return true;
  if (!ReferenceWorkManager) return false;
  const std::string name = file_and_extension(_file_name);
  const std::string path = ReferenceWorkManager->create_reference_work(
      _file_name.c_str(), "", "", name.c_str(), name.c_str(), "", 'A', 0);
  if (path.empty()) return false;
  // From here on the path the manager returned counts, not the one asked for.
  _file_name = path;
  ReferenceWorkManager->install(path.c_str(), &_reference_work, true, nullptr, nullptr, 0);
  // The result of install is not looked at; whether the work is now there decides.
  return exists();
}

bool Tkar_interface::read(const Tqa_interface& qa, Tblob_base* blob) {
  _id = qa.index();
  // Emptied before the lookup, so a false answer does not leave an older record in the blob.
  // Unlike in write, the blob must not be null.
  blob->resize(0);
  return exists() && _reference_work.read(SECTION_KAR_CONTENTS, _id, blob);
}

bool Tkar_interface::write(const Tqa_interface& qa, Tblob_base* blob) {
  _id = qa.index();
  // Tested before create_kar can run, so an attempt to store nothing creates no file.
  if (!blob || !blob->has_data()) return false;
  return write(SECTION_KAR_CONTENTS, _id, blob->pointer(0), blob->size());
}

bool Tkar_interface::write(uint32_t section, uint32_t key, const void* data, uint32_t size) {
  return create_kar() && _reference_work.write(section, key, data, size);
}

bool Tkar_interface::string_table_add(uint32_t section, const char* text) {
  // A null text is added as an empty string.
  if (!create_kar()) return false;
  Tstrtable_base* table = _reference_work.string_table(section);
  if (!table || table->add(text ? text : "").Code != 0) return false;
  // The companion is open in batch mode: the table reaches its file now, not at closing.
  return _reference_work.flush_string_tables();
}

bool Tkar_interface::has_section(uint32_t section) {
  return exists() && _reference_work.has_section(section);
}

Tstrtable_base* Tkar_interface::string_table(uint32_t section) {
  // Null means there is no companion yet; asking for a table does not create one.
  return exists() ? _reference_work.string_table(section) : nullptr;
}

uint32_t Tkar_interface::data_size(uint32_t section, uint32_t key) {
  return has_section(section) ? _reference_work.data_size(section, key) : 0;
}

bool Tkar_interface::read(uint32_t section, uint32_t key, void* buffer, uint32_t size) {
  return exists() && _reference_work.read(section, key, buffer, size);
}
