// Hashed and dynamic reference string tables.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "kvutil/hashtable.h"
#include "strings/string_index.h"
#include "strings/tables_impl.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

// Keeps strings in sorted order for searching while callers address them by a logical number,
// which for added strings is their order of arrival. Two permutations translate between the sorted
// (physical) and logical positions, and every change of the strings has to update them together.
// Lookups use binary search until there have been enough of them to build a hashed index; changes
// other than additions discard that index first. The forwarding classes below hand interface calls
// to such a table, and the exported functions create the wrapped tables.
TUEC hashed_pair(uint32_t code) { return TUEC{FACILITY_HASHED_TABLE, code}; }

class Thashed_string_table : public Tstring_table {
 public:
  explicit Thashed_string_table(bool case_sensitive)
      : Tstring_table(case_sensitive, false), strings_(kTableStringAllocation) {}
  bool is_usable() const { return strings_.is_usable(); }

  uint32_t count() const override { return strings_.count(); }
  const char* address(uint32_t l) const override { return strings_[physical(l)]; }
  const char* operator[](uint32_t l) const override { return strings_[physical(l)]; }
  void get_into(uint32_t l, char*& buf, uint32_t size) const override {
    const char* s = (*this)[l];
    copy_cut(buf, size, s, std::strlen(s));
  }
  void get_string(uint32_t l, std::string& out) const override { out.assign((*this)[l]); }

  // A table that has answered a number of lookups since it last changed other than by an
  // addition gets a hashed index of its strings, kept up to date by additions (a compile looks up
  // every word of a work in its local-word tables), used when it answers as the search does.
  uint32_t _index(const char* text) const override {
    // Asking for the index also counts this lookup, so the call may build it.
    if (const Tstring_index* hashed = string_index()) return hashed->find(text);
    uint32_t pos;
    if (const_cast<Tstring_array&>(strings_).find_binary(text, pos, case_sensitive_))
      return logical(pos);
    return kNotFound;
  }
  // On a miss, pos is the place where the text would be inserted. The answer is then the logical
  // number of the string now standing there, or count() when the text belongs after all of them.
  uint32_t search_binary(const char* text) const override {
    uint32_t pos;
    const_cast<Tstring_array&>(strings_).find_binary(text, pos, case_sensitive_);
    return pos < count() ? logical(pos) : pos;
  }

  TUEC add_one(const char* text) override { return insertion(text); }
  // The requested position is ignored: the sort order decides where the string stands, and its
  // logical number is the next free one.
  TUEC insert_at(uint32_t, const char* text) override { return insertion(text); }
  TUEC remove_at(uint32_t l) override { return removal(l); }
  TUEC remove_text(const char* text) override {
    uint32_t l = _index(text);
    // Removing a text that is not in the table gives the same code 0 as a removal that took place.
    if (l == kNotFound) return keep_kind(hashed_pair(0));
    return removal(l);
  }
  // Replacing is refused with code 1 and leaves the table as it is, since a new text could belong
  // at another sorted place.
  TUEC replace(uint32_t, const char*) override { return keep_kind(hashed_pair(1)); }
  TUEC replace_at(uint32_t, const char*) override { return keep_kind(hashed_pair(1)); }

  TUEC remove_all() override {
    forget_index();
    TUEC r = strings_.remove_all();
    p2l_.clear();
    l2p_.clear();
    return keep_kind(r.Code == 0 ? hashed_pair(0) : r);
  }

  // The strings already stand sorted, so only the numbering changes: logical numbers become the
  // sorted positions. After adding "b" and then "a", number 0 is "b"; after this call it is "a".
  // Numbers that callers kept no longer fit.
  void sort() override {
    forget_index();
    identity();
    sorted_ = true;
  }

  void set(const Tstrtable_base* other) override {
    Tstring_table::set(other);
    allows_duplicates_ = false;
  }

  bool find_wildcard(const char* prefix, Tnumeric_array_base*& hits) override {
    prepare_hits(hits);
    if (!prefix || !*prefix || !hits) return false;
    size_t n = std::strlen(prefix);
    uint32_t lo;
    strings_.find_binary(prefix, lo, case_sensitive_);
    // The strings that begin with the prefix follow one another from lo on.
    uint32_t hi = lo, end = count();
    uint32_t a = lo, b = end;
    // Finds the end of the run by halving. For "car", "cart", "cat", "dog" and the prefix "car",
    // lo is 0 and the search ends at 2, so two hits are appended, in sorted order but as logical
    // numbers.
    while (a < b) {
      uint32_t mid = a + (b - a) / 2;
      if (compare_prefix(strings_.at(mid), prefix, n, case_sensitive_) <= 0)
        a = mid + 1;
      else
        b = mid;
    }
    hi = a;
    for (uint32_t p = lo; p < hi; ++p) hits->append(logical(p));
    return lo < hi;
  }

  TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                     uint32_t max) override {
    prepare_hits(hits);
    if (count() != 0) {
      if (!pattern) pattern = "";
      // Unless the pattern is to be taken as typed, it is rewritten to match either case. The scan
      // walks sorted positions and reports logical numbers, and the result code is 0 whether or
      // not there are hits.
      std::string working = as_typed ? std::string(pattern) : make_any_case_pattern(pattern);
      scan_wildcard_find(count(), working, hits, max,
                         [this](uint32_t p) { return strings_.at(p); },
                         [this](uint32_t p) { return logical(p); });
    }
    return keep_kind(hashed_pair(0));
  }

  // Slots of the hashed interface.
  void assign_text(const char* text) {
    forget_index();
    strings_ = text;
    arrange_loaded();
  }
  void add_all(const Tstrtable_base& other) {
    // All strings are copied before the first addition, so other may be this same table, whose
    // storage and count the additions could change.
    std::vector<std::string> strings;
    for (uint32_t i = 0, n = other.count(); i < n; ++i) strings.emplace_back(other[i]);
    for (const std::string& s : strings) add(s.c_str());
  }
  bool same_as(const Tstrtable_base& other) const { return *this == &other; }
  // Gives the strings in sorted order, with order[p] the logical number of the p-th one, the same
  // form that set_sorted_text takes. The table keeps no hold on the new array, so it is the
  // caller's to destroy.
  void get_sorted(char*& text, Tnumeric_array_base*& order) {
    text = const_cast<char*>(strings_.as_string(STRTABLE_TRANSFER_SEPARATOR));
    order = _create_uintarray(0, 16);
    if (order && !p2l_.empty()) order->append(p2l_.data(), static_cast<uint32_t>(p2l_.size()));
  }
  void load(const Tblob_base* image) {
    forget_index();
    strings_.load(image);
    arrange_loaded();
  }
  uint32_t logical(uint32_t p) const { return p < p2l_.size() ? p2l_[p] : kNotFound; }
  uint32_t physical(uint32_t l) const {
    uint32_t n = count();
    if (l >= n) return kNotFound;
    // The inverse is built on first use after a change: the methods that alter p2l_ clear l2p_,
    // and the differing sizes show it is stale. For p2l_ {2, 0, 1} it becomes {1, 2, 0}. A new
    // method that changes p2l_ must clear or rebuild l2p_ too.
    if (l2p_.size() != p2l_.size()) {
      l2p_.assign(p2l_.size(), 0);
      for (uint32_t p = 0; p < p2l_.size(); ++p)
        if (p2l_[p] < l2p_.size()) l2p_[p2l_[p]] = p;
    }
    return l < l2p_.size() ? l2p_[l] : kNotFound;
  }
  // Takes strings that are already sorted and does not sort them again; binary search depends on
  // the caller keeping to that. order must hold one entry for each string and use each number from
  // 0 to n - 1 once; otherwise, or when it is null, the strings are numbered as they stand.
  void set_sorted_text(const char* text, const uint32_t* order, bool owns) {
    forget_index();
    strings_ = text ? text : "";
    uint32_t n = count();
    bool valid = order != nullptr;
    if (valid) {
      std::vector<bool> seen(n, false);
      for (uint32_t p = 0; p < n && valid; ++p) {
        if (order[p] >= n || seen[order[p]]) valid = false;
        else seen[order[p]] = true;
      }
    }
    if (valid) {
      p2l_.assign(order, order + n);
      l2p_.clear();
    } else {
      identity();
    }
    // The numbers have been copied by now. An owned array is released even if it was rejected, and
    // it must come from malloc, as free is used.
    if (owns && order) std::free(const_cast<uint32_t*>(order));
    sorted_ = true;
  }
  // Puts a list of logical numbers into the order of their strings and drops repeats. With p2l_
  // {2, 0, 1}, the keys 0, 2, 0 become positions 1, 0, 1, then 0, 1, and come back as 2, 0. Lists
  // of fewer than two keys are left alone.
  void sort_keys(Tnumeric_array_base*& keys) {
    if (!keys || keys->count() < 2) return;
    uint32_t n = count(), k = keys->count();
    uint32_t* values = keys->to_pUint();
    for (uint32_t i = 0; i < k; ++i)
      if (values[i] >= n) return;  // a key beyond the table leaves the list as it is
    std::vector<uint32_t> positions(k);
    for (uint32_t i = 0; i < k; ++i) positions[i] = physical(values[i]);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // Only now may the list be emptied: every key has been read through values and lives on in
    // positions.
    keys->reset();
    for (uint32_t p : positions) keys->append(logical(p));
  }

 protected:
  // Remembers the latest result in kind_error_ and passes it through, so a method can record and
  // return it in one step.
  TUEC keep_kind(TUEC r) {
    kind_error_ = r;
    return r;
  }

 private:
  void identity() {
    uint32_t n = count();
    p2l_.resize(n);
    for (uint32_t p = 0; p < n; ++p) p2l_[p] = p;
    l2p_ = p2l_;
  }
  // Loaded strings stand in logical order: sort them and keep where each came from.
  void arrange_loaded() {
    // p2l_[p] is the place the string had in the loaded text: "b", "a" gives {1, 0}. The same
    // permutation then moves the strings, so the two must stay in this order.
    p2l_ = strings_.order_of(case_sensitive_);
    strings_.reorder_by(p2l_.data(), static_cast<uint32_t>(p2l_.size()));
    l2p_.clear();
  }
  // A string already present under the table's case rule is not added again, and the code is still
  // 0. A new one takes the old count as its logical number: adding "b" to "a", "c" inserts at
  // position 1 and turns p2l_ {0, 1} into {0, 2, 1}.
  TUEC insertion(const char* text) {
    uint32_t pos;
    if (strings_.find_binary(text, pos, case_sensitive_)) return keep_kind(hashed_pair(0));
    uint32_t n = count();
    TUEC r = strings_.insert(pos, text);
    if (r.Code != 0) return keep_kind(r);
    if (pos < p2l_.size())
      p2l_.insert(p2l_.begin() + pos, n);
    else
      p2l_.push_back(n);
    l2p_.clear();
    // The logical numbers of the earlier strings do not move on an addition, so one new entry is
    // enough and the index need not be rebuilt.
    if (index_.is_built()) index_.add(strings_.at(pos), n);
    return keep_kind(hashed_pair(0));
  }
  TUEC removal(uint32_t l) {
    uint32_t p = physical(l);
    if (p == kNotFound) return keep_kind(hashed_pair(1));
    // Numbers above l are about to shift down, which would make the ones held in the index wrong.
    forget_index();
    TUEC r = strings_.remove(p);
    if (r.Code != 0) return keep_kind(r);
    l2p_.clear();
    // Closes the gap in the numbering, then drops the removed entry, which equals l and so was not
    // lowered. Removing number 1 from {0, 2, 1} gives {0, 1, 1} and, without position 2, {0, 1}.
    for (uint32_t& v : p2l_)
      if (v > l) --v;
    p2l_.erase(p2l_.begin() + p);
    return keep_kind(hashed_pair(0));
  }

  const Tstring_index* string_index() const {
    if (index_.is_built()) return &index_;
    // Once refused, the index is not tried again and lookups are no longer counted until
    // forget_index runs. Otherwise the lookup that reaches the limit pays for the build.
    if (index_refused_ || ++lookups_ < Tstring_index::kLookupsBeforeIndex) return nullptr;
    if (!index_.build(case_sensitive_, count(), [this](uint32_t p) { return strings_.at(p); },
                      [this](uint32_t p) { return logical(p); })) {
      index_refused_ = true;  // until the table changes
      return nullptr;
    }
    return &index_;
  }
  // Clears the refusal and the counter along with the index, so a changed table has to earn its
  // index anew.
  void forget_index() {
    index_.clear();
    index_refused_ = false;
    lookups_ = 0;
  }

  Tstring_array strings_;
  TUEC kind_error_{FACILITY_HASHED_TABLE, 0};
  mutable Tstring_index index_;
  mutable bool index_refused_ = false;
  mutable uint32_t lookups_ = 0;
  // Logical to sorted position; derived from p2l_ and rebuilt by physical, which is const, hence
  // mutable.
  mutable std::vector<uint32_t> l2p_;
  // Sorted to logical position, one entry per string; this is the permutation that counts, and
  // l2p_ follows from it.
  std::vector<uint32_t> p2l_;
};

