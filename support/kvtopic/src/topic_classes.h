/*
 * A topic has two numbers: a local one, its index in the name table of one work, and a global id,
 * its number in the topic-name library shared across works. Ttopic_interface reads and writes the
 * topics of one work in local numbers. Ttopic_database gathers them under global ids through
 * install or add and answers questions that need both numbers. Ttopic wraps one global id and
 * Ttopic_list a vector of them, each with a database pointer. Until a work is registered in the
 * database, queries about it give false, 0xFFFFFFFF or an empty result.
 */
#pragma once
// The classes behind the exported topic interfaces.
#include <map>
#include <string>
#include <vector>

#include "atd/topic_database.h"
#include "kvtopic/topics.h"
#include "kvutil/strtable.h"

namespace kvtopic {

// Reads the variable-length codes of a work's record; empty when there is none.
std::vector<uint32_t> read_codes(Treference_work_api_base* work, uint32_t section, uint32_t key);
// Writes the values as variable-length codes.
bool write_codes(Treference_work_api_base* work, uint32_t section, uint32_t key,
                 const std::vector<uint32_t>& values);
// Copies the elements, so the result outlives the array; a null array gives an empty vector.
std::vector<uint32_t> values_of(Tnumeric_array_base* array);
// Replaces the whole content. A null pointer receives a newly created array, which the caller must
// release; an existing array is resized and reused.
void assign(Tnumeric_array_base*& array, const std::vector<uint32_t>& values);

// Works in local numbers, 0 to count() - 1. Topic data is not held in members, so a query reads
// the work again.
class Ttopic_interface final : public Ttopic_interface_base {
 public:
  // The pointers are kept but not owned, so they must outlive this object. The database may be
  // null; topics without a stored global id then stay at 0xFFFFFFFF.
  Ttopic_interface(Treference_work_api_base* work, Tuint_converter_base* converter,
                   Ttopic_database_base* database);
  ~Ttopic_interface() override = default;

  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}
  uint32_t api_count() override { return count(); }
  uint32_t api_define(char* name) override;
  bool api_has_text(uint32_t topic) override { return has_text(topic); }
  uint32_t api_index(char* name) override { return id(name); }
  bool api_is_valid(uint32_t topic) override { return is_valid(topic); }
  char* api_name(uint32_t topic) override;
  // Only for objects made with new. Ttopic_database::install keeps its interface on the stack and
  // must not call this.
  void DestroySelf() override { delete this; }
  void add_alias(uint32_t topic1, uint32_t topic2) override;
  void add_include(uint32_t main, uint32_t included) override;
  void get_global_ids(Tnumeric_array_base*& ids) override;
  bool is_valid(uint32_t topic) override;
  uint32_t id(const char* name) override;
  uint32_t count() override;
  void get_aliases(uint32_t topic, Tnumeric_array_base*& out) override;
  void get_includes(uint32_t topic, Tnumeric_array_base*& out) override;
  // The overloads without an argument return a new array of local topics, which the caller must
  // release; those with a topic answer for that topic alone.
  Tnumeric_array_base* has_alias() override;
  bool has_alias(uint32_t topic) override;
  Tnumeric_array_base* has_include() override;
  bool has_include(uint32_t topic) override;
  Tnumeric_array_base* has_text() override;
  bool has_text(uint32_t topic) override;

  // Local numbers stored under the topic in section 37 (aliases) or 38 (includes), empty when
  // there is no record. A list written by add_alias also holds the topic itself.
  std::vector<uint32_t> relation(uint32_t section, uint32_t topic);
  // One global id for each local topic, in local order, so entry k belongs to topic k. Topics
  // without a stored id are added to the database by name, so this query can change the database.
  std::vector<uint32_t> global_ids();
  std::vector<uint32_t> topics_with(uint32_t item, uint32_t section);

 private:
  // The inverse of relation; an empty list deletes the record.
  void write_relation(uint32_t topic, uint32_t section, const std::vector<uint32_t>& locals);
  std::vector<uint32_t> stored_global_ids();

  // Can be null, so count, is_valid and id test the result before using it.
  Tstrtable_base* names() { return _work->api_string_table_strtable(40); }
  Treference_work_api_base* _work;
  Tuint_converter_base* _converter;
  Ttopic_database_base* _database;
  uint32_t _serial_number;
};

// Joins the topics of the registered works under global ids. Relations are the union of what the
// works state: if one work pairs 12 with 40 and another pairs 12 with 7, the entry for 12 holds
// both.
class Ttopic_database final : public Ttopic_database_base {
 public:
  // The pointers are stored without ownership. With a null cache there are no names: count() is 0
  // and no global id is valid.
  Ttopic_database(Tcache_base* cache, Treference_work_manager_api_base* manager,
                  Tuint_converter_base* converter)
      : _cache(cache), _manager(manager), _converter(converter) {}

