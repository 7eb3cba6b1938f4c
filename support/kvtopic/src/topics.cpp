/*
 * Keeps topics and lists of topic ids over a topic database, and exports functions that create or
 * copy them on the heap. A list works out membership, intersection and removal on its own ids, in
 * their stored order, while aliases, includes, extraction and sorting go through the database.
 * Lists arriving as the base type are cast straight to Ttopic_list, so they must really be of that
 * class. Methods that consult the database need it to be non-null.
 */
#include <algorithm>
#include <string>

#include "topic_classes.h"

namespace kvtopic {

namespace {

uint32_t next_list_serial = 0;

// A null list counts as empty. The result refers to the list's own storage, so a caller that
// changes that list while reading must copy it first.
const std::vector<uint32_t>& ids_of(const Ttopic_list_base* list) {
  static const std::vector<uint32_t> none;
  return list ? static_cast<const Ttopic_list*>(list)->ids() : none;
}

}  // namespace

// The returned text stays valid until the next call of this overload on whichever topic, since
// they share one static buffer; the overload taking a work has its own.
const char* Ttopic::name() {
  static std::string buffer;
  buffer = _database->name(_id);
  return buffer.c_str();
}

const char* Ttopic::name(Treference_work_api_base* work) {
  static std::string buffer;
  buffer = _database->name(_id, work);
  return buffer.c_str();
}

Ttopic_list::Ttopic_list(Ttopic_database_base* database)
    : _database(database), _serial_number(next_list_serial++) {}

// A copy takes a serial number of its own but keeps the source's database pointer.
Ttopic_list::Ttopic_list(const Ttopic_list& other)
    : Ttopic_list_base(), _ids(other._ids), _database(other._database),
      _serial_number(next_list_serial++) {}

bool Ttopic_list::contains(uint32_t id) const {
  return std::find(_ids.begin(), _ids.end(), id) != _ids.end();
}

void Ttopic_list::add(uint32_t id, bool unique) {
  if (unique && contains(id)) return;
  _ids.push_back(id);
}

void Ttopic_list::add(const Ttopic_list_base* other) {
  // A copy: the other list may be this one.
  const std::vector<uint32_t> ids = ids_of(other);
  for (uint32_t id : ids) add(id, true);
}

void Ttopic_list::add_aliases() {
  Ttopic_list_base* self = this;
  _database->add_aliases(self);
}

void Ttopic_list::add_includes() {
  Ttopic_list_base* self = this;
  _database->add_includes(self);
}

void Ttopic_list::add_aliases_and_includes() {
  // An include may have aliases and an alias may have includes, so both steps repeat until a round
  // adds nothing: growth from 3 to 5 ids brings another round, 5 to 5 ends the loop.
  size_t before;
  do {
    before = _ids.size();
    add_aliases();
    add_includes();
  } while (_ids.size() > before);
}

void Ttopic_list::get_extracted(const char* text) {
  Tnumeric_array_base* ids = nullptr;
  _database->get_extracted(ids, text);
  _ids = values_of(ids);
  if (ids) ids->DestroySelf();
}

void Ttopic_list::intersect(const Ttopic_list_base* other) {
  const std::vector<uint32_t> keep = ids_of(other);
  // Going backwards keeps the positions still to visit unmoved by an erase, and testing before the
  // decrement lets an empty list skip the loop. {4, 7, 9} with {9, 4} gives {4, 9}.
  for (size_t position = _ids.size(); position-- > 0;)
    if (std::find(keep.begin(), keep.end(), _ids[position]) == keep.end())
      _ids.erase(_ids.begin() + position);
}

void Ttopic_list::intersect(Treference_work_api_base* work) {
  Ttopic_list of_work(_database);
  of_work.set(work, false);
  intersect(&of_work);
}

void Ttopic_list::remove(uint32_t id) {
  // Takes out the first match alone: 3 removed from {3, 5, 3} leaves {5, 3}.
  auto it = std::find(_ids.begin(), _ids.end(), id);
  if (it != _ids.end()) _ids.erase(it);
}

void Ttopic_list::remove(const Ttopic_list_base* other) {
  const std::vector<uint32_t> ids = ids_of(other);
  for (uint32_t id : ids) remove(id);
}

void Ttopic_list::remove_element(uint32_t index) {
  if (index < _ids.size()) _ids.erase(_ids.begin() + index);
}

void Ttopic_list::remove_no_text(Treference_work_api_base* work) {
  for (size_t position = _ids.size(); position-- > 0;)
    if (!_database->has_text(_ids[position], work)) _ids.erase(_ids.begin() + position);
}

void Ttopic_list::set(bool with_text) {
  _ids.clear();
  for (uint32_t id = 0, n = _database->count(); id < n; ++id) _ids.push_back(id);
  if (with_text) remove_no_text();
}

void Ttopic_list::set(Treference_work_api_base* work, bool with_text) {
  Ttopic_list_base* self = this;
  _database->get(self, work, with_text);
}

void Ttopic_list::sort() {
  Tnumeric_array_base* ids = nullptr;
  assign(ids, _ids);
  _database->sort(ids);
  _ids = values_of(ids);
  ids->DestroySelf();
}

Ttopic_list_base& Ttopic_list::operator=(uint32_t id) {
  _ids.assign(1, id);
  return *this;
}

Ttopic_list_base& Ttopic_list::operator=(const Tnumeric_array_base* ids) {
  _ids = values_of(const_cast<Tnumeric_array_base*>(ids));
  return *this;
}

bool Ttopic_list::operator==(const Ttopic_list_base* other) const {
  // Order and duplicates count, so {1, 2} differs from {2, 1}; null is unequal even to an empty
  // list.
  return other && _ids == ids_of(other);
}

}  // namespace kvtopic

