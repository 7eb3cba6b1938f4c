#pragma once
// Topics across reference works (libkvtopic.so).
//
// A topic is a subject name known across all works, identified by its global topic id: its id in
// the topic-name database that the engine's cache supplies (libatd). Every work numbers its own
// topics (local numbers: positions in its topic-name table, section 40) and keeps, per topic, its
// aliases (section 37) and includes (section 38); section 41 holds topic texts.
//
// Stored form in a work (arrays written as variable-length codes to the end of the record):
//   (37, local)  the alias group: each member's local number + the first TOPIC code of the
//                unsigned-integer converter, passed through the work's common-value optimize
//   (38, local)  the included topics, encoded the same way
//   (10, 8)      global id of each local topic, 0xFFFFFFFF for one not yet given an id
//   (10, 25/26/28) local numbers with alias / include / text records, then one dropped element
//
// Ttopic_database joins the works: for every registered work the map from local numbers to global
// ids and the set of global ids with text there, and for every global id its aliases and includes
// gathered from all works. Ttopic and Ttopic_list are value objects over it.
//
// Objects made by the factories belong to the caller and end with DestroySelf. Texts returned
// by address live in a text kept by the library until the same operation is called again.
#include <cstdint>

#include "kvutil/apibase.h"
#include "kvutil/numarray.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"
#include "rwapi/manager_api.h"
#include "rwapi/reference_work_api.h"

#define KVTOPIC_INTERFACE __attribute__((visibility("default")))

class Ttopic_list_base;
class Ttopic_interface_base;

class KVTOPIC_INTERFACE Ttopic_database_base {
 public:
  // The global id of the name (registering it when new).
  virtual uint32_t add(const char* name) = 0;
  // Adds every alias of every id in the list, following chains to their end.
  virtual void add_aliases(Ttopic_list_base*& list) = 0;
  virtual void add_includes(Ttopic_list_base*& list) = 0;
  virtual uint32_t count() = 0;
  // The global ids of the work's topics in local order (only those with text there when asked).
  virtual void get(Ttopic_list_base*& list, Treference_work_api_base* work, bool with_text) = 0;
  virtual void get_aliases(Ttopic_list_base*& list, uint32_t id) = 0;
  // The ids of the known topic names found in a text, longest first.
  virtual void get_extracted(Tnumeric_array_base*& ids, const char* text) = 0;
  virtual void get_includes(Ttopic_list_base*& list, uint32_t id) = 0;
  virtual bool has_text(uint32_t id) = 0;
  virtual bool has_text(uint32_t id, Treference_work_api_base* work) = 0;
  virtual bool has_topics(Treference_work_api_base* work) = 0;
  virtual uint32_t id(const char* name) = 0;
  // The local number of a global id in the work; 0xFFFFFFFF when it has none.
  virtual uint32_t id(uint32_t id, Treference_work_api_base* work) = 0;
  // The global id of a local topic of the work; 0xFFFFFFFF when there is none.
  virtual uint32_t id(Treference_work_api_base* work, uint32_t local) = 0;
  virtual void initialize() = 0;
  virtual void install(Treference_work_api_base* work) = 0;
  virtual bool is_seeded(uint32_t id) = 0;
  virtual bool is_valid(uint32_t id) = 0;
  virtual bool is_valid(uint32_t id, Treference_work_api_base* work) = 0;
  virtual bool is_valid(Treference_work_api_base* work, uint32_t local) = 0;
  virtual const char* name(uint32_t id) = 0;
  // The work's own spelling of the topic.
  virtual const char* name(uint32_t id, Treference_work_api_base* work) = 0;
  virtual void sort(Tnumeric_array_base*& ids) = 0;
  virtual void DestroySelf() = 0;
  // Registers the work's topics from local number first on.
  virtual void add(Ttopic_interface_base* topics, Treference_work_api_base* work,
                   uint32_t first) = 0;

 protected:
  ~Ttopic_database_base() = default;
};

class KVTOPIC_INTERFACE Ttopic_interface_api_base : public Tapi_base {
 public:
  virtual uint32_t api_count() = 0;
  virtual uint32_t api_define(char* name) = 0;
  virtual bool api_has_text(uint32_t topic) = 0;
  virtual uint32_t api_index(char* name) = 0;
  virtual bool api_is_valid(uint32_t topic) = 0;
  virtual char* api_name(uint32_t topic) = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Ttopic_interface_api_base() override = default;
};

class KVTOPIC_INTERFACE Ttopic_interface_api : public Ttopic_interface_api_base {
 protected:
  ~Ttopic_interface_api() override = default;
};

class KVTOPIC_INTERFACE Ttopic_interface_base : public Ttopic_interface_api {
 public:
  virtual void add_alias(uint32_t topic1, uint32_t topic2) = 0;
  virtual void add_include(uint32_t main, uint32_t included) = 0;
  // A null ids pointer receives a new array owned by the caller.
  virtual void get_global_ids(Tnumeric_array_base*& ids) = 0;
  virtual bool is_valid(uint32_t topic) = 0;
  virtual uint32_t id(const char* name) = 0;
  virtual uint32_t count() = 0;
  virtual void get_aliases(uint32_t topic, Tnumeric_array_base*& out) = 0;
  virtual void get_includes(uint32_t topic, Tnumeric_array_base*& out) = 0;
  // New arrays owned by the caller.
  virtual Tnumeric_array_base* has_alias() = 0;
  virtual bool has_alias(uint32_t topic) = 0;
  virtual Tnumeric_array_base* has_include() = 0;
  virtual bool has_include(uint32_t topic) = 0;
  virtual Tnumeric_array_base* has_text() = 0;
  virtual bool has_text(uint32_t topic) = 0;

