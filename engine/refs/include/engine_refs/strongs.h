#pragma once
// Strong's numbers: the lexicon numbering of the Hebrew words of the Old Testament ("OT:1234")
// and the Greek words of the New Testament ("NT:25"). The engine keeps one table of their text
// forms; a number is its position (key) in that table's logical order.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine_api/tapi.h"
#include "kvutil/hashtable.h"
#include "platform/export.h"

class Tpersistent_data_manager_base;

class ENGINE_INTERFACE Tstrongs_number_api_base : public Tapi {
 public:
  // Copies the text of display type `type` into the caller's buffer of `size` bytes, cut to fit
  // and terminated.
  virtual void api_as_string(char* buffer, uint32_t size, uint32_t type) = 0;
  virtual uint32_t api_as_key() = 0;
  virtual bool api_is_new_testament() = 0;
  virtual bool api_is_old_testament() = 0;
  virtual bool api_is_valid() = 0;
  // Type 0 the full text form (OT:1234), type 1 without its first three characters (1234); any
  // other type raises Xlarkmoor "Invalid Strong's format". The text lives in one engine-wide
  // string until the next call.
  virtual const char* as_string(uint32_t type) = 0;
  virtual void validate() = 0;
  virtual bool has_dictionary_text() = 0;
  virtual uint32_t index(const char* text) = 0;
  virtual bool is_new_testament() = 0;
  virtual bool is_old_testament() = 0;
  virtual Tstrongs_number_api_base& operator=(const char* text) = 0;
  virtual bool operator==(const Tstrongs_number_api_base& other) = 0;
  virtual bool operator!=(const Tstrongs_number_api_base& other) = 0;
  virtual Tstrongs_number_api_base& operator++() = 0;
  virtual Tstrongs_number_api_base& operator--() = 0;
  virtual uint32_t as_key() const = 0;
  virtual void decrement(uint32_t n) = 0;
  virtual void increment(uint32_t n) = 0;
  virtual bool is_valid() = 0;
  virtual void reset() = 0;
  virtual void set(const char* text) = 0;
  virtual void set(uint32_t key) = 0;
  // The engine-wide table, owned by the engine.
  virtual Ihashed_string_table* get_names() = 0;
  virtual void base_initialize() = 0;
  virtual uint32_t get_lowest_hebrew_number() = 0;
  virtual uint32_t get_highest_hebrew_number() = 0;
  virtual uint32_t get_lowest_greek_number() = 0;
  virtual uint32_t get_highest_greek_number() = 0;
  virtual void DestroySelf() = 0;
  virtual void set(const std::string& text) = 0;
};

class ENGINE_INTERFACE Tstrongs_number_api : public Tstrongs_number_api_base {};

class ENGINE_INTERFACE Tstrongs_number : public Tstrongs_number_api {
 public:
  Tstrongs_number() = default;
  explicit Tstrongs_number(uint32_t key) { set(key); }
  explicit Tstrongs_number(const std::string& text) { set(text); }
  Tstrongs_number(const Tstrongs_number& other) : Tstrongs_number_api(), key(other.key) {}
  Tstrongs_number& operator=(const Tstrongs_number& other) {
    key = other.key;
    return *this;
  }

  // Fills the engine-wide table from the persistent data (the Strong's strings and their
  // order); once per run. The manager's records are read and checked, where the manager holds
  // them, when the table is first used: damaged data raises Xinvalid_data there, at every use.
  static void initialize(Tpersistent_data_manager_base* pdm);
  // A manager about to be freed: a table read or still to be read from it is dropped, and the
  // table is not initialized any more (a later start fills it from its own manager).
  static void forget_manager(Tpersistent_data_manager_base* pdm);
  // Fills the table from separated text in physical order (ascending bytewise) and, for each of
  // its strings, its logical position. The entry "OT:9999" ends the Hebrew numbers. An order that
  // is short or no permutation of the strings, strings out of order or a table without
  // "OT:9999" raise Xinvalid_data and leave the table empty. The text is checked and copied
  // here; its index is made when a text is first looked up (once, also when threads read it
  // together).
  static void initialize(std::string_view separated, const uint32_t* order, size_t order_count);
  static bool is_initialized();
  // Reads a text form; 0xFFFFFFFF when it is no valid form or not in the table.
  static uint32_t parse(std::string_view text);

  // A Strong's number is never ended through these; it is released with DestroySelf.
  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}

  void api_as_string(char* buffer, uint32_t size, uint32_t type) override;
  uint32_t api_as_key() override { return key; }
  bool api_is_new_testament() override { return is_new_testament(); }
  bool api_is_old_testament() override { return is_old_testament(); }
  bool api_is_valid() override { return is_valid(); }
  const char* as_string(uint32_t type) override;
  std::string text(uint32_t type) const;
  void validate() override;
  bool has_dictionary_text() override { return true; }
  uint32_t index(const char* text) override { return parse(text ? text : ""); }
  bool is_new_testament() override;
  bool is_old_testament() override;
  Tstrongs_number_api_base& operator=(const char* text) override {
    set(text);
    return *this;
  }
  bool operator==(const Tstrongs_number_api_base& other) override {
    return key == other.as_key();
  }
  bool operator!=(const Tstrongs_number_api_base& other) override {
    return key != other.as_key();
  }
  Tstrongs_number_api_base& operator++() override {
    set(key + 1);
    return *this;
  }
  Tstrongs_number_api_base& operator--() override {
    set(key - 1);
    return *this;
  }
  uint32_t as_key() const override { return key; }
  void decrement(uint32_t n) override {
    if (is_valid()) set(key - n);
  }
  void increment(uint32_t n) override {
    if (is_valid()) set(key + n);
  }
  bool is_valid() override { return key != 0xFFFFFFFFu; }
  void reset() override { key = 0xFFFFFFFFu; }
  void set(const char* text) override {
    key = parse(text ? text : "");
    validate();
  }
  void set(uint32_t k) override {
    key = k;
    validate();
  }
  Ihashed_string_table* get_names() override;
  // Fills the engine-wide table from the engine's persistent data manager (the one given to
  // the references' start-up), as initialize does; nothing before the manager is known.
  void base_initialize() override;
  uint32_t get_lowest_hebrew_number() override;
  uint32_t get_highest_hebrew_number() override;
  uint32_t get_lowest_greek_number() override;
  uint32_t get_highest_greek_number() override;
  void DestroySelf() override { delete this; }
  void set(const std::string& text) override {
    key = parse(text);
    validate();
  }

  uint32_t Serial_Number = 0;

 private:
  uint32_t key = 0xFFFFFFFFu;
};

// Factories; the caller owns the result and ends it with DestroySelf.
VELDARO_EXPORT Tstrongs_number_api_base* _create_strongs_default();
VELDARO_EXPORT Tstrongs_number_api_base* _create_strongs_pchar(const char* text);
