/*
 * Provides trees of named items for a debug outline, where a child is opened by index only when
 * asked for. Iterators are counted by holds: whoever gets one from Child must call Release on it,
 * and the last release deletes it. An iterator keeps its lines sorted by text, and the listing
 * functions walk Count and Child to collect names.
 */
#include "app_display/debug_iterator.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/utility_numbers.h"

namespace display {

namespace {

// Lines are ordered as the toolkit's sorted string lists order them: without regard to case.
int Compare_Text(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast is needed because toupper is undefined for negative char values.
    const int x = std::toupper(static_cast<unsigned char>(a[i])), y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // If one text begins with the other, the shorter comes first: "ab" stands before "ABC".
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

TDebug_Iterator::TDebug_Iterator(std::string name)
    : name_(std::move(name)), serial_(foundation::utility::Next_Serial_Number()) {}

TDebug_Iterator::~TDebug_Iterator() {
  // The lines are released first, so On_Destroy meets an iterator that no longer has children.
  Clear_Lines();
  if (On_Destroy) On_Destroy(*this);
}

int32_t TDebug_Iterator::Count() { return 0; }

const char* TDebug_Iterator::Name() { return name_.c_str(); }

void TDebug_Iterator::Set_Name(const char* name) { name_ = name ? name : ""; }

bool TDebug_Iterator::Expandable() { return Fill(); }

int32_t TDebug_Iterator::Image_Index() { return 0; }

TDebug_Iterator* TDebug_Iterator::Child(int32_t index) {
  if (index < 0 || index >= Line_Count()) throw EDebug_Iterator("Call to TDebug_Iterator.Child");
  TDebug_Iterator* item = lines_[size_t(index)].Item;
  // The extra hold belongs to the caller, while the line keeps its own. A line without an item
  // gives null.
  if (item) ++item->holds_;
  return item;
}

void TDebug_Iterator::Release() {
  if (--holds_ <= 0) delete this;
}

int32_t TDebug_Iterator::Command(int32_t, int32_t, int32_t) { return 0; }

bool TDebug_Iterator::Fill() { return false; }

void TDebug_Iterator::Add_Line(const std::string& line, TDebug_Iterator* item) {
  const auto at = std::lower_bound(lines_.begin(), lines_.end(), line,
                                   [](const TLine& l, const std::string& text) { return Compare_Text(l.Text, text) < 0; });
  if (at != lines_.end() && Compare_Text(at->Text, line) == 0) {
    // Add_Line takes over the caller's hold on item, even when it throws; otherwise the item would
    // leak. "Abc" and "abc" count as duplicates, since case is ignored.
    if (item) item->Release();
    throw EDebug_Iterator("Duplicate text in sorted Outline iterator: " + line);
  }
  lines_.insert(at, TLine{line, item});
}

void TDebug_Iterator::Clear_Lines() {
  std::vector<TLine> lines;
  // The list is emptied before anything is released, so code run by a release cannot reach lines
  // that are already given up.
  lines.swap(lines_);
  for (TLine& line : lines)
    if (line.Item) line.Item->Release();
}

TDebug_Iterator* TOutline_Iterator::Child(int32_t index) {
  if (index < 0 || index >= Line_Count()) throw EDebug_Iterator("Call to TOutline_Iterator.Get_Child");
  return new TDebug_Iterator(Line(index));
}

TDebug_Iterator* TField_Listing::Child(int32_t index) {
  const std::vector<TField> fields = Fields();
  // An index beyond the fields is left to the base class, which throws if it has no such line
  // either.
  if (index < 0 || index >= int32_t(fields.size())) return TDebug_Iterator::Child(index);
  const TField& field = fields[size_t(index)];
  TDebug_Iterator* item = field.Open ? field.Open() : new TDebug_Iterator;
  item->Set_Name(field.Line.c_str());
  return item;
}

std::vector<std::string> Child_Names(TDebug_Iterator& iterator) {
  std::vector<std::string> names;
  const int32_t count = iterator.Count();
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TDebug_Iterator, TRelease_Iterator> child(iterator.Child(i));
    // A missing child still gets an empty entry, so positions in the result match the child
    // indexes.
    names.push_back(child ? child->Name() : "");
  }
  return names;
}

namespace {

void Add_Tree(TDebug_Iterator& iterator, int32_t level, int32_t depth, std::vector<std::string>& lines) {
  // Limits the recursion: a depth of 2 lists levels 0 and 1, indented by 0 and 2 spaces, and a
  // depth of 0 lists nothing.
  if (level >= depth) return;
  const int32_t count = iterator.Count();
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TDebug_Iterator, TRelease_Iterator> child(iterator.Child(i));
    if (!child) continue;
    lines.push_back(std::string(size_t(level) * 2, ' ') + child->Name());
    Add_Tree(*child, level + 1, depth, lines);
  }
}

}  // namespace

std::vector<std::string> Listing_Tree(TDebug_Iterator& iterator, int32_t depth) {
  std::vector<std::string> lines;
  Add_Tree(iterator, 0, depth, lines);
  return lines;
}

}  // namespace display
