/*
 * Stores a tree of titled nodes in sections of a reference work and walks, searches and extends
 * it. A node's record lists its child ids and ends with its parent's id; node 0 is the root and is
 * written as its own parent. Titles live apart, in one array indexed by node id that holds string
 * table indexes. Lookups and walks get their records through read, which refuses damaged ones, and
 * the longer walks also check parent links or remember visited nodes so that they end. Changes
 * rewrite a whole record or the whole title array.
 */
#include "engine_navigate/tree_interface.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine_store/node_titles.h"
#include "engine_store/record_values.h"
#include "section_ids/section_ids.h"

namespace {

// The copy is made with new[] and passes to the caller, who has to release it with delete[].
char* new_text(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The position of a child in a node record (its parent entry excluded).
bool child_position(const std::vector<uint32_t>& record, uint32_t child, uint32_t& position) {
  if (record.empty()) return false;
  // Stopping before the last entry keeps the parent from matching: in {4, 7, 2} child 7 is at
  // position 1, while 2 is not found.
  auto end = record.end() - 1;
  auto it = std::find(record.begin(), end, child);
  if (it == end) return false;
  position = uint32_t(it - record.begin());
  return true;
}

}  // namespace

Ttree_interface::Ttree_interface(Treference_work_api_base* work, uint32_t nodes_section,
                                 uint32_t titles_section, uint32_t titles_key)
    : section_for_nodes(nodes_section),
      section_for_titles(titles_section),
      general_data_titles_key(titles_key),
      rw(work) {}

// A true result guarantees at least the parent entry, which is what lets callers use record.back()
// and record.size() - 1 without a check of their own.
bool Ttree_interface::read(uint32_t id, std::vector<uint32_t>& record) {
  record.clear();
  Tscoped_blob blob;
  if (!rw->api_read(section_for_nodes, id, blob.get())) return false;
  if (!decode_whole_codes(blob.get(), record)) return false;
  // Children must be distinct and neither the node itself nor its parent.
  const uint32_t parent = record.back();
  std::vector<uint32_t> children(record.begin(), record.end() - 1);
  // Both searches below need sorted input, so a copy is sorted and the record keeps its order. For
  // node 3, {5, 6, 5, 0} fails as a duplicate, {5, 3, 0} for listing itself and {5, 0, 0} for
  // listing its parent. A root of {0} passes, because it has no children to compare.
  std::sort(children.begin(), children.end());
  const bool damaged =
      std::adjacent_find(children.begin(), children.end()) != children.end() ||
      std::binary_search(children.begin(), children.end(), id) ||
      std::binary_search(children.begin(), children.end(), parent);
  if (damaged) record.clear();
  return !record.empty();
}

void Ttree_interface::write(uint32_t id, const std::vector<uint32_t>& record) {
  const std::string bytes = encode_codes(record);
  rw->api_write(section_for_nodes, id, bytes.data(), uint32_t(bytes.size()));
}

void Ttree_interface::write_parent(uint32_t id, uint32_t parent) {
  // This replaces the whole record with a childless one, so it suits new nodes only; on a node
  // with children it would drop them. The root is left alone.
  if (id != 0) write(id, {parent});
}

uint32_t Ttree_interface::next() { return next_node_id(rw, section_for_nodes); }

bool Ttree_interface::read_titles(std::vector<uint32_t>& titles) {
  titles.clear();
  const uint32_t count = next();
  // The limit is checked before the array is sized from this count.
  if (count > MAX_NODES) return false;
  Tscoped_blob blob;
  if (rw->api_read(SECTION_GENERAL_DATA, general_data_titles_key, blob.get()))
    titles = decode_codes(blob.get());
  // A missing or short array is filled up with NO_KEY, meaning no title, and a longer one is cut
  // to the node count.
  titles.resize(count, NO_KEY);
  return true;
}

void Ttree_interface::write_titles(const std::vector<uint32_t>& titles) {
  const std::string bytes = encode_codes(titles);
  rw->api_write(SECTION_GENERAL_DATA, general_data_titles_key, bytes.data(),
                uint32_t(bytes.size()));
}

bool Ttree_interface::title_of(uint32_t id, std::string& title) {
  return node_title(rw, section_for_nodes, section_for_titles, general_data_titles_key, id, title);
}

uint32_t Ttree_interface::_create(std::vector<uint32_t>& record, uint32_t parent,
                                  const char* title) {
  const uint32_t id = next();
  // A nodes section whose last key leaves no id after it cannot take another node; id 0 would
  // overwrite the root.
  if (id == 0 || id >= PAST_LAST_KEY) return NO_KEY;
  // The new id goes in front of the parent entry, as the last child: {4, 7, 2} with 9 becomes {4,
  // 7, 9, 2}. The record must therefore come from a successful read.
  record.insert(record.end() - 1, id);
  write(parent, record);
  write_parent(id, parent);
  // The title has to wait until the node's record is stored: set_title sizes the array by next(),
  // which before the write still equals id, and it would return without storing anything. A title
  // that cannot be stored does not undo the node.
  set_title(id, title);
  return id;
}

uint32_t Ttree_interface::create_main(const char* title) {
  std::vector<uint32_t> root;
  if (!read(0, root)) {
    // A damaged root is left as it is: writing a new one would cut off every node below it.
    if (is_valid(0)) return NO_KEY;
    // A tree without a root gets one with no children, and reading it back confirms that the write
    // took effect.
    write(0, {0});
    if (!read(0, root)) return NO_KEY;
  }
  return _create(root, 0, title);
}

uint32_t Ttree_interface::create_child(uint32_t parent, const char* title) {
  // Children of the root take the other path because only create_main can set up a missing root.
  if (parent == 0) return create_main(title);
  std::vector<uint32_t> record;
  if (!read(parent, record)) return NO_KEY;
  return _create(record, parent, title);
}

void Ttree_interface::set_title(uint32_t id, const char* title) {
  std::vector<uint32_t> titles;
  if (!read_titles(titles) || id >= titles.size()) return;
  uint32_t n = NO_KEY;
  // An empty title leaves the node without one.
  if (title && *title) {
    Tstrtable_base* table = rw->api_string_table_strtable(section_for_titles);
    if (!table) return;
    // A title already in the string table is shared by index, and only a new one is added. If
    // adding fails, the function returns before the array is written and the node keeps its old
    // title.
    n = table->index(title);
    if (!table->has_index(n)) {
      if (table->add(title).Code != 0) return;
      n = table->last_index();
    }
  }
  titles[id] = n;
  write_titles(titles);
}

bool Ttree_interface::get_title(uint32_t id, char*& text) {
  text = nullptr;
  std::string title;
  if (!title_of(id, title)) return false;
  text = new_text(title);
  return true;
}

bool Ttree_interface::is_valid(uint32_t id) { return rw->api_has_data(section_for_nodes, id); }

bool Ttree_interface::has_data() { return rw->api_first_key(section_for_nodes) != NO_KEY; }

bool Ttree_interface::is_empty() { return !has_data(); }

uint32_t Ttree_interface::reference_work_id() { return rw->api_id(); }

bool Ttree_interface::_get_parent(const std::vector<uint32_t>& record, uint32_t& parent) {
  // The record must not be empty. The parent is filled in even when it has no data and the result
  // is false.
  parent = record.back();
  return is_valid(parent);
}

bool Ttree_interface::get_parent(uint32_t id, uint32_t& parent) {
  std::vector<uint32_t> record;
  return read(id, record) && _get_parent(record, parent);
}

uint32_t Ttree_interface::children_count(uint32_t id) {
  std::vector<uint32_t> record;
  return read(id, record) ? uint32_t(record.size() - 1) : 0;
}

bool Ttree_interface::has_children(uint32_t id) { return children_count(id) > 0; }

bool Ttree_interface::get_children(uint32_t id, Tnumeric_array_base& children) {
  std::vector<uint32_t> record;
  if (read(id, record)) record.pop_back();
  assign_values(&children, record);
  // A childless node gives false as well, with the array assigned an empty list.
  return !record.empty();
}

bool Ttree_interface::get_main(Tnumeric_array_base& children) { return get_children(0, children); }

// Yields the parent's whole child list, so id itself is among the siblings when the parent lists
// it.
bool Ttree_interface::get_siblings(uint32_t id, Tnumeric_array_base& siblings) {
  std::vector<uint32_t> record;
  uint32_t parent = 0;
  if (read(id, record) && _get_parent(record, parent) && read(parent, record)) {
    record.pop_back();
  } else {
    record.clear();
  }
  assign_values(&siblings, record);
  return !record.empty();
}

bool Ttree_interface::get_level(uint32_t id, uint32_t& level) {
  level = 0;
  uint32_t p = id;
  std::unordered_set<uint32_t> seen;
  std::vector<uint32_t> record;
  // Counts the steps up to the root: for 7 under 3 under 0 the level is 2, and the root itself has
  // 0. An unreadable record ends the loop with p not 0, and a node met twice ends it at once; both
  // give false, and level is then only a partial count.
  while (p != 0 && read(p, record)) {
    if (!seen.insert(p).second) return false;
    if (!_get_parent(record, p)) return false;
    ++level;
  }
  return p == 0;
}

bool Ttree_interface::is_rooted(uint32_t id) {
  uint32_t level = 0;
  return get_level(id, level);
}

// The root is nobody's child, whatever parent its record names: a damaged root that names a node
// listing it as a child must not lead a walk back into the root and round again.
bool Ttree_interface::is_child_of(uint32_t child, uint32_t parent) {
  std::vector<uint32_t> record;
  return child != 0 && read(child, record) && record.back() == parent;
}

bool Ttree_interface::get_next_sibling(const std::vector<uint32_t>& record, uint32_t id,
                                       uint32_t& sibling) {
  uint32_t i = 0;
  // The result is a position in the record, not an id. In {4, 7, 9, 2} node 4 gives position 1,
  // while node 9 at position 2 fails because 2 + 2 reaches the size: only the parent entry follows
  // it.
  if (!child_position(record, id, i) || i + 2 >= record.size()) return false;
  sibling = i + 1;
  return true;
}

bool Ttree_interface::get_next(uint32_t id, uint32_t& next_id) {
  // Only nodes whose parents lead to the root are walked from, and only children whose records
  // name their parent are stepped into: a damaged tree cannot lead the walk round in a circle.
  std::vector<uint32_t> record;
  if (!is_rooted(id) || !read(id, record)) return false;
  for (size_t i = 0; i + 1 < record.size(); ++i) {
    if (is_child_of(record[i], id)) {
      next_id = record[i];
      return true;
    }
  }
  std::vector<uint32_t> parent_record;
  // With no child to enter, climb until some ancestor has a later sibling. Given root {1, 2, 0}
  // and node 1 {3, 0}, the walk goes 0, 1, 3, 2: from 3 no sibling follows, so id becomes 1, whose
  // next sibling is 2. Reaching the root means the walk is over.
  while (id != 0) {
    uint32_t parent = 0;
    if (!read(id, record) || !_get_parent(record, parent)) return false;
    if (!read(parent, parent_record)) return false;
    uint32_t j = 0;
    uint32_t at = id;
    while (get_next_sibling(parent_record, at, j)) {
      at = parent_record[j];
      if (is_child_of(at, parent)) {
        next_id = at;
        return true;
      }
    }
    id = parent;
  }
  return false;
}

bool Ttree_interface::get_prior(uint32_t id, uint32_t& prior) {
  if (id == 0 || !is_rooted(id)) return false;
  std::vector<uint32_t> record;
  uint32_t parent = 0;
  uint32_t c = id;
  if (read(id, record) && _get_parent(record, parent) && read(parent, record)) {
    uint32_t i = 0;
    if (child_position(record, id, i)) {
      // The nearest earlier sibling that belongs to this parent; none: the parent itself.
      while (i > 0 && !is_child_of(record[i - 1], parent)) --i;
      if (i == 0) {
        prior = parent;
        return true;
      }
      // Continue from that sibling: for node 2 in root {1, 2, 0} this is 1, and if 1 has the child
      // 3, the loop below ends on 3.
      c = record[i - 1];
    }
  }
  // The last descendant of c, so that stepping back retraces what get_next stepped through.
  std::unordered_set<uint32_t> seen{c};
  for (;;) {
    if (!read(c, record)) break;
    size_t i = record.size() - 1;
    while (i > 0 && !is_child_of(record[i - 1], c)) --i;
    if (i == 0 || !seen.insert(record[i - 1]).second) break;
    c = record[i - 1];
  }
  prior = c;
  return true;
}

uint32_t Ttree_interface::last() {
  std::vector<uint32_t> record;
  // A size below 2 means that the root holds only its parent entry.
  if (!read(0, record) || record.size() < 2) return NO_KEY;
  uint32_t current = 0;
  std::unordered_set<uint32_t> seen{0};
  for (;;) {
    size_t i = record.size() - 1;
    while (i > 0 && !is_child_of(record[i - 1], current)) --i;
    // The descent takes the last accepted child at each level, the same choice as in get_prior,
    // and stops at a node that has none or at one seen before.
    if (i == 0 || !seen.insert(record[i - 1]).second) break;
    current = record[i - 1];
    if (!read(current, record)) break;
  }
  return current == 0 ? NO_KEY : current;
}

uint32_t Ttree_interface::first() {
  std::vector<uint32_t> root;
  if (is_empty() || !read(0, root)) return NO_KEY;
  return root.front();
}

bool Ttree_interface::get_path(uint32_t id, char*& text) {
  std::vector<std::string> titles;
  std::unordered_set<uint32_t> seen;
  while (id != 0) {
    std::string title;
    if (!seen.insert(id).second || !title_of(id, title)) return false;
    titles.push_back(title);
    // Using id for both arguments works because the first is passed by value.
    if (!get_parent(id, id)) return false;
  }
  // The root has no path, so asking for it gives false and leaves text untouched.
  if (titles.empty()) return false;
  std::string path;
  // Titles were gathered from the node upwards, so they are joined in reverse: "b" under "a"
  // becomes \a\b.
  for (auto it = titles.rbegin(); it != titles.rend(); ++it) path += '\\' + *it;
  text = new_text(path);
  return true;
}

bool Ttree_interface::get_path(uint32_t id, Tnumeric_array_base& index_path) {
  std::vector<uint32_t> positions;
  std::vector<uint32_t> record;
  std::unordered_set<uint32_t> seen;
  while (id != 0) {
    uint32_t parent = 0;
    uint32_t position = 0;
    if (!seen.insert(id).second || !get_parent(id, parent) || !read(parent, record) ||
        !child_position(record, id, position))
      return false;
    // Each step up goes to the front, which leaves the topmost position first, the order in which
    // get_id follows an index path down. For node 3, the first child of node 1, itself first under
    // the root, the positions are 0, 0.
    positions.insert(positions.begin(), position);
    id = parent;
  }
  if (!positions.empty()) index_path.insert(positions.data(), uint32_t(positions.size()), 0);
  return index_path.count() > 0;
}

std::vector<std::string> Ttree_interface::split_path(const char* path) {
  std::vector<std::string> titles;
  if (!path || !*path) return titles;
  // The path names its own delimiter by its first character, so it must start with one. Empty
  // parts are dropped: "/a//b/" gives "a" and "b".
  const char delimiter = path[0];
  const char* p = path + 1;
  while (*p) {
    const char* end = std::strchr(p, delimiter);
    const size_t length = end ? size_t(end - p) : std::strlen(p);
    if (length) titles.emplace_back(p, length);
    if (!end) break;
    p = end + 1;
  }
  return titles;
}

bool Ttree_interface::get_id(uint32_t parent, const char* title, uint32_t& id) {
  std::vector<uint32_t> record;
  if (!title || !read(parent, record)) return false;
  for (size_t i = 0; i + 1 < record.size(); ++i) {
    std::string t;
    // The match is exact, and the first child in record order wins, so a later sibling with the
    // same title cannot be reached by path.
    if (title_of(record[i], t) && t == title) {
      id = record[i];
      return is_valid(id);
    }
  }
  return false;
}

bool Ttree_interface::get_id(const char* path, uint32_t& id) {
  uint32_t n = 0;
  for (const std::string& title : split_path(path)) {
    // id is written at each level that matches, so after a failure it may hold the deepest node
    // found.
    if (!get_id(n, title.c_str(), id)) return false;
    n = id;
  }
  return true;
}

bool Ttree_interface::get_id(Tnumeric_array_base& index_path, uint32_t& id) {
  // Starting at the root means that an empty index path selects the root, provided it has a
  // record.
  id = 0;
  std::vector<uint32_t> record;
  for (uint32_t k : values_of(&index_path)) {
    // Only positions of children select a node; the parent entry is no child.
    if (!read(id, record) || k + 1 >= record.size()) return false;
    id = record[k];
  }
  return is_valid(id);
}

uint32_t Ttree_interface::force_id(const char* path) {
  const std::vector<std::string> titles = split_path(path);
  uint32_t n = 0;
  if (titles.empty()) return 0;
  if (get_id(path, n)) return n;
  // The failed lookup may have left n on a node part of the way down, and the loop has to start at
  // the root.
  n = 0;
  for (const std::string& title : titles) {
    uint32_t child = 0;
    // Existing nodes are reused and the rest created: if only "a" exists, "/a/b/c" adds b under a
    // and then c under b. Should a creation fail, NO_KEY is returned and the nodes added before it
    // stay.
    n = get_id(n, title.c_str(), child) ? child : create_child(n, title.c_str());
    if (n == NO_KEY) break;
  }
  return n;
}

bool Ttree_interface::convert_delimiter(const char*& text) {
  constexpr char DELIMITER = 5;
  // On false the pointer is unchanged and nothing was allocated. On true it points to a new[] copy
  // that the caller has to release, and the original text is no longer reachable through it.
  if (!text || !*text || text[0] == DELIMITER) return false;
  const size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  // Running up to and including length copies the terminator too. It is never replaced, because
  // text[0] is not zero here.
  for (size_t i = 0; i <= length; ++i) copy[i] = text[i] == text[0] ? DELIMITER : text[i];
  text = copy;
  return true;
}
