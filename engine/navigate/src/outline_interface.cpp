/*
 * Adds cross references to a work's outline tree: numbers that stand for path texts and lead to
 * outline nodes. The paths sit in a string table of the work, and xrefs holds the node found for
 * each path at the same index. This array is read on construction, completed by update_xrefs and
 * written back by the destructor if it changed. The api_ methods copy results into the caller's
 * memory, and Coutline_interface passes its calls on to a Toutline_interface that it owns.
 */
#include "engine_navigate/outline_interface.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine_api/logger.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "section_ids/section_ids.h"

namespace {

// A path text with the delimiter of code 5, released at the end of the scope when it is a copy.
class Tnormal_path {
 public:
  explicit Tnormal_path(const char* text) : _text(text) {
    // Only a converted copy is owned and released here. Otherwise _text is the caller's own
    // pointer, which has to outlive this object.
    if (Ttree_interface::convert_delimiter(_text)) _copy.reset(const_cast<char*>(_text));
  }
  const char* get() const { return _text; }

 private:
  const char* _text;
  std::unique_ptr<char[]> _copy;
};

std::string take_text(char* text) {
  // Owned before the string is built, so that the text is released even if that throws. Null gives
  // an empty string.
  std::unique_ptr<char[]> owned(text);
  return text ? std::string(text) : std::string();
}

}  // namespace

Toutline_interface::Toutline_interface(Treference_work_api_base* work)
    : Ttree_interface(work, SECTION_OUTLINE_NODES, SECTION_OUTLINE_TITLES, GD_OUTLINE_TITLES) {
  read_xrefs();
}

Toutline_interface::Toutline_interface(const Toutline_interface& other)
    : Ttree_interface(other), Toutline_interface_api() {
  // Read from the work instead of taken from the other object, so nodes that the other has found
  // but not yet written are not carried over.
  read_xrefs();
}

Toutline_interface::~Toutline_interface() {
  // Changes reach the work only here, when the object is destroyed.
  if (_dirty && !rw->api_read_only()) {
    const std::string bytes = encode_codes(xrefs);
    rw->api_write(SECTION_GENERAL_DATA, GD_OUTLINE_XREFS, bytes.data(), uint32_t(bytes.size()));
  }
}

void Toutline_interface::read_xrefs() {
  Tscoped_blob blob;
  // Without a stored record the array stays empty, and update_xrefs later brings it to the table's
  // size.
  xrefs.clear();
  if (rw->api_read(SECTION_GENERAL_DATA, GD_OUTLINE_XREFS, blob.get()))
    xrefs = decode_codes(blob.get());
}

Tstrtable_base* Toutline_interface::xref_table() {
  return rw->api_string_table_strtable(SECTION_OUTLINE_XREFS);
}

uint32_t Toutline_interface::create_xref(const char* path) {
  if (!path || !*path) return NO_KEY;
  Tnormal_path normal(path);
  uint32_t id = NO_KEY;
  // A path that is already in the table keeps its number, so it is not added twice.
  if (get_xref_id(normal.get(), id)) return id;
  Tstrtable_base* table = xref_table();
  if (!table) return NO_KEY;
  // A new path goes to the end of the table, so the count before adding is its number: in a table
  // of 5 entries it becomes 5. The array xrefs is not extended here; looking the number up does
  // that through update_xrefs.
  id = table->count();
  return table->add(normal.get()).Code == 0 ? id : NO_KEY;
}

bool Toutline_interface::get_xref_id(const char* path, uint32_t& id) {
  if (!path || !*path) return false;
  Tstrtable_base* table = xref_table();
  if (!table) return false;
  Tnormal_path normal(path);
  // The id is written even when the path is not found, so it counts only with a true answer.
  id = table->index(normal.get());
  return table->has_index(id);
}

bool Toutline_interface::get_xref_id(uint32_t x, uint32_t& node) {
  // Nodes are looked up on demand: a number past the array or a node that is no longer valid
  // starts a refresh. The second size test catches a number that the table does not have either,
  // or a work that update_xrefs leaves alone.
  if (x >= xrefs.size() || !is_valid(xrefs[x])) update_xrefs();
  if (x >= xrefs.size()) return false;
  node = xrefs[x];
  return is_valid(node);
}

void Toutline_interface::update_xrefs() {
  if (rw->api_is_static()) return;
  Tstrtable_base* table = xref_table();
  if (!table) return;
  const uint32_t count = table->count();
  // The array follows the table's size: new entries start as NO_KEY, and entries past a shorter
  // table are dropped.
  if (xrefs.size() != count) {
    _dirty = true;
    xrefs.resize(count, NO_KEY);
  }
  for (uint32_t i = 0; i < count; ++i) {
    // A long refresh lets the client's logger run now and then.
    if (i % 128 == 0) check_terminate();
    // Valid entries are not looked up again, so a refresh costs path searches only for the open
    // ones.
    if (is_valid(xrefs[i])) continue;
    const char* path = (*table)[i];
    uint32_t node = NO_KEY;
    // A path that leads to no node leaves its entry as it was, and the next refresh tries it
    // again.
    if (path && *path && get_id(path, node) && is_valid(node)) {
      xrefs[i] = node;
      _dirty = true;
    }
  }
}

bool Toutline_interface::api_get_children(uint32_t id, Tuint_array_api_base* children) {
  return children && get_children(id, *children->array());
}