 protected:
  ~Ttopic_interface_base() override = default;
};

class KVTOPIC_INTERFACE Ttopic_base {
 public:
  virtual void get_aliases(Ttopic_list_base*& list) = 0;
  virtual void get_includes(Ttopic_list_base*& list) = 0;
  virtual bool has_text() = 0;
  virtual bool has_text(Treference_work_api_base* work) = 0;
  virtual uint32_t id() = 0;
  virtual uint32_t id(Treference_work_api_base* work) = 0;
  virtual bool is_in(Treference_work_api_base* work) = 0;
  virtual bool is_seeded() = 0;
  virtual bool is_valid() = 0;
  virtual const char* name() = 0;
  virtual const char* name(Treference_work_api_base* work) = 0;
  virtual void set(const char* name) = 0;
  virtual void set(uint32_t id) = 0;
  virtual void set(Treference_work_api_base* work, uint32_t local) = 0;
  virtual Ttopic_base& operator=(const char* name) = 0;
  virtual Ttopic_base& operator=(uint32_t id) = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Ttopic_base() = default;
};

class KVTOPIC_INTERFACE Ttopic_list_base {
 public:
  virtual void add(uint32_t id, bool unique) = 0;
  virtual void add(Ttopic_base* topic) = 0;
  virtual void add(const Ttopic_list_base* other) = 0;
  virtual void add_aliases() = 0;
  virtual void add_aliases_and_includes() = 0;
  virtual void add_includes() = 0;
  virtual void clear() = 0;
  virtual bool contains(uint32_t id) const = 0;
  virtual bool contains(Ttopic_base* topic) const = 0;
  virtual uint32_t count() const = 0;
  virtual void get_extracted(const char* text) = 0;
  virtual bool has_index(uint32_t index) const = 0;
  virtual void intersect(const Ttopic_list_base* other) = 0;
  virtual void intersect(Treference_work_api_base* work) = 0;
  virtual void remove(uint32_t id) = 0;
  virtual void remove(Ttopic_base* topic) = 0;
  virtual void remove(const Ttopic_list_base* other) = 0;
  virtual void remove_element(uint32_t index) = 0;
  virtual void remove_no_text() = 0;
  virtual void remove_no_text(Treference_work_api_base* work) = 0;
  virtual void set(bool with_text) = 0;
  virtual void set(Treference_work_api_base* work, bool with_text) = 0;
  virtual void set_extracted(const char* text) = 0;
  virtual void sort() = 0;
  virtual Ttopic_list_base& operator=(uint32_t id) = 0;
  virtual Ttopic_list_base& operator=(Ttopic_base* topic) = 0;
  virtual Ttopic_list_base& operator=(const Tnumeric_array_base* ids) = 0;
  virtual Ttopic_list_base& operator&=(const Ttopic_list_base* other) = 0;
  virtual Ttopic_list_base& operator+=(uint32_t id) = 0;
  virtual Ttopic_list_base& operator+=(Ttopic_base* topic) = 0;
  virtual Ttopic_list_base& operator+=(const Ttopic_list_base* other) = 0;
  virtual Ttopic_list_base& operator-=(uint32_t id) = 0;
  virtual Ttopic_list_base& operator-=(Ttopic_base* topic) = 0;
  virtual Ttopic_list_base& operator-=(const Ttopic_list_base* other) = 0;
  virtual bool operator==(const Ttopic_list_base* other) const = 0;
  virtual bool operator!=(const Ttopic_list_base* other) const = 0;
  // The id at that position (the position must exist).
  virtual uint32_t& operator[](uint32_t index) = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Ttopic_list_base() = default;
};

VELDARO_EXPORT Ttopic_base* _create_topic_default(Ttopic_database_base* database);
VELDARO_EXPORT Ttopic_base* _create_topic_topicid(uint32_t id, Ttopic_database_base* database);
VELDARO_EXPORT Ttopic_base* _create_topic_topicname(const char* name,
                                                    Ttopic_database_base* database);
VELDARO_EXPORT Ttopic_base* _create_topic_rw(Treference_work_api_base* work, uint32_t local,
                                             Ttopic_database_base* database);
VELDARO_EXPORT Ttopic_base* _copy_topic(Ttopic_base* const* source);
VELDARO_EXPORT Ttopic_list_base* _create_topiclst(Ttopic_database_base* database, bool all);
VELDARO_EXPORT Ttopic_list_base* _create_topiclst_topicid(uint32_t id,
                                                         Ttopic_database_base* database);
VELDARO_EXPORT Ttopic_list_base* _create_topiclst_rw(Treference_work_api_base* work,
                                                    Ttopic_database_base* database,
                                                    bool with_text);
VELDARO_EXPORT Ttopic_list_base* _copy_topiclst(const Ttopic_list_base* source);
VELDARO_EXPORT Ttopic_interface_base* _create_topicint(Treference_work_api_base* work,
                                                       Tuint_converter_base* converter,
                                                       Ttopic_database_base* database);
VELDARO_EXPORT Ttopic_database_base* _create_topicdb(Tcache_base* cache,
                                                     Treference_work_manager_api_base* manager,
                                                     Tuint_converter_base* converter);