class Tdynamic_reference_string_table final : public Thashed_string_table {
 public:
  using Thashed_string_table::Thashed_string_table;
  // A change is a difference in count since the last reset. The baseline starts at 0, so a new
  // table reports one as soon as it holds a string.
  bool has_changed() const { return count() != baseline_count_; }
  void reset() { baseline_count_ = count(); }

 private:
  uint32_t baseline_count_ = 0;
};

// The hashed interface over a hashed table.
template <class Interface, class Table>
class Chashed_forward : public Ctable_forward<Interface, Table> {
 public:
  using Ctable_forward<Interface, Table>::Ctable_forward;
  using Ctable_forward<Interface, Table>::table_;
  using Interface::operator==;
  using Interface::operator!=;
  using Interface::set_sorted;
  using Interface::sort;

  // The wrapper's own _index answers 0; index and includes search.
  uint32_t _index(const char*) const override { return 0; }
  // The flag has no effect on this kind of table, whose searches rely on the sorted order.
  void set_sorted(bool) override {}
  Tstrtable_base& operator=(const Tstrtable_base& other) override {
    // The text is copied first because other may be this very table, whose strings assign_text
    // replaces.
    std::string text(other.as_string(STRTABLE_TRANSFER_SEPARATOR));
    table_->assign_text(text.c_str());
    return *this;
  }
  Interface& operator=(const char* text) override {
    std::string copy(text ? text : "");
    table_->assign_text(copy.c_str());
    return *this;
  }
  Interface& operator+=(const char* text) override {
    table_->add(text);
    return *this;
  }
  Interface& operator+=(const Tstrtable_base& other) override {
    table_->add_all(other);
    return *this;
  }
  bool operator==(const Ihashed_string_table& other) const override {
    return table_->same_as(other);
  }
  bool operator!=(const Ihashed_string_table& other) const override {
    return !table_->same_as(other);
  }
  void get_sorted(char*& text, Tnumeric_array_base*& order) override {
    table_->get_sorted(text, order);
  }
  void load(const Tblob_base* image) override { table_->load(image); }
  uint32_t logical(uint32_t p) const override { return table_->logical(p); }
  uint32_t physical(uint32_t l) const override { return table_->physical(l); }
  // Without an order, the logical numbers are the positions in the given text.
  void set_sorted(char*& text) override { table_->set_sorted_text(text, nullptr, false); }
  void set_sorted(char*& text, const uint32_t* order) override {
    table_->set_sorted_text(text, order, false);
  }
  void set_sorted(char*& text, const uint32_t* order, bool owns) override {
    table_->set_sorted_text(text, order, owns);
  }
  void sort(Tnumeric_array_base*& keys) override { table_->sort_keys(keys); }
};

