#pragma once
// The api wrapper of a topic list over the engine's topic database. It takes the place of a
// string table (it derives from Tstring_table_api without a table) and answers the table's
// questions from its topics; add and sort of the string table are not served.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach; slots 4 and 11 are those of Tstring_table_api):
//   5 address (index)             the name of the topic at index; shared buffer
//   6 has_index (index)           whether index is below the number of topics
//   7 includes (name)             whether the list holds the topic of that name
//   8 index (name)                the first position whose name equals the name byte for byte;
//                                 0xFFFFFFFF when none
//   9 is_empty                   10 last_index (count - 1)
//  12 add_topics (work, with text)        the list's union with the work's topics
//  13 add_topic_and_aliases (topic id)    adds the topic and its aliases
//  14 eliminate (work)                    removes the topics without text in the work
//  15 eliminate_all_without_text
//  16 get_all_topics (work, with text)    the work's topics in place of the list
//  17 get_extracted (text)                the topics extracted from the text
//  18 get_reference_work_topic_id (work, topic id)  the topic's id in the work
//  19 has_text (work, topic id)
//  20 id (name)
//  21 sort_list
//  22 topic_key (work, name)      the topic's id in the work when it is in the work, else
//                                 0xFFFFFFFF
//  23 topic_name (work, topic id) the name of the work's topic; shared buffer
//  24 topic_string (topic id)     the topic's name; shared buffer
// Shared buffers: one per operation for all topic-list wrappers, valid until the next call of
// that operation on any of them.
#include <cstdint>

#include "engine_api/string_table_api.h"
#include "kvtopic/topics.h"

class ENGINE_INTERFACE Ttopic_list_api : public Tstring_table_api {
 public:
  static constexpr uint32_t NO_TOPIC = 0xFFFFFFFFu;

  // An empty list over the database (which outlives the wrapper).
  explicit Ttopic_list_api(Ttopic_database_base* database);
  // Every topic of the database (only those with text when asked).
  Ttopic_list_api(Ttopic_database_base* database, bool with_text);
  // The topics of the work (only those with text when asked).
  Ttopic_list_api(Ttopic_database_base* database, uint32_t work, bool with_text);
  ~Ttopic_list_api() override;
  Ttopic_list_api(const Ttopic_list_api&) = delete;
  Ttopic_list_api& operator=(const Ttopic_list_api&) = delete;

  const char* address(uint32_t index) override;
  bool has_index(uint32_t index) override;
  bool includes(const char* name) override;
  uint32_t index(const char* name) override;
  bool is_empty() override;
  uint32_t last_index() override;
  virtual void add_topics(uint32_t work, bool with_text);
  virtual void add_topic_and_aliases(uint32_t topic);
  virtual void eliminate(uint32_t work);
  virtual void eliminate_all_without_text();
  virtual void get_all_topics(uint32_t work, bool with_text);
  virtual void get_extracted(const char* text);
  virtual uint32_t get_reference_work_topic_id(uint32_t work, uint32_t topic);
  virtual bool has_text(uint32_t work, uint32_t topic);
  virtual uint32_t id(const char* name);
  virtual void sort_list();
  virtual uint32_t topic_key(uint32_t work, const char* name);
  virtual const char* topic_name(uint32_t work, uint32_t topic);
  virtual const char* topic_string(uint32_t topic);

  Ttopic_list_base* list() const { return topic_list; }

 private:
  Ttopic_database_base* database;
  Ttopic_list_base* topic_list;
};
