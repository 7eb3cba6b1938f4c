/*
 * Tallies what happens during a conversion and prints the closing report. Characters, dropped
 * markup and changed text are counted by kind, and an item keeps the key that was current when it
 * first occurred, so the key has to be set before an entry's items are reported. Totals are summed
 * from the maps on request, not stored.
 */
#include "report.h"

#include <cstdio>

namespace works {

void Treport::unmapped(char32_t c) {
  Titem& item = unmapped_[c];
  // The old count is 0 just for the first occurrence, so later ones leave the key alone.
  if (item.count++ == 0) item.first_key = key_;
}

namespace {

void add(std::map<std::string, Treport::Titem, std::less<>>& items, std::string_view kind, const std::string& key) {
  auto it = items.find(kind);
  // The item starts at 0 because the increment below also counts this first occurrence.
  if (it == items.end()) it = items.emplace(std::string(kind), Treport::Titem{0, key}).first;
  ++it->second.count;
}

size_t total(const std::map<std::string, Treport::Titem, std::less<>>& items) {
  size_t n = 0;
  for (const auto& [kind, item] : items) n += item.count;
  return n;
}

}  // namespace

void Treport::dropped(std::string_view kind) { add(dropped_, kind, key_); }
void Treport::changed(std::string_view kind) { add(changed_, kind, key_); }

void Treport::count(std::string_view what, size_t n) {
  // A linear search over a vector keeps the names in order of first use; a map would sort them.
  for (auto& [name, value] : counts_)
    if (name == what) {
      value += n;
      return;
    }
  counts_.emplace_back(std::string(what), n);
}

size_t Treport::counted(std::string_view what) const {
  for (const auto& [name, value] : counts_)
    if (name == what) return value;
  return 0;
}

size_t Treport::unmapped_total() const {
  size_t n = 0;
  for (const auto& [c, item] : unmapped_) n += item.count;
  return n;
}

size_t Treport::dropped_total() const { return total(dropped_); }
size_t Treport::changed_total() const { return total(changed_); }

void Treport::print(std::ostream& out) const {
  for (const auto& [name, value] : counts_) out << "  " << name << ": " << value << '\n';
  out << "  characters not written: " << unmapped_total() << '\n';
  for (const auto& [c, item] : unmapped_) {
    char code[16];
    // Pads to four digits and grows when needed: 0x9 gives U+0009, 0x1F600 gives U+1F600.
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    out << "    " << code << ": " << item.count << " (first at " << item.first_key << ")\n";
  }
  out << "  markup kept as words only: " << dropped_total() << '\n';
  for (const auto& [kind, item] : dropped_)
    out << "    " << kind << ": " << item.count << " (first at " << item.first_key << ")\n";
  out << "  text shown otherwise: " << changed_total() << '\n';
  for (const auto& [kind, item] : changed_)
    out << "    " << kind << ": " << item.count << " (first at " << item.first_key << ")\n";
  out << "  left out: " << left_out_.size() << '\n';
  for (const std::string& line : left_out_) out << "    " << line << '\n';
  for (const std::string& line : notes_) out << "  note: " << line << '\n';
}

}  // namespace works
