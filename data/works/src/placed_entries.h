#pragma once
// The verse-keyed entries of a module in another versification, each moved to its place in the
// canon (versification.h): entries that come to one place become one, their texts joined in the
// module's order; all are given back in the canon's order, the module's headings first. A book
// that the canon lacks is left out with one line of the report, and every entry with text that
// has no place with a line of its own.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "references.h"
#include "report.h"
#include "versification.h"

namespace works {

class Tplaced_entries {
 public:
  Tplaced_entries(const Tversification& versification, const Tcanon& canon, Treport& report);

  // An entry with text; its key as read against the versification's books. The text must stay
  // where it lies until the entries are given back.
  void add(const std::string& key_text, const Tmodule_key& key, std::string_view text);

  // Reports the books left out, then gives back each place: the key of the entry that came to it
  // first in the module, the place (a verse, an introduction or a heading of the canon), the
  // verses it covers and the text.
  using Tvisit = std::function<void(const std::string& key_text, const Tmodule_key& key, const Trange& range,
                                    std::string_view text)>;
  void for_each(const Tvisit& visit);

 private:
  struct Tplaced {
    std::string key_text;
    Tmodule_key key;
    Trange range;
    std::string_view text;
  };
  void place(const std::string& key_text, const Tmodule_key& key, const Trange& range, std::string_view text);
  void leave_out(int book);

  const Tversification& versification_;
  const Tcanon& canon_;
  Treport& report_;
  std::vector<Tplaced> placed_;
  std::unordered_map<uint64_t, size_t> at_;  // a place -> its entry in placed_
  std::deque<std::string> joined_;           // the texts of the entries that became one
  std::map<int, size_t> left_books_;         // a book the canon lacks -> its entries
};

}  // namespace works
