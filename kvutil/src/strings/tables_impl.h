#pragma once
// The sorted and unsorted table kinds and what the table families share.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "kvutil/strtable.h"
#include "strings/strarray_impl.h"

namespace kvutil {

constexpr uint32_t kTableStringAllocation = 1024;
constexpr uint32_t kNotFound = 0xFFFFFFFFu;

// Gives hits an empty array, making one when the caller passed none.
void prepare_hits(Tnumeric_array_base*& hits);

// Wildcard search by first-letter blocks over a table sorted under its case flag. When the
// pattern starts with a wildcard ("*", "?" or a "[" class) every string is tested; otherwise only
// the strings whose first byte can match the pattern's first byte. `text_at` gives string i (the
// text only needs to stay valid until the next call).
void block_wildcard_find(uint32_t count, bool case_sensitive, const char* pattern, bool as_typed,
                         Tnumeric_array_base* hits, uint32_t max,
                         const std::function<const char*(uint32_t)>& text_at);
// Every string tested in index order.
void scan_wildcard_find(uint32_t count, const std::string& working_pattern,
                        Tnumeric_array_base* hits, uint32_t max,
                        const std::function<const char*(uint32_t)>& text_at,
                        const std::function<uint32_t(uint32_t)>& hit_of = nullptr);

// A table kind that keeps its strings in a string array.
class Tarray_string_table : public Tstring_table {
 public:
  Tarray_string_table(bool case_sensitive, bool allows_duplicates, uint32_t facility);
  bool is_usable() const { return strings_.is_usable(); }
  Tstring_array& storage() { return strings_; }
  const Tstring_array& storage() const { return strings_; }

  TUEC remove_all() override;
  uint32_t count() const override { return strings_.count(); }
  const char* address(uint32_t i) const override { return strings_[i]; }
  const char* operator[](uint32_t i) const override { return strings_[i]; }

  void get_into(uint32_t i, char*& buf, uint32_t size) const override;
  void get_string(uint32_t i, std::string& out) const override;
  TUEC remove_at(uint32_t i) override;
  TUEC replace_at(uint32_t i, const char* text) override;

 protected:
  TUEC kind_result(TUEC r) {
    kind_error_ = r;
    return r;
  }
  Tstring_array strings_;
  TUEC kind_error_;
};

class Tsorted_string_table final : public Tarray_string_table {
 public:
  Tsorted_string_table(bool case_sensitive, bool allows_duplicates);
  TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                     uint32_t max) override;
  TUEC add_one(const char* text) override;
  TUEC insert_at(uint32_t i, const char* text) override;
  TUEC remove_text(const char* text) override;
  // Sorts the string array under the case flag (after it was loaded without checks).
  void sort_storage();
};

class Tunsorted_string_table final : public Tarray_string_table {
 public:
  Tunsorted_string_table(bool case_sensitive, bool allows_duplicates);
  void sort() override;
  const char* as_string(char separator) const override;
  uint32_t _index(const char* text) const override;
  TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                     uint32_t max) override;
  TUEC add_one(const char* text) override;
  TUEC insert_at(uint32_t i, const char* text) override;
  TUEC remove_text(const char* text) override;
};

// Forwards the 39 operations of the table interface to a table object that the wrapper owns.
template <class Interface, class Table>
class Ctable_forward : public Interface {
 public:
  using Interface::set_sorted;
  using Interface::sort;

  explicit Ctable_forward(Table* table) : table_(table) {}
  virtual ~Ctable_forward() { delete table_; }
  Table* table() const { return table_; }

  void allocate_index(uint32_t n) override { table_->allocate_index(n); }
  TUEC remove_all() override { return table_->remove_all(); }
  void sort() override { table_->sort(); }
  const char* address(uint32_t i) const override { return table_->address(i); }
  const char* as_string(char separator) const override { return table_->as_string(separator); }
  Tstrtable_base& operator=(const Tstrtable_base& other) override {
    static_cast<Tstrtable_base&>(*table_) = other;
    return *this;
  }
  uint32_t count() const override { return table_->count(); }
  bool operator==(const Tstrtable_base* other) const override { return *table_ == other; }
  bool operator!=(const Tstrtable_base* other) const override { return *table_ != other; }
  const char* operator[](uint32_t i) const override { return (*table_)[i]; }
  bool find_wildcard(const char* prefix, Tnumeric_array_base*& hits) override {
    return table_->find_wildcard(prefix, hits);
  }
  uint32_t _index(const char* text) const override { return table_->_index(text); }
  TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                     uint32_t max) override {
    return table_->wildcard_find(pattern, as_typed, hits, max);
  }
  TUEC add(const Tstrtable_base* other) override { return table_->add(other); }
  bool allows_duplicates() const override { return table_->allows_duplicates(); }
  uint32_t best_fit(uint32_t n) const override { return table_->best_fit(n); }
  void DestroySelf() override { delete this; }
  void get(char*& out, char separator, uint32_t size) const override {
    table_->get(out, separator, size);
  }
  void get(uint32_t i, char*& out, uint32_t size) const override { table_->get(i, out, size); }
  bool has_index(uint32_t i) const override { return table_->has_index(i); }
  uint32_t index(const Tword_base* word, bool& exact) const override {
    return table_->index(word, exact);
  }
  bool is_case_sensitive() const override { return table_->is_case_sensitive(); }
  bool is_empty() const override { return table_->is_empty(); }
  bool is_sorted() const override { return table_->is_sorted(); }
  uint32_t last_index() const override { return table_->last_index(); }
  uint32_t longest(uint32_t n) const override { return table_->longest(n); }
  TUEC remove(uint32_t i) override { return table_->remove(i); }
  TUEC remove_duplicates() override { return table_->remove_duplicates(); }
  uint32_t search_binary(const char* text) const override { return table_->search_binary(text); }
  uint32_t search_linear(const char* text) const override { return table_->search_linear(text); }
  void set(const Tstrtable_base* other) override { table_->set(other); }
  void set_sorted(bool flag) override { table_->set_sorted(flag); }
  uint32_t shortest(uint32_t n) const override { return table_->shortest(n); }
  TUEC add(const char* text) override { return table_->add(text); }
  bool includes(const char* text) const override { return table_->includes(text); }
  uint32_t index(const char* text) const override { return table_->index(text); }
  TUEC insert(uint32_t i, const char* text) override { return table_->insert(i, text); }
  TUEC remove(const char* text) override { return table_->remove(text); }
  TUEC replace(uint32_t i, const char* text) override { return table_->replace(i, text); }

 protected:
  Table* table_;
};

// Makes a table and the exported wrapper that owns it; null when either cannot be made.
template <class Wrapper, class Table, class... Args>
Wrapper* wrap_new(Args&&... args) {
  try {
    std::unique_ptr<Table> table(new Table(std::forward<Args>(args)...));
    if (!table->is_usable()) return nullptr;
    auto* wrapper = new Wrapper(table.get());
    table.release();
    return wrapper;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace kvutil