  uint32_t add(const char* name) override;
  // Follows aliases only. An alias of a topic that add_includes brings in can be missed if
  // add_aliases ran first.
  void add_aliases(Ttopic_list_base*& list) override { close(list, _aliases); }
  void add_includes(Ttopic_list_base*& list) override { close(list, _includes); }
  uint32_t count() override {
    TTopic_Database* topics = names();
    return topics ? topics->Count() : 0;
  }
  void get(Ttopic_list_base*& list, Treference_work_api_base* work, bool with_text) override;
  void get_aliases(Ttopic_list_base*& list, uint32_t id) override;
  void get_extracted(Tnumeric_array_base*& ids, const char* text) override;
  void get_includes(Ttopic_list_base*& list, uint32_t id) override;
  // Text is recorded for each work, so without a work the answer is false for every id.
  bool has_text(uint32_t) override { return false; }
  bool has_text(uint32_t id, Treference_work_api_base* work) override;
  bool has_topics(Treference_work_api_base* work) override;
  uint32_t id(const char* name) override;
  // The argument order selects the direction: (id, work) turns a global id into a local number,
  // (work, local) does the reverse. For a work with ids {12, 40, 7}, all known to the library,
  // id(40, work) is 1 and id(work, 1) is 40.
  uint32_t id(uint32_t id, Treference_work_api_base* work) override;
  uint32_t id(Treference_work_api_base* work, uint32_t local) override;
  void initialize() override;
  void install(Treference_work_api_base* work) override;
  // No topic is seeded while the mark is 0xFFFFFFFF (the persistent data seeds none).
  bool is_seeded(uint32_t id) override {
    // Called for its side effect of loading _last_seeded; before that the mark is 0 and id 0 would
    // pass as seeded.
    names();
    return _last_seeded != 0xFFFFFFFFu && id <= _last_seeded;
  }
  // With 10 topics, ids 0 to 9 are valid. 0xFFFFFFFF fails for any count.
  bool is_valid(uint32_t id) override { return id < count(); }
  bool is_valid(uint32_t id, Treference_work_api_base* work) override;
  bool is_valid(Treference_work_api_base* work, uint32_t local) override;
  const char* name(uint32_t id) override;
  const char* name(uint32_t id, Treference_work_api_base* work) override;
  void sort(Tnumeric_array_base*& ids) override;
  void DestroySelf() override { delete this; }
  void add(Ttopic_interface_base* topics, Treference_work_api_base* work, uint32_t first) override;

  Tuint_converter_base* converter() const { return _converter; }

 private:
  using Relations = std::map<uint32_t, std::vector<uint32_t>>;
  void close(Ttopic_list_base*& list, const Relations& relations);
  // Null for a null or unregistered work. An empty vector means something else: the work is
  // registered but has no topics.
  const std::vector<uint32_t>* topics_of(Treference_work_api_base* work);
  void register_topics(Ttopic_interface& topics, Treference_work_api_base* work, uint32_t first);
  // The topic names and the seeded mark, asked of the cache at their first use after
  // initialize: a start whose works hold no topics never loads the topic-name library.
  TTopic_Database* names();

  // Keys and values are global ids. An entry never lists its own key and has no duplicates.
  Relations _aliases;
  // Keyed by api_id. The position in the vector is the local topic number, so the vectors must not
  // be sorted.
  std::map<uint32_t, std::vector<uint32_t>> _work_topics;
  Relations _includes;
  uint32_t _last_seeded = 0;
  // The global ids of each work's topics that have text, sorted.
  std::map<uint32_t, std::vector<uint32_t>> _text_sets;
  Tcache_base* _cache;
  Treference_work_manager_api_base* _manager;
  Tuint_converter_base* _converter;
  TTopic_Database* _names = nullptr;
  // Kept apart from _names because the cache may leave that null; the flag prevents a repeated
  // request in that case.
  bool _names_asked = false;
};