bool Toutline_interface::api_get_index_path(uint32_t id, Tuint_array_api_base* index_path) {
  return index_path && get_path(id, *index_path->array());
}

bool Toutline_interface::api_get_path(uint32_t id, char* buffer) {
  char* text = nullptr;
  if (!get_path(id, text)) return false;
  const std::string path = take_text(text);
  // The buffer must hold api_path_size(id) bytes, the closing zero included: a path of 10 bytes
  // needs 11. Its size is not checked here.
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

bool Toutline_interface::api_get_title(uint32_t id, char* buffer) {
  char* text = nullptr;
  if (!get_title(id, text)) return false;
  const std::string title = take_text(text);
  std::memcpy(buffer, title.c_str(), title.size() + 1);
  return true;
}

uint32_t Toutline_interface::api_path_size(uint32_t id) {
  char* text = nullptr;
  // A missing path gives 0 and an empty one 1, so the caller can tell them apart.
  return get_path(id, text) ? uint32_t(take_text(text).size() + 1) : 0;
}

uint32_t Toutline_interface::api_title_size(uint32_t id) {
  char* text = nullptr;
  return get_title(id, text) ? uint32_t(take_text(text).size() + 1) : 0;
}

Coutline_interface::Coutline_interface(Treference_work_api_base* work)
    : pOutline(new Toutline_interface(work)) {}

// The copy gets an outline object of its own, because each destructor deletes the one it holds.
Coutline_interface::Coutline_interface(const Coutline_interface& other)
    : Toutline_interface_base(other), pOutline(new Toutline_interface(*other.pOutline)) {}

Coutline_interface::~Coutline_interface() { delete pOutline; }

uint32_t Coutline_interface::children_count(uint32_t id) { return pOutline->children_count(id); }
uint32_t Coutline_interface::create_child(uint32_t parent, const char* title) {
  return pOutline->create_child(parent, title);
}
uint32_t Coutline_interface::create_main(const char* title) {
  return pOutline->create_main(title);
}
uint32_t Coutline_interface::first() { return pOutline->first(); }
uint32_t Coutline_interface::force_id(const char* path) { return pOutline->force_id(path); }
bool Coutline_interface::get_children(uint32_t id, Tnumeric_array_base& children) {
  return pOutline->get_children(id, children);
}
bool Coutline_interface::get_id(const char* path, uint32_t& id) {
  return pOutline->get_id(path, id);
}
bool Coutline_interface::get_id(uint32_t parent, const char* title, uint32_t& id) {
  return pOutline->get_id(parent, title, id);
}
bool Coutline_interface::get_id(Tnumeric_array_base& index_path, uint32_t& id) {
  return pOutline->get_id(index_path, id);
}
bool Coutline_interface::get_level(uint32_t id, uint32_t& level) {
  return pOutline->get_level(id, level);
}
bool Coutline_interface::get_main(Tnumeric_array_base& children) {
  return pOutline->get_main(children);
}
bool Coutline_interface::get_next(uint32_t id, uint32_t& next) {
  return pOutline->get_next(id, next);
}
bool Coutline_interface::get_parent(uint32_t id, uint32_t& parent) {
  return pOutline->get_parent(id, parent);
}
bool Coutline_interface::get_path(uint32_t id, char*& text) { return pOutline->get_path(id, text); }
bool Coutline_interface::get_path(uint32_t id, Tnumeric_array_base& index_path) {
  return pOutline->get_path(id, index_path);
}
bool Coutline_interface::get_prior(uint32_t id, uint32_t& prior) {
  return pOutline->get_prior(id, prior);
}
bool Coutline_interface::get_siblings(uint32_t id, Tnumeric_array_base& siblings) {
  return pOutline->get_siblings(id, siblings);
}
bool Coutline_interface::get_title(uint32_t id, char*& text) {
  return pOutline->get_title(id, text);
}
bool Coutline_interface::has_children(uint32_t id) { return pOutline->has_children(id); }
bool Coutline_interface::has_data() { return pOutline->has_data(); }
bool Coutline_interface::is_empty() { return pOutline->is_empty(); }
bool Coutline_interface::is_valid(uint32_t id) { return pOutline->is_valid(id); }
uint32_t Coutline_interface::last() { return pOutline->last(); }
uint32_t Coutline_interface::reference_work_id() { return pOutline->reference_work_id(); }
void Coutline_interface::set_title(uint32_t id, const char* title) {
  pOutline->set_title(id, title);
}
uint32_t Coutline_interface::create_xref(const char* path) { return pOutline->create_xref(path); }
bool Coutline_interface::get_xref_id(const char* path, uint32_t& id) {
  return pOutline->get_xref_id(path, id);
}
void Coutline_interface::update_xrefs() { pOutline->update_xrefs(); }
bool Coutline_interface::get_xref_id(uint32_t x, uint32_t& node) {
  return pOutline->get_xref_id(x, node);
}

Toutline_interface_base* _create_outlint(Treference_work_api_base* work) {
  if (!work) return nullptr;
  // Construction reads from the work and allocates memory, either of which may throw. The caller
  // gets null instead of an exception, and otherwise an object that it has to release.
  try {
    return new Coutline_interface(work);
  } catch (...) {
    return nullptr;
  }
}
