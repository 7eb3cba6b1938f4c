/*
 * Stores and reads the topics of one work: names in string table 40, and global ids and relations
 * as number lists in numbered sections. Lists pass through read_codes and write_codes; relation
 * and write_relation add the conversion between local topic numbers and the codes kept in the
 * work. Changes are written to the work at once, and later queries read them from there. Blobs,
 * streams and arrays made along the way are released with DestroySelf in the function that made
 * them, except arrays handed to the caller.
 */
#include <algorithm>
#include <cstring>

#include "kvutil/blob.h"
#include "kvutil/stream.h"
#include "topic_classes.h"

namespace kvtopic {

namespace {

constexpr uint32_t SECTION_GENERAL_DATA = 10;
constexpr uint32_t SECTION_TOPIC_EQUALITY = 37;
constexpr uint32_t SECTION_TOPIC_INCLUDES = 38;
constexpr uint32_t SECTION_TOPIC_TEXT = 41;
constexpr uint32_t ITEM_GLOBAL_IDS = 8;
constexpr uint32_t ITEM_ALIAS_KEYS = 25;
constexpr uint32_t ITEM_INCLUDE_KEYS = 26;
constexpr uint32_t ITEM_TEXT_KEYS = 28;
constexpr uint32_t NONE = 0xFFFFFFFFu;

// Shared by all interfaces; each constructor takes the current value and raises it by one.
uint32_t next_serial_number = 0;

bool contains(const std::vector<uint32_t>& values, uint32_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

Tnumeric_array_base* new_array(const std::vector<uint32_t>& values) {
  Tnumeric_array_base* array = nullptr;
  // assign creates the array because the pointer is null, so even an empty list gives an array and
  // not null.
  assign(array, values);
  return array;
}

}  // namespace

std::vector<uint32_t> values_of(Tnumeric_array_base* array) {
  std::vector<uint32_t> out;
  if (!array) return out;
  out.reserve(array->count());
  for (uint32_t i = 0; i < array->count(); ++i) out.push_back((*array)[i]);
  return out;
}

void assign(Tnumeric_array_base*& array, const std::vector<uint32_t>& values) {
  if (!array) array = _create_uintarray(0, 16);
  array->resize(uint32_t(values.size()));
  // Each element takes 4 bytes, the size of uint32_t. The copy is skipped for an empty vector,
  // whose data() may be null.
  if (!values.empty()) std::memcpy(array->to_pUint(), values.data(), values.size() * 4);
}

// A failed read and an empty record both give an empty vector, so callers cannot tell them apart.
std::vector<uint32_t> read_codes(Treference_work_api_base* work, uint32_t section, uint32_t key) {
  std::vector<uint32_t> out;
  Tblob_base* blob = _create_blob(0, 1024);
  if (work->api_read(section, key, blob) && blob->size() > 0) {
    Tnumeric_array_base* array = _create_uintarray(0, 16);
    Tinstrm_base* in = _create_instrm(blob, 0);
    *in >> *array;
    in->DestroySelf();
    out = values_of(array);
    array->DestroySelf();
  }
  blob->DestroySelf();
  return out;
}

bool write_codes(Treference_work_api_base* work, uint32_t section, uint32_t key,
                 const std::vector<uint32_t>& values) {
  Tblob_base* blob = _create_blob(0, 1024);
  Tnumeric_array_base* array = new_array(values);
  Toutstrm_base* out = _create_outstrm(blob);
  *out << *array;
  out->DestroySelf();
  array->DestroySelf();
  // A blob left empty deletes the key, so no record of zero length is stored. The result is that
  // of the write or the delete.
  const bool written = blob->size() > 0 ? work->api_write(section, key, blob)
                                        : work->api_delete_key(section, key);
  blob->DestroySelf();
  return written;
}

Ttopic_interface::Ttopic_interface(Treference_work_api_base* work, Tuint_converter_base* converter,
                                   Ttopic_database_base* database)
    : _work(work), _converter(converter), _database(database),
      _serial_number(next_serial_number++) {}

uint32_t Ttopic_interface::count() {
  Tstrtable_base* table = names();
  return table ? table->count() : 0;
}

bool Ttopic_interface::is_valid(uint32_t topic) {
  Tstrtable_base* table = names();
  return table && table->has_index(topic);
}

uint32_t Ttopic_interface::id(const char* name) {
  Tstrtable_base* table = names();
  return table && name ? table->index(name) : NONE;
}

char* Ttopic_interface::api_name(uint32_t topic) {
  static std::string buffer;
  // An invalid topic gives an empty string. The buffer is shared by all interfaces, so the pointer
  // is good only until the next call.
  buffer = is_valid(topic) ? (*names())[topic] : "";
  return buffer.data();
}

std::vector<uint32_t> Ttopic_interface::stored_global_ids() {
  std::vector<uint32_t> ids = read_codes(_work, SECTION_GENERAL_DATA, ITEM_GLOBAL_IDS);
  // Fits the list to the name table. Stored ids {5, 9} with four names become {5, 9, NONE, NONE};
  // surplus ids are cut off.
  ids.resize(count(), NONE);
  return ids;
}

std::vector<uint32_t> Ttopic_interface::global_ids() {
  std::vector<uint32_t> ids = stored_global_ids();
  Tstrtable_base* table = names();
  for (uint32_t k = 0; k < ids.size(); ++k)
    if (ids[k] == NONE && _database) ids[k] = _database->add((*table)[k]);
  return ids;
}

void Ttopic_interface::get_global_ids(Tnumeric_array_base*& ids) { assign(ids, global_ids()); }

uint32_t Ttopic_interface::api_define(char* name) {
  const uint32_t k = id(name);
  // Defining a known name changes nothing and returns its existing number.
  if (is_valid(k)) return k;
  if (!name || !*name) return NONE;
  if (_database) _database->add(name);
  // Taken before the name is added, so it is the index the new name will get.
  const uint32_t n = count();
  names()->add(name);
  // Must follow the name's addition, so that the list covers the new topic. Its slot holds NONE,
  // and global_ids later resolves it by name.
  write_codes(_work, SECTION_GENERAL_DATA, ITEM_GLOBAL_IDS, stored_global_ids());
  return n;
}

// Undoes write_relation in reverse order: decode the list, expand it with api_deoptimize, then
// subtract the first topic code. If that code is 1000, a stored 1003 is local topic 3. A code
// below the first wraps to a huge number, which add_alias and the database's gather filter out by
// range.
std::vector<uint32_t> Ttopic_interface::relation(uint32_t section, uint32_t topic) {
  Tblob_base* blob = _create_blob(0, 1024);
  std::vector<uint32_t> locals;
  if (_work->api_read(section, topic, blob) && blob->size() > 0) {
    Tnumeric_array_base* codes = _create_uintarray(0, 16);
    Tinstrm_base* in = _create_instrm(blob, 0);
    *in >> *codes;
    in->DestroySelf();
    _work->api_deoptimize(codes);
    const uint32_t first = _converter->first(TOPIC);
    for (uint32_t v : values_of(codes)) locals.push_back(v - first);
    codes->DestroySelf();
  }
  blob->DestroySelf();
  return locals;
}

void Ttopic_interface::write_relation(uint32_t topic, uint32_t section,
                                      const std::vector<uint32_t>& locals) {
  // A topic without relations has no record, which keeps has_alias and has_include right, as they
  // only test for data.
  if (locals.empty()) {
    _work->api_delete_key(section, topic);
    return;
  }
  const uint32_t first = _converter->first(TOPIC);
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  // The offset must be added before api_optimize, since relation removes it after api_deoptimize.
  for (uint32_t l : locals) *codes += l + first;
  _work->api_optimize(codes);
  std::vector<uint32_t> stored = values_of(codes);
  codes->DestroySelf();
  write_codes(_work, section, topic, stored);
}

void Ttopic_interface::get_aliases(uint32_t topic, Tnumeric_array_base*& out) {
  assign(out, relation(SECTION_TOPIC_EQUALITY, topic));
}

void Ttopic_interface::get_includes(uint32_t topic, Tnumeric_array_base*& out) {
  assign(out, relation(SECTION_TOPIC_INCLUDES, topic));
}

void Ttopic_interface::add_alias(uint32_t topic1, uint32_t topic2) {
  // Relations name valid, distinct topics of this work; anything else is refused unwritten.
  if (topic1 == topic2 || !is_valid(topic1) || !is_valid(topic2)) return;
  std::vector<uint32_t> group = relation(SECTION_TOPIC_EQUALITY, topic1);
  if (contains(group, topic2)) return;
  // A new group starts with the topic itself, so every member's record lists the full group, its
  // owner included.
  if (group.empty()) group.push_back(topic1);
  group.push_back(topic2);
  // Merges the second topic's group. If 5 has {3, 5} and 8 has {8, 9}, add_alias(5, 8) builds {3,
  // 5, 8, 9}.
  if (has_alias(topic2))
    for (uint32_t member : relation(SECTION_TOPIC_EQUALITY, topic2))
      if (!contains(group, member)) group.push_back(member);
  // The same group goes to each member, so a lookup from any of them gives the same list.
  for (uint32_t member : group)
    if (is_valid(member)) write_relation(member, SECTION_TOPIC_EQUALITY, group);
}

// Includes have a direction: only the record of main changes, and included does not point back. A
// repeated include is not written again.
void Ttopic_interface::add_include(uint32_t main, uint32_t included) {
  if (main == included || !is_valid(main) || !is_valid(included)) return;
  std::vector<uint32_t> list = relation(SECTION_TOPIC_INCLUDES, main);
  if (contains(list, included)) return;
  list.push_back(included);
  write_relation(main, SECTION_TOPIC_INCLUDES, list);
}

std::vector<uint32_t> Ttopic_interface::topics_with(uint32_t item, uint32_t section) {
  // A stored key list takes precedence over the section, even when it is empty. Its last value is
  // dropped and not reported as a topic: {2, 5, 9} gives topics 2 and 5.
  if (_work->api_has_data(SECTION_GENERAL_DATA, item)) {
    std::vector<uint32_t> keys = read_codes(_work, SECTION_GENERAL_DATA, item);
    if (!keys.empty()) keys.pop_back();
    return keys;
  }
  std::vector<uint32_t> keys;
  // Without a key list the section is walked key by key. The walk ends at NONE or at the first key
  // that has no data.
  for (uint32_t k = _work->api_first_key(section); k != NONE && _work->api_has_data(section, k);
       k = _work->api_next_key(section, k))
    keys.push_back(k);
  return keys;
}

Tnumeric_array_base* Ttopic_interface::has_alias() {
  // Each call makes a new array and keeps no pointer to it, so releasing it falls to the caller.
  // The same holds for has_include and has_text without an argument.
  return new_array(topics_with(ITEM_ALIAS_KEYS, SECTION_TOPIC_EQUALITY));
}
bool Ttopic_interface::has_alias(uint32_t topic) {
  return _work->api_has_data(SECTION_TOPIC_EQUALITY, topic);
}
Tnumeric_array_base* Ttopic_interface::has_include() {
  return new_array(topics_with(ITEM_INCLUDE_KEYS, SECTION_TOPIC_INCLUDES));
}
bool Ttopic_interface::has_include(uint32_t topic) {
  return _work->api_has_data(SECTION_TOPIC_INCLUDES, topic);
}
Tnumeric_array_base* Ttopic_interface::has_text() {
  return new_array(topics_with(ITEM_TEXT_KEYS, SECTION_TOPIC_TEXT));
}
bool Ttopic_interface::has_text(uint32_t topic) {
  return _work->api_has_data(SECTION_TOPIC_TEXT, topic);
}

}  // namespace kvtopic

VELDARO_EXPORT Ttopic_interface_base* _create_topicint(Treference_work_api_base* work,
                                                       Tuint_converter_base* converter,
                                                       Ttopic_database_base* database) {
  // The methods use work and converter without a null test, so neither may be missing. The
  // database is tested where it is used and may be null.
  if (!work || !converter) return nullptr;
  return new kvtopic::Ttopic_interface(work, converter, database);
}