// Holds no state but the id and the database, so its answers change as works are installed. The
// database is not owned, must not be null and must outlive the topic.
class Ttopic final : public Ttopic_base {
 public:
  Ttopic(uint32_t id, Ttopic_database_base* database) : _id(id), _database(database) {}
  void get_aliases(Ttopic_list_base*& list) override { _database->get_aliases(list, _id); }
  void get_includes(Ttopic_list_base*& list) override { _database->get_includes(list, _id); }
  bool has_text() override { return _database->has_text(_id); }
  bool has_text(Treference_work_api_base* w) override { return _database->has_text(_id, w); }
  uint32_t id() override { return _id; }
  uint32_t id(Treference_work_api_base* w) override { return _database->id(_id, w); }
  bool is_in(Treference_work_api_base* w) override { return _database->is_valid(_id, w); }
  bool is_seeded() override { return _database->is_seeded(_id); }
  bool is_valid() override { return _database->is_valid(_id); }
  const char* name() override;
  const char* name(Treference_work_api_base* work) override;
  // A null name, or any name when the library is not available, sets 0xFFFFFFFF, for which
  // is_valid() is false. The former id is lost.
  void set(const char* name) override { _id = _database->id(name); }
  void set(uint32_t id) override { _id = id; }
  // The local number is converted here once; the topic does not remember the work.
  void set(Treference_work_api_base* w, uint32_t local) override { _id = _database->id(w, local); }
  Ttopic_base& operator=(const char* name) override {
    set(name);
    return *this;
  }
  Ttopic_base& operator=(uint32_t id) override {
    set(id);
    return *this;
  }
  void DestroySelf() override { delete this; }
  Ttopic_database_base* database() const { return _database; }

 private:
  uint32_t _id;
  Ttopic_database_base* _database;
};

class Ttopic_list final : public Ttopic_list_base {
 public:
  explicit Ttopic_list(Ttopic_database_base* database);
  Ttopic_list(const Ttopic_list& other);

  // Ttopic_database::close passes true for unique and depends on it to stop when relations form a
  // circle, as aliases do.
  void add(uint32_t id, bool unique) override;
  void add(Ttopic_base* topic) override { add(topic->id(), true); }
  void add(const Ttopic_list_base* other) override;
  void add_aliases() override;
  void add_aliases_and_includes() override;
  void add_includes() override;
  void clear() override { _ids.clear(); }
  bool contains(uint32_t id) const override;
  bool contains(Ttopic_base* topic) const override { return contains(topic->id()); }
  uint32_t count() const override { return uint32_t(_ids.size()); }
  void get_extracted(const char* text) override;
  bool has_index(uint32_t index) const override { return index < _ids.size(); }
  void intersect(const Ttopic_list_base* other) override;
  void intersect(Treference_work_api_base* work) override;
  void remove(uint32_t id) override;
  void remove(Ttopic_base* topic) override { remove(topic->id()); }
  void remove(const Ttopic_list_base* other) override;
  void remove_element(uint32_t index) override;
  // Without a work there is no text set to consult, so the list stays as it is.
  void remove_no_text() override {}
  void remove_no_text(Treference_work_api_base* work) override;
  void set(bool with_text) override;
  void set(Treference_work_api_base* work, bool with_text) override;
  void set_extracted(const char*) override {}
  void sort() override;
  Ttopic_list_base& operator=(uint32_t id) override;
  Ttopic_list_base& operator=(Ttopic_base* topic) override { return *this = topic->id(); }
  Ttopic_list_base& operator=(const Tnumeric_array_base* ids) override;
  Ttopic_list_base& operator&=(const Ttopic_list_base* other) override {
    intersect(other);
    return *this;
  }
  Ttopic_list_base& operator+=(uint32_t id) override {
    add(id, true);
    return *this;
  }
  Ttopic_list_base& operator+=(Ttopic_base* topic) override {
    add(topic);
    return *this;
  }
  Ttopic_list_base& operator+=(const Ttopic_list_base* other) override {
    add(other);
    return *this;
  }
  Ttopic_list_base& operator-=(uint32_t id) override {
    remove(id);
    return *this;
  }
  Ttopic_list_base& operator-=(Ttopic_base* topic) override {
    remove(topic);
    return *this;
  }
  Ttopic_list_base& operator-=(const Ttopic_list_base* other) override {
    remove(other);
    return *this;
  }
  bool operator==(const Ttopic_list_base* other) const override;
  bool operator!=(const Ttopic_list_base* other) const override { return !(*this == other); }
  // The index is not checked; test has_index first. The reference allows an id to be overwritten
  // and goes stale once the vector grows.
  uint32_t& operator[](uint32_t index) override { return _ids[index]; }
  void DestroySelf() override { delete this; }

  Ttopic_database_base* database() const { return _database; }
  const std::vector<uint32_t>& ids() const { return _ids; }

 private:
  std::vector<uint32_t> _ids;
  Ttopic_database_base* _database;
  uint32_t _serial_number;
};

}  // namespace kvtopic
