/*
 * Puts off registering works' topics until the topic database is first asked for something. Ids
 * collect in a pending list; the forwarding methods go through ready(), which registers what is
 * pending in the wrapped database and then hands that database out. The two free functions work on
 * the global TopicDatabase and use the deferral only when that object is of the deferring type.
 */
#include "engine_store/deferred_topics.h"

#include "engine_api/exceptions.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"

// Takes over the database: DestroySelf destroys it together with this object.
Tdeferred_topic_database::Tdeferred_topic_database(Ttopic_database_base* database)
    : _database(database) {}

void Tdeferred_topic_database::DestroySelf() {
  // The works not yet registered are left as they are: the engine is ending.
  if (_database) _database->DestroySelf();
  // Needs an object made with new; nothing may touch it after this call.
  delete this;
}

// Only queues the ids, opening no work; they are checked when install_deferred reaches them.
void Tdeferred_topic_database::defer(const std::vector<uint32_t>& ids) {
  _pending.insert(_pending.end(), ids.begin(), ids.end());
}

void Tdeferred_topic_database::install_deferred() {
  // A work opened while the topics are registered may ask the database itself: it answers with
  // what is registered so far, as it did while the start registered them.
  if (_pending.empty() || _installing || !_database) return;
  // The pending list is emptied before the loop, so each id is tried once, even if its work fails.
  // Ids deferred while the loop runs land in the fresh list and wait for the next call.
  std::vector<uint32_t> ids;
  ids.swap(_pending);
  _installing = true;
  for (uint32_t id : ids) {
    // Ids are positions in the manager, so with 3 works id 3 is skipped. Without a manager the
    // whole batch is dropped.
    if (!ReferenceWorkManager || id >= ReferenceWorkManager->count()) continue;
    // A work not opened yet whose registration holds no topic names gives the database none.
    if (ReferenceWorkManager->listed_without_topics(id)) continue;
    // The try stands inside the loop so that one failing work does not end the batch.
    try {
      Treference_work work(id);
      _database->install(&work);
    } catch (const Xlarkmoor&) {
      // A work that cannot be opened now (changed since the start) has been reported as such
      // and gives no topics; the others still do.
    }
  }
  _installing = false;
}

// With a null database this returns null, so the forwarding calls below need a real one.
Ttopic_database_base* Tdeferred_topic_database::ready() {
  install_deferred();
  return _database;
}

uint32_t Tdeferred_topic_database::add(const char* name) { return ready()->add(name); }
void Tdeferred_topic_database::add_aliases(Ttopic_list_base*& list) { ready()->add_aliases(list); }
void Tdeferred_topic_database::add_includes(Ttopic_list_base*& list) { ready()->add_includes(list); }
uint32_t Tdeferred_topic_database::count() { return ready()->count(); }
void Tdeferred_topic_database::get(Ttopic_list_base*& list, Treference_work_api_base* work,
                                   bool with_text) {
  ready()->get(list, work, with_text);
}
void Tdeferred_topic_database::get_aliases(Ttopic_list_base*& list, uint32_t id) {
  ready()->get_aliases(list, id);
}
void Tdeferred_topic_database::get_extracted(Tnumeric_array_base*& ids, const char* text) {
  ready()->get_extracted(ids, text);
}
void Tdeferred_topic_database::get_includes(Ttopic_list_base*& list, uint32_t id) {
  ready()->get_includes(list, id);
}
bool Tdeferred_topic_database::has_text(uint32_t id) { return ready()->has_text(id); }
bool Tdeferred_topic_database::has_text(uint32_t id, Treference_work_api_base* work) {
  return ready()->has_text(id, work);
}
bool Tdeferred_topic_database::has_topics(Treference_work_api_base* work) {
  return ready()->has_topics(work);
}
uint32_t Tdeferred_topic_database::id(const char* name) { return ready()->id(name); }
uint32_t Tdeferred_topic_database::id(uint32_t id, Treference_work_api_base* work) {
  return ready()->id(id, work);
}
uint32_t Tdeferred_topic_database::id(Treference_work_api_base* work, uint32_t local) {
  return ready()->id(work, local);
}
void Tdeferred_topic_database::initialize() { ready()->initialize(); }
// Works deferred earlier are registered before this one, since ready() runs first.
void Tdeferred_topic_database::install(Treference_work_api_base* work) { ready()->install(work); }
bool Tdeferred_topic_database::is_seeded(uint32_t id) { return ready()->is_seeded(id); }
bool Tdeferred_topic_database::is_valid(uint32_t id) { return ready()->is_valid(id); }
bool Tdeferred_topic_database::is_valid(uint32_t id, Treference_work_api_base* work) {
  return ready()->is_valid(id, work);
}
bool Tdeferred_topic_database::is_valid(Treference_work_api_base* work, uint32_t local) {
  return ready()->is_valid(work, local);
}
const char* Tdeferred_topic_database::name(uint32_t id) { return ready()->name(id); }
const char* Tdeferred_topic_database::name(uint32_t id, Treference_work_api_base* work) {
  return ready()->name(id, work);
}
void Tdeferred_topic_database::sort(Tnumeric_array_base*& ids) { ready()->sort(ids); }
void Tdeferred_topic_database::add(Ttopic_interface_base* topics, Treference_work_api_base* work,
                                   uint32_t first) {
  ready()->add(topics, work, first);
}

// Without a deferring database the works are registered at once, and here an exception from a work
// reaches the caller and ends the loop. With no database at all the ids are dropped.
void defer_topic_installs(const std::vector<uint32_t>& ids) {
  if (auto* deferred = dynamic_cast<Tdeferred_topic_database*>(TopicDatabase)) {
    deferred->defer(ids);
    return;
  }
  if (!TopicDatabase) return;
  for (uint32_t id : ids) {
    Treference_work work(id);
    TopicDatabase->install(&work);
  }
}

void install_deferred_topics() {
  if (auto* deferred = dynamic_cast<Tdeferred_topic_database*>(TopicDatabase)) deferred->install_deferred();
}
