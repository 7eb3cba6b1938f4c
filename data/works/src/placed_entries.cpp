/*
 * Moves a module's entries to their places in the canon and hands them out in canon order. add
 * works out the place of each entry and either stores it, joins it to an entry already there, or
 * reports it as left out; for_each then sorts what was stored and visits it. Entry texts are kept
 * as views, so the bytes given to add must live until the visit is over.
 */
#include "placed_entries.h"

#include <algorithm>

namespace works {

namespace {

// Packs a place into one number for the lookup: verse in the low 20 bits, chapter from bit 20,
// book from bit 40, kind from bit 60. The kind keeps an introduction apart from other entries with
// the same numbers.
uint64_t place_id(const Tmodule_key& key) {
  return uint64_t(key.kind) << 60 | uint64_t(key.verse.book) << 40 | uint64_t(key.verse.chapter) << 20 |
         uint64_t(key.verse.verse);
}

bool heading(const Tmodule_key& key) {
  return key.kind == Tmodule_key::module_heading || key.kind == Tmodule_key::testament_heading;
}

}  // namespace

Tplaced_entries::Tplaced_entries(const Tversification& versification, const Tcanon& canon, Treport& report)
    : versification_(versification), canon_(canon), report_(report) {}

void Tplaced_entries::add(const std::string& key_text, const Tmodule_key& key, std::string_view text) {
  // Headings have no place in the canon. They skip place, so two of them are not joined.
  if (heading(key)) {
    placed_.push_back({key_text, key, {}, text});
    return;
  }
  const Tverse& v = key.verse;
  const int book = versification_.canon_book(v.book);
  if (key.kind != Tmodule_key::single_verse) {
    // Books the canon lacks are counted under the module's own book number and reported once per
    // book by for_each, not once per entry.
    if (book == 0) return leave_out(v.book);
    Tmodule_key placed{key.kind, {book, v.chapter, 0}};
    if (key.kind == Tmodule_key::chapter_introduction && v.chapter > canon_.chapters(book)) {
      report_.left_out(key_text + ": no chapter of the canon");
      return;
    }
    return place(key_text, placed, {placed.verse, placed.verse}, text);
  }
  Trange range;
  if (!versification_.place(v, range)) {
    if (book == 0) return leave_out(v.book);
    report_.left_out(key_text + ": no verse of the canon");
    return;
  }
  if (range.first != Tverse{book, v.chapter, v.verse} || range.last != range.first)
    report_.count("verses placed at another verse of the canon");
  if (range.first.verse == 0) {
    // A psalm's title: the chapter's introduction; with the verse after it, that verse.
    if (range.last.verse == 0) {
      const Tmodule_key title{Tmodule_key::chapter_introduction, {range.first.book, range.first.chapter, 0}};
      return place(key_text, title, {title.verse, title.verse}, text);
    }
    // A range of verses 0 to 1 becomes 1 to 1, so the title's text is filed under verse 1.
    range.first.verse = 1;
  }
  place(key_text, {Tmodule_key::single_verse, range.first}, range, text);
}

void Tplaced_entries::place(const std::string& key_text, const Tmodule_key& key, const Trange& range,
                            std::string_view text) {
  // The index is that of the element about to be appended. If the place is taken, emplace changes
  // nothing and gives the index of the earlier entry.
  const auto [it, added] = at_.emplace(place_id(key), placed_.size());
  if (added) {
    placed_.push_back({key_text, key, range, text});
    return;
  }
  // Two entries at one place: one text, over the verses of both.
  Tplaced& first = placed_[it->second];
  // joined_ owns the combined string, because the entry itself holds just a view.
  joined_.push_back(std::string(first.text) + ' ' + std::string(text));
  first.text = joined_.back();
  // Entries at one place start at the same verse, so only the end can grow: 4 to 4 joined with 4
  // to 5 covers 4 to 5.
  first.range.last = std::max(first.range.last, range.last);
  report_.count("entries joined to the entry before them at their place");
}

void Tplaced_entries::leave_out(int book) { ++left_books_[book]; }

void Tplaced_entries::for_each(const Tvisit& visit) {
  const Tcanon& books = versification_.books();
  for (const auto& [book, entries] : left_books_)
    report_.left_out(books.osis_name(book) + ", a book the canon lacks: " + std::to_string(entries) + " entries");
  // Headings go first in the order they were added, and the stable sort also keeps that order for
  // equal verses. Sorting moves the elements that the indexes in at_ refer to, so all calls of add
  // must come before this.
  std::stable_sort(placed_.begin(), placed_.end(), [](const Tplaced& a, const Tplaced& b) {
    if (heading(a.key) || heading(b.key)) return heading(a.key) && !heading(b.key);
    return a.key.verse < b.key.verse;
  });
  for (const Tplaced& entry : placed_) visit(entry.key_text, entry.key, entry.range, entry.text);
}

}  // namespace works
