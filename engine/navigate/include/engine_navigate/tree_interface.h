#pragma once
// A tree of titled nodes kept inside a reference work: the work's outline (sections 21 and 23,
// general-data item 17) and the contents index of a work's archive companion (sections 49 and
// 48, general-data item 39).
//
// Stored form:
//   - Node ids are unsigned 32-bit; id 0 is the root, which has no title. A new node takes the id
//     next = (last key of the nodes section) + 1 (0 for an empty section); ids are never reused.
//   - The record of node n is key n of the nodes section: variable-length codes without a count,
//     the ids of n's children in order, then n's parent id last. A leaf has the one-code record
//     (parent); the root's record ends with 0.
//   - The titles section is a string table holding each title once. The general-data record
//     names, per node, the index of its title in that table (0xFFFFFFFF for none), as
//     variable-length codes; read, it is padded with 0xFFFFFFFF and cut to exactly next entries.
//   - A path text is separated text: its first character is the delimiter and precedes every
//     title; get_path writes it with the backslash ("\A\B" is node B under top-level node A).
//     An index path is an array of child positions from the root down.
//
// The records are outside input. A node record whose children repeat, name the node itself or
// (for a node other than the root) its own parent is damaged and reads as missing. A walk only
// steps from a parent to a child whose record names that parent, only starts from a node whose
// parents lead to the root, and never visits a node twice on its way up, so a damaged tree is
// never followed forever. A title list that would need more than MAX_NODES entries is not
// padded or written.
//
// No operation raises an error: missing records and invalid ids answer false, 0xFFFFFFFF or an
// empty result. The object keeps no cache; several trees over one work see each other's changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/tapi.h"
#include "kvutil/numarray.h"
#include "rwapi/reference_work_api.h"

class ENGINE_INTERFACE Ttree_interface_base {
 public:
  virtual uint32_t children_count(uint32_t id) = 0;
  virtual uint32_t create_child(uint32_t parent, const char* title) = 0;
  virtual uint32_t create_main(const char* title) = 0;
  virtual uint32_t first() = 0;
  virtual uint32_t force_id(const char* path) = 0;
  virtual bool get_children(uint32_t id, Tnumeric_array_base& children) = 0;
  virtual bool get_id(const char* path, uint32_t& id) = 0;
  virtual bool get_id(uint32_t parent, const char* title, uint32_t& id) = 0;
  virtual bool get_id(Tnumeric_array_base& index_path, uint32_t& id) = 0;
  virtual bool get_level(uint32_t id, uint32_t& level) = 0;
  virtual bool get_main(Tnumeric_array_base& children) = 0;
  virtual bool get_next(uint32_t id, uint32_t& next) = 0;
  virtual bool get_parent(uint32_t id, uint32_t& parent) = 0;
  // The text is new memory that the caller releases with delete[].
  virtual bool get_path(uint32_t id, char*& text) = 0;
  virtual bool get_path(uint32_t id, Tnumeric_array_base& index_path) = 0;
  virtual bool get_prior(uint32_t id, uint32_t& prior) = 0;
  virtual bool get_siblings(uint32_t id, Tnumeric_array_base& siblings) = 0;
  // The text is new memory that the caller releases with delete[]; null when false.
  virtual bool get_title(uint32_t id, char*& text) = 0;
  virtual bool has_children(uint32_t id) = 0;
  virtual bool has_data() = 0;
  virtual bool is_empty() = 0;
  virtual bool is_valid(uint32_t id) = 0;
  virtual uint32_t last() = 0;
  virtual uint32_t reference_work_id() = 0;
  virtual void set_title(uint32_t id, const char* title) = 0;
  virtual void DestroySelf() = 0;
  virtual ~Ttree_interface_base() = default;
};

class ENGINE_INTERFACE Ttree_interface : public Ttree_interface_base {
 public:
  // Title lists longer than this are taken as damaged.
  static constexpr uint32_t MAX_NODES = 1u << 24;

  // The work is not owned.
  Ttree_interface(Treference_work_api_base* work, uint32_t nodes_section,
                  uint32_t titles_section, uint32_t general_data_titles_key);
  Ttree_interface(const Ttree_interface& other) = default;
  Ttree_interface& operator=(const Ttree_interface&) = delete;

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
  ~Ttree_interface() override = default;

  // When the text is not empty and its delimiter (first character) is not the character of
  // code 5, points text at a new copy (new[]) in which every delimiter is that character; the
  // given text is not released. Answers whether a copy was made.
  static bool convert_delimiter(const char*& text);
  // The titles of a path text, in order (empty titles are skipped).
  static std::vector<std::string> split_path(const char* path);

  Treference_work_api_base* work() const { return rw; }

 protected:
  // A node's record; false (and empty) when missing or damaged.
  bool read(uint32_t id, std::vector<uint32_t>& record);
  // The title list padded and cut to next entries; false when it is too long to keep.
  bool read_titles(std::vector<uint32_t>& titles);
  void write(uint32_t id, const std::vector<uint32_t>& record);
  void write_parent(uint32_t id, uint32_t parent);
  void write_titles(const std::vector<uint32_t>& titles);
  uint32_t next();
  uint32_t _create(std::vector<uint32_t>& parent_record, uint32_t parent, const char* title);
  bool _get_parent(const std::vector<uint32_t>& record, uint32_t& parent);
  // The title of a node, as a string; false when it has none.
  bool title_of(uint32_t id, std::string& title);
  // Whether the node's parents lead to the root without a cycle.
  bool is_rooted(uint32_t id);
  // The child of a record that the walk may step to: its record names the parent.
  bool is_child_of(uint32_t child, uint32_t parent);
  static bool get_next_sibling(const std::vector<uint32_t>& parent_record, uint32_t id,
                               uint32_t& sibling);

  uint32_t section_for_nodes;
  uint32_t section_for_titles;
  uint32_t general_data_titles_key;
  Treference_work_api_base* rw;
};
