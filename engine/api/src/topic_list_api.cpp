// The api wrapper of a topic list.
#include "engine_api/topic_list_api.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_store/reference_work.h"

namespace {

// The engine's objects end through DestroySelf(), so a unique_ptr with the default delete must not
// hold them. With this deleter a topic is released on every path, exceptions included.
struct Ttopic_deleter {
  void operator()(Ttopic_base* topic) const { topic->DestroySelf(); }
};
using Ttopic_holder = std::unique_ptr<Ttopic_base, Ttopic_deleter>;

struct Ttopic_list_deleter {
  void operator()(Ttopic_list_base* list) const { list->DestroySelf(); }
};
using Ttopic_list_holder = std::unique_ptr<Ttopic_list_base, Ttopic_list_deleter>;

template <class T>
T* made(T* object) {
  if (!object) throw Xfatal("Out of memory");
  return object;
}

// The shared result buffers of the name operations.
const char* shared(std::string& buffer, const char* text) {
  // Null becomes an empty string. The pointer returned next is good until the same buffer is
  // filled again, so a client must copy a text it wants to keep.
  buffer = text ? text : "";
  return buffer.c_str();
}
// One buffer for each kind of result, so topic_name() leaves the text of address() intact. All
// Ttopic_list_api objects share them: address() on one list replaces the text got from another.
std::string address_buffer, topic_name_buffer, topic_string_buffer;

// The name of the topic of that id.
std::string name_of(uint32_t id, Ttopic_database_base* database) {
  // The topic ends with this scope, so its name is returned as a std::string copy.
  Ttopic_holder topic(made(_create_topic_topicid(id, database)));
  const char* name = topic->name();
  return name ? name : "";
}

}  // namespace

namespace {

// The engine's topic database exists only after the engine's start-up.
Ttopic_database_base* available(Ttopic_database_base* database) {
  if (!database) throw Xinvalid_operation("The topic database is not available");
  return database;
}

}  // namespace

// available() throws on a null database. Members are initialised in the order the class declares
// them, so database has to stay declared before topic_list for that check to come first.
Ttopic_list_api::Ttopic_list_api(Ttopic_database_base* database_)
    : Tstring_table_api(nullptr, false, false), database(available(database_)),
      topic_list(made(_create_topiclst(database_, false))) {}

Ttopic_list_api::Ttopic_list_api(Ttopic_database_base* database_, bool with_text)
    : Ttopic_list_api(database_) {
  topic_list->set(with_text);
}

// Once the delegated constructor has finished, the object counts as constructed, so an exception
// from get_all_topics() still runs the destructor and frees topic_list.
Ttopic_list_api::Ttopic_list_api(Ttopic_database_base* database_, uint32_t work, bool with_text)
    : Ttopic_list_api(database_) {
  get_all_topics(work, with_text);
}

Ttopic_list_api::~Ttopic_list_api() {
  if (topic_list) topic_list->DestroySelf();
  topic_list = nullptr;
}

const char* Ttopic_list_api::address(uint32_t index) {
  return shared(address_buffer, name_of((*topic_list)[index], database).c_str());
}

bool Ttopic_list_api::has_index(uint32_t index) { return index < topic_list->count(); }

bool Ttopic_list_api::includes(const char* name) {
  Ttopic_holder topic(made(_create_topic_topicname(name ? name : "", database)));
  return topic_list->contains(topic.get());
}

uint32_t Ttopic_list_api::index(const char* name) {
  // includes() rules out absent names with one topic object, while the scan creates one for each
  // entry it passes. The scan goes through address() and so overwrites its shared buffer.
  if (!name || !includes(name)) return NO_TOPIC;
  for (uint32_t i = 0, n = topic_list->count(); i < n; ++i)
    if (std::strcmp(address(i), name) == 0) return i;
  return NO_TOPIC;
}

bool Ttopic_list_api::is_empty() { return topic_list->count() == 0; }

// On an empty list 0 - 1 wraps to 0xFFFFFFFF, so ask is_empty() first; with 3 topics the result is
// 2.
uint32_t Ttopic_list_api::last_index() { return topic_list->count() - 1; }

void Ttopic_list_api::add_topics(uint32_t work, bool with_text) {
  Treference_work handle(work);
  Ttopic_list_holder other(made(_create_topiclst_rw(&handle, database, with_text)));
  *topic_list += other.get();
}

void Ttopic_list_api::add_topic_and_aliases(uint32_t topic) {
  Ttopic_list_holder one(made(_create_topiclst_topicid(topic, database)));
  // The aliases are added while the topic is alone in its own list, so topics already in
  // topic_list do not get theirs added.
  one->add_aliases();
  topic_list->add(one.get());
}

void Ttopic_list_api::eliminate(uint32_t work) {
  Treference_work handle(work);
  topic_list->remove_no_text(&handle);
}

void Ttopic_list_api::eliminate_all_without_text() { topic_list->remove_no_text(); }

void Ttopic_list_api::get_all_topics(uint32_t work, bool with_text) {
  Treference_work handle(work);
  topic_list->set(&handle, with_text);
}

void Ttopic_list_api::get_extracted(const char* text) { topic_list->get_extracted(text ? text : ""); }

uint32_t Ttopic_list_api::get_reference_work_topic_id(uint32_t work, uint32_t topic) {
  Treference_work handle(work);
  Ttopic_holder t(made(_create_topic_topicid(topic, database)));
  return t->id(&handle);
}

bool Ttopic_list_api::has_text(uint32_t work, uint32_t topic) {
  Treference_work handle(work);
  Ttopic_holder t(made(_create_topic_topicid(topic, database)));
  return t->has_text(&handle);
}

uint32_t Ttopic_list_api::id(const char* name) {
  Ttopic_holder t(made(_create_topic_topicname(name ? name : "", database)));
  return t->id();
}

void Ttopic_list_api::sort_list() { topic_list->sort(); }

uint32_t Ttopic_list_api::topic_key(uint32_t work, const char* name) {
  Treference_work handle(work);
  Ttopic_holder t(made(_create_topic_topicname(name ? name : "", database)));
  // A topic the work lacks gives NO_TOPIC; get_reference_work_topic_id() makes no such check.
  return t->is_in(&handle) ? t->id(&handle) : NO_TOPIC;
}

// Here the number is resolved together with the work, whereas topic_string() takes an id that
// needs only the database.
const char* Ttopic_list_api::topic_name(uint32_t work, uint32_t topic) {
  Treference_work handle(work);
  Ttopic_holder t(made(_create_topic_rw(&handle, topic, database)));
  return shared(topic_name_buffer, t->name());
}

const char* Ttopic_list_api::topic_string(uint32_t topic) {
  return shared(topic_string_buffer, name_of(topic, database).c_str());
}
