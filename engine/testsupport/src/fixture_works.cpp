// Works in memory filled from readable values.
#include "testsupport/fixture_works.h"

#include <cstring>
#include <sstream>

#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/strongs.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/numarray.h"
#include "kvutil/stream.h"
#include "platform/byte_order.h"

namespace {

// Builds works in memory and registers them with the reference-work manager, then fills their
// records from plain words, names and numbers. The id that add returns is what the filling methods
// use to find the work, so add has to succeed first. Words and Strong's numbers become codes
// through UintConverter, and records of codes or values are written in the output stream's form,
// which values reads back.
std::string bytes_of(const std::vector<uint32_t>& values) {
  Tblob_base* blob = _create_blob(0, 256);
  Toutstrm_base* out = _create_outstrm(blob);
  for (uint32_t v : values) *out << v;
  out->DestroySelf();
  std::string bytes(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  blob->DestroySelf();
  return bytes;
}

}  // namespace

// Both names are stored before the manager is given the work. If it refuses, the work is deleted
// here and NO_REFERENCE_WORK is returned; otherwise the pointer is kept under its id.
uint32_t Tfixture_works::add(const std::string& file, const std::string& full,
                             const std::string& brief) {
  auto* w = new Tmemory_reference_work(file);
  w->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, full);
  w->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, brief);
  const uint32_t id = ReferenceWorkManager->load_cache(w, file.c_str());
  if (id == NO_REFERENCE_WORK) {
    delete w;
    return id;
  }
  _works.emplace_back(id, w);
  return id;
}

// An unknown id gives null, which the methods below do not test for.
Tmemory_reference_work* Tfixture_works::work(uint32_t id) const {
  for (const auto& [i, w] : _works)
    if (i == id) return w;
  return nullptr;
}

uint32_t Tfixture_works::code(uint32_t range, uint32_t index) {
  return UintConverter->encoded(range, index);
}

// Splits at white space only, so punctuation stays part of its word. A repeated word reuses its
// table entry: "in the in" gives three codes, the first and last equal.
std::vector<uint32_t> Tfixture_works::words(uint32_t id, const std::string& text) {
  Tstrtable_base* table = work(id)->string_table(SECTION_LOCAL_WORDS);
  std::vector<uint32_t> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (!table->includes(word.c_str())) table->add(word.c_str());
    out.push_back(code(LOCAL_WORDS, table->index(word.c_str())));
  }
  return out;
}

// A number that does not parse becomes index 0, so the result keeps one code for each input.
std::vector<uint32_t> Tfixture_works::strongs(const std::vector<std::string>& numbers) {
  std::vector<uint32_t> out;
  for (const std::string& n : numbers) {
    const uint32_t key = Tstrongs_number::parse(n);
    out.push_back(code(STRONGS, key == 0xFFFFFFFFu ? 0 : key));
  }
  return out;
}

void Tfixture_works::put_codes(uint32_t id, uint32_t section, uint32_t key,
                               const std::vector<uint32_t>& codes) {
  work(id)->put(section, key, bytes_of(codes));
}

void Tfixture_works::put_values(uint32_t id, uint32_t section, uint32_t key,
                                const std::vector<uint32_t>& values) {
  work(id)->put(section, key, bytes_of(values));
}

// Writes four little-endian bytes per value instead of the stream's form: 258 is stored as 02 01
// 00 00.
void Tfixture_works::put_u32s(uint32_t id, uint32_t section, uint32_t key,
                              const std::vector<uint32_t>& values) {
  std::string bytes;
  for (uint32_t v : values) platform::append_le32(bytes, v);
  work(id)->put(section, key, bytes);
}

// Returns the index of the first name, or 0xFFFFFFFF for an empty list.
uint32_t Tfixture_works::add_names(uint32_t id, uint32_t section,
                                   const std::vector<std::string>& names) {
  Tstrtable_base* table = work(id)->string_table(section);
  uint32_t first = 0xFFFFFFFFu;
  for (const std::string& name : names) {
    table->add(name.c_str());
    if (first == 0xFFFFFFFFu) first = table->index(name.c_str());
  }
  return first;
}

std::vector<uint32_t> Tfixture_works::values(uint32_t id, uint32_t section, uint32_t key) const {
  const std::string bytes = work(id)->get(section, key);
  Tblob_base* blob = _create_blob(0, 256);
  blob->resize(uint32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(blob->get_buffer(), bytes.data(), bytes.size());
  Tinstrm_base* in = _create_instrm(blob, 0);
  Tnumeric_array_base* array = _create_uintarray(0, 16);
  *in >> *array;
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < array->count(); ++i) out.push_back((*array)[i]);
  // The stream reads from the blob, so it is destroyed before it.
  array->DestroySelf();
  in->DestroySelf();
  blob->DestroySelf();
  return out;
}