class Chashstrt final : public Chashed_forward<Ihashed_string_table, Thashed_string_table> {
 public:
  using Chashed_forward::Chashed_forward;
};

class Cdystrtbl final
    : public Chashed_forward<Idynamic_reference_string_table, Tdynamic_reference_string_table> {
 public:
  using Chashed_forward::Chashed_forward;
  bool has_changed() const override { return table_->has_changed(); }
  void reset() override { table_->reset(); }
};

}  // namespace
}  // namespace kvutil

VELDARO_EXPORT Ihashed_string_table* _create_hashstrt(int case_sensitive) {
  return kvutil::wrap_new<kvutil::Chashstrt, kvutil::Thashed_string_table>(case_sensitive != 0);
}

VELDARO_EXPORT Ihashed_string_table* _copy_hashstrt(const Ihashed_string_table* source) {
  if (!source) return nullptr;
  auto* copy = kvutil::wrap_new<kvutil::Chashstrt, kvutil::Thashed_string_table>(
      source->is_case_sensitive());
  if (copy) {
    try {
      // Strings are added in the source's logical order, so they get the same numbers in the copy
      // as long as none is dropped as a duplicate. If an addition throws, the half-filled copy is
      // destroyed and the caller gets null.
      copy->table()->add_all(*source);
    } catch (...) {
      copy->DestroySelf();
      return nullptr;
    }
  }
  return copy;
}

VELDARO_EXPORT Idynamic_reference_string_table* _create_dystrtbl(int case_sensitive) {
  return kvutil::wrap_new<kvutil::Cdystrtbl, kvutil::Tdynamic_reference_string_table>(
      case_sensitive != 0);
}
