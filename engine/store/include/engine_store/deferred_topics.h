#pragma once
// The topic database the engine's start hands out. The start names the works whose topics join
// the database; their topics are registered when the database is first asked anything (or before
// the list of works changes), not at the start, so that a start and a command that never look at
// topics neither open the works that hold them nor read their topic tables. The works are
// registered in the order the start named them, so that every question sees the database the
// start would have made.
#include <cstdint>
#include <vector>

#include "kvtopic/topics.h"

class Tdeferred_topic_database final : public Ttopic_database_base {
 public:
  // Takes the database over (DestroySelf ends both).
  explicit Tdeferred_topic_database(Ttopic_database_base* database);

  // The works (manager ids) whose topics join the database at its first use, after those named
  // before.
  void defer(const std::vector<uint32_t>& ids);
  // Registers the named works' topics now.
  void install_deferred();

  uint32_t add(const char* name) override;
  void add_aliases(Ttopic_list_base*& list) override;
  void add_includes(Ttopic_list_base*& list) override;
  uint32_t count() override;
  void get(Ttopic_list_base*& list, Treference_work_api_base* work, bool with_text) override;
  void get_aliases(Ttopic_list_base*& list, uint32_t id) override;
  void get_extracted(Tnumeric_array_base*& ids, const char* text) override;
  void get_includes(Ttopic_list_base*& list, uint32_t id) override;
  bool has_text(uint32_t id) override;
  bool has_text(uint32_t id, Treference_work_api_base* work) override;
  bool has_topics(Treference_work_api_base* work) override;
  uint32_t id(const char* name) override;
  uint32_t id(uint32_t id, Treference_work_api_base* work) override;
  uint32_t id(Treference_work_api_base* work, uint32_t local) override;
  void initialize() override;
  void install(Treference_work_api_base* work) override;
  bool is_seeded(uint32_t id) override;
  bool is_valid(uint32_t id) override;
  bool is_valid(uint32_t id, Treference_work_api_base* work) override;
  bool is_valid(Treference_work_api_base* work, uint32_t local) override;
  const char* name(uint32_t id) override;
  const char* name(uint32_t id, Treference_work_api_base* work) override;
  void sort(Tnumeric_array_base*& ids) override;
  void DestroySelf() override;
  void add(Ttopic_interface_base* topics, Treference_work_api_base* work, uint32_t first) override;

 private:
  ~Tdeferred_topic_database() = default;
  Ttopic_database_base* ready();

  Ttopic_database_base* _database;
  std::vector<uint32_t> _pending;
  bool _installing = false;
};

// Names the works (manager ids) whose topics join the engine's topic database: registered at its
// first use when it is the start's deferred database, else now.
void defer_topic_installs(const std::vector<uint32_t>& ids);

// Registers the topics of the works the start named, if the engine's topic database still waits
// for them: called before a work leaves the manager's list, which moves the ids after it.
void install_deferred_topics();
