#pragma once
// The outline of a reference work: the tree of titled nodes (see tree_interface.h) in sections
// 21 (nodes) and 23 (titles) with general-data item 17, plus cross references: numbers that
// name outline paths, whose node ids are found again from the paths whenever a stored node id
// no longer names a node (after the outline was rebuilt).
//
// Stored form, besides the tree:
//   - Section 24 (SECTION_OUTLINE_XREFS), a string table: string x is the outline path of cross
//     reference x, as separated text with the character of code 5 as delimiter.
//   - General-data item 18: entry x = the node id of cross reference x (0xFFFFFFFF while
//     unknown), as variable-length codes without a count.
//
// Paths given to the cross-reference operations may use any delimiter; it is turned into the
// character of code 5 first, so "\A\B" and "|A|B" are one cross reference. The array is read
// when the object is made and written back when it is destroyed, only when it changed and the
// work is writable; a static work's array is never refreshed or stored.
//
// Clients reach an outline as an api object (Toutline_interface_api) or, for the compiler, as
// the flat class made by the export _create_outlint.
#include <cstdint>
#include <vector>

#include "engine_api/tapi.h"
#include "engine_navigate/tree_interface.h"
#include "kvutil/intset.h"
#include "platform/export.h"

class ENGINE_INTERFACE Toutline_interface_api : public Tapi {
 public:
  virtual uint32_t api_children_count(uint32_t id) = 0;
  virtual uint32_t api_first() = 0;
  virtual bool api_get_children(uint32_t id, Tuint_array_api_base* children) = 0;
  virtual bool api_get_id(const char* path, uint32_t& id) = 0;
  virtual bool api_get_next(uint32_t id, uint32_t& next) = 0;
  virtual bool api_get_parent(uint32_t id, uint32_t& parent) = 0;
  // Copies the path with its NUL into a buffer of at least api_path_size(id) bytes.
  virtual bool api_get_path(uint32_t id, char* buffer) = 0;
  virtual bool api_get_index_path(uint32_t id, Tuint_array_api_base* index_path) = 0;
  virtual bool api_get_prior(uint32_t id, uint32_t& prior) = 0;
  // Copies the title with its NUL into a buffer of at least api_title_size(id) bytes; the
  // buffer is untouched when the node has no title.
  virtual bool api_get_title(uint32_t id, char* buffer) = 0;
  virtual bool api_has_children(uint32_t id) = 0;
  virtual bool api_is_valid(uint32_t id) = 0;
  virtual uint32_t api_last() = 0;
  // Length of the path or title plus 1; 0 when the node has none.
  virtual uint32_t api_path_size(uint32_t id) = 0;
  virtual uint32_t api_reference_work_id() = 0;
  virtual uint32_t api_title_size(uint32_t id) = 0;
};

class ENGINE_INTERFACE Toutline_interface : public Ttree_interface, public Toutline_interface_api {
 public:
  // The work is not owned.
  explicit Toutline_interface(Treference_work_api_base* work);
  Toutline_interface(const Toutline_interface& other);
  ~Toutline_interface() override;

  // The cross-reference id of a path, added when new; 0xFFFFFFFF for an empty text.
  uint32_t create_xref(const char* path);
  bool get_xref_id(const char* path, uint32_t& id);
  // The node that cross reference x names, refreshing the array once when needed.
  bool get_xref_id(uint32_t x, uint32_t& node);
  void update_xrefs();
  void read_xrefs();
  bool dirty() const { return _dirty; }

  void DestroySelf() override { delete this; }

  uint32_t api_children_count(uint32_t id) override { return children_count(id); }
  uint32_t api_first() override { return first(); }
  bool api_get_children(uint32_t id, Tuint_array_api_base* children) override;
  bool api_get_id(const char* path, uint32_t& id) override { return get_id(path, id); }
  bool api_get_next(uint32_t id, uint32_t& next) override { return get_next(id, next); }
  bool api_get_parent(uint32_t id, uint32_t& parent) override { return get_parent(id, parent); }
  bool api_get_path(uint32_t id, char* buffer) override;
  bool api_get_index_path(uint32_t id, Tuint_array_api_base* index_path) override;
  bool api_get_prior(uint32_t id, uint32_t& prior) override { return get_prior(id, prior); }
  bool api_get_title(uint32_t id, char* buffer) override;
  bool api_has_children(uint32_t id) override { return has_children(id); }
  bool api_is_valid(uint32_t id) override { return is_valid(id); }
  uint32_t api_last() override { return last(); }
  uint32_t api_path_size(uint32_t id) override;
  uint32_t api_reference_work_id() override { return reference_work_id(); }
  uint32_t api_title_size(uint32_t id) override;

 private:
  Tstrtable_base* xref_table();

  std::vector<uint32_t> xrefs;
  bool _dirty = false;
};

// The flat face that the compiler uses.
class ENGINE_INTERFACE Toutline_interface_base : public Ttree_interface_base {
 public:
  virtual uint32_t create_xref(const char* path) = 0;
  virtual bool get_xref_id(const char* path, uint32_t& id) = 0;
  virtual void update_xrefs() = 0;
  virtual bool get_xref_id(uint32_t x, uint32_t& node) = 0;
};

class ENGINE_INTERFACE Coutline_interface : public Toutline_interface_base {
 public:
  explicit Coutline_interface(Treference_work_api_base* work);
  Coutline_interface(const Coutline_interface& other);
  Coutline_interface& operator=(const Coutline_interface&) = delete;
  ~Coutline_interface() override;

  uint32_t children_count(uint32_t id) override;
  uint32_t create_child(uint32_t parent, const char* title) override;
  uint32_t create_main(const char* title) override;
  uint32_t first() override;
  uint32_t force_id(const char* path) override;
  bool get_children(uint32_t id, Tnumeric_array_base& children) override;
  bool get_id(const char* path, uint32_t& id) override;
  bool get_id(uint32_t parent, const char* title, uint32_t& id) override;
  bool get_id(Tnumeric_array_base& index_path, uint32_t& id) override;
  bool get_level(uint32_t id, uint32_t& level) override;
  bool get_main(Tnumeric_array_base& children) override;
  bool get_next(uint32_t id, uint32_t& next) override;
  bool get_parent(uint32_t id, uint32_t& parent) override;
  bool get_path(uint32_t id, char*& text) override;
  bool get_path(uint32_t id, Tnumeric_array_base& index_path) override;
  bool get_prior(uint32_t id, uint32_t& prior) override;
  bool get_siblings(uint32_t id, Tnumeric_array_base& siblings) override;
  bool get_title(uint32_t id, char*& text) override;
  bool has_children(uint32_t id) override;
  bool has_data() override;
  bool is_empty() override;
  bool is_valid(uint32_t id) override;
  uint32_t last() override;
  uint32_t reference_work_id() override;
  void set_title(uint32_t id, const char* title) override;
  void DestroySelf() override { delete this; }
  uint32_t create_xref(const char* path) override;
  bool get_xref_id(const char* path, uint32_t& id) override;
  void update_xrefs() override;
  bool get_xref_id(uint32_t x, uint32_t& node) override;

 private:
  Toutline_interface* pOutline;
};

// A new outline face for the work; the caller releases it with DestroySelf, the work stays the
// caller's.
VELDARO_EXPORT Toutline_interface_base* _create_outlint(Treference_work_api_base* work);