using kvtopic::Ttopic;
using kvtopic::Ttopic_list;

VELDARO_EXPORT Ttopic_base* _create_topic_default(Ttopic_database_base* database) {
  return new Ttopic(0xFFFFFFFFu, database);
}

VELDARO_EXPORT Ttopic_base* _create_topic_topicid(uint32_t id, Ttopic_database_base* database) {
  return new Ttopic(id, database);
}

VELDARO_EXPORT Ttopic_base* _create_topic_topicname(const char* name,
                                                    Ttopic_database_base* database) {
  return new Ttopic(database ? database->id(name) : 0xFFFFFFFFu, database);
}

VELDARO_EXPORT Ttopic_base* _create_topic_rw(Treference_work_api_base* work, uint32_t local,
                                             Ttopic_database_base* database) {
  return new Ttopic(database ? database->id(work, local) : 0xFFFFFFFFu, database);
}

VELDARO_EXPORT Ttopic_base* _copy_topic(Ttopic_base* const* source) {
  if (!source || !*source) return nullptr;
  const Ttopic* topic = static_cast<const Ttopic*>(*source);
  return new Ttopic(*topic);
}

VELDARO_EXPORT Ttopic_list_base* _create_topiclst(Ttopic_database_base* database, bool all) {
  auto* list = new Ttopic_list(database);
  // With all set the database must not be null, since the fill asks it for the count.
  if (all) list->set(false);
  return list;
}

VELDARO_EXPORT Ttopic_list_base* _create_topiclst_topicid(uint32_t id,
                                                         Ttopic_database_base* database) {
  auto* list = new Ttopic_list(database);
  *list = id;
  return list;
}

VELDARO_EXPORT Ttopic_list_base* _create_topiclst_rw(Treference_work_api_base* work,
                                                    Ttopic_database_base* database,
                                                    bool with_text) {
  auto* list = new Ttopic_list(database);
  list->set(work, with_text);
  return list;
}

VELDARO_EXPORT Ttopic_list_base* _copy_topiclst(const Ttopic_list_base* source) {
  if (!source) return nullptr;
  return new Ttopic_list(*static_cast<const Ttopic_list*>(source));
}
