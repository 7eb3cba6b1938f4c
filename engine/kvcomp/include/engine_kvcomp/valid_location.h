#pragma once
// Valid locations: a list of named items (maps, photos or timelines defined by a compile), each
// with the topic names mentioned inside it. The engine keeps three such lists for its whole run
// and empties them after every compile. And the reference-work type counter: how many works of
// each kind a viewer's work set holds, with a warning line for each kind held more than once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/tapi.h"
#include "kvutil/strtable.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"

class ENGINE_INTERFACE Tvalid_location_base {
 public:
  virtual void add_item(const char* name) = 0;
  // Adds the topic to the last item; nothing on an empty list.
  virtual void add_topic(const char* topic) = 0;
  // Adds the topic to the first item of that name; nothing when there is none.
  virtual void add_topic(const char* item, const char* topic) = 0;
  virtual bool item_exists(const char* item) = 0;
  virtual bool topic_exists(const char* item, const char* topic) = 0;
  virtual void set_current_item(const char* name) = 0;
  // For every item: its name, the item delimiter and its topics joined by the topic delimiter.
  // The text lives in a buffer of the class until the next call on any list.
  virtual void get_list(const char** out, char item_delimiter, char topic_delimiter) = 0;
  virtual bool is_empty() = 0;
  virtual void reset() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tvalid_location_base() = default;
};

class Tvalid_location final : public Tvalid_location_base {
 public:
  struct data {
    std::string name;
    Iunsorted_string_table* topics;  // case-insensitive, duplicates allowed; owned
  };

  Tvalid_location() = default;
  virtual ~Tvalid_location();
  Tvalid_location(const Tvalid_location&) = delete;
  Tvalid_location& operator=(const Tvalid_location&) = delete;

  void add_item(const char* name) override;
  void add_topic(const char* topic) override;
  void add_topic(const char* item, const char* topic) override;
  // The overrides are defined out of line, in the library alone: a caller that reaches a list
  // through the interface must not inline them (the class's type information is not exported).
  bool item_exists(const char* item) override;
  bool topic_exists(const char* item, const char* topic) override;
  void set_current_item(const char* name) override;
  void get_list(const char** out, char item_delimiter, char topic_delimiter) override;
  bool is_empty() override;
  void reset() override;
  void DestroySelf() override;
  // A copy of the current item in a buffer of the class, valid until the next call on any list.
  const char* get_current_item();

 private:
  data* find(const char* item);

  std::vector<data> items;
  int32_t item_count = 0;
  std::string current_item;
};

class ENGINE_INTERFACE Trw_type_counter_base {
 public:
  virtual void add(Treference_work_api_base* work) = 0;
  // Appends a warning line to the NUL-terminated text (a buffer of at least 2000 bytes) for every
  // kind counted more than once, each only while the text stays below 2000 characters.
  virtual void sum(char* text) = 0;
  virtual bool bible_in_list() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Trw_type_counter_base() = default;
};

class Trw_type_counter final : public Trw_type_counter_base {
 public:
  Trw_type_counter() = default;
  virtual ~Trw_type_counter() = default;

  void add(Treference_work_api_base* work) override;
  void sum(char* text) override;
  bool bible_in_list() override { return bible > 0; }
  void DestroySelf() override;

 private:
  int32_t encyclopedia = 0, commentary = 0, bible = 0, map = 0, book = 0, treasury = 0,
          strongs = 0, interlinear = 0, dictionary = 0, photo = 0, timelines = 0;
  char temp_text[200] = {};
};

VELDARO_EXPORT Tvalid_location_base* create_validlocation();
VELDARO_EXPORT Trw_type_counter_base* create_rwtypecounter();
