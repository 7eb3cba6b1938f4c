/*
 * Puts two sets of calls on one small value object: plain const methods for code that holds the
 * handle itself, and virtual overrides for callers that hold it through the abstract interface.
 * Where both are defined here, as with api_is_valid and is_valid, the virtual one hands over to
 * the plain one. The only state this class adds is the number in _id, so copying, comparing and
 * api_id need no lookup and work for a handle that names no work. Text leaves the plain side as
 * std::string, and the interface side through a caller's buffer with its size or as a const char
 * pointer.
 */
#pragma once
// The reference-work handle: what every client holds of one open work. It keeps only the work's
// id, the index of the work in the manager's table, and looks the work up on every call, so
// copies are cheap and all copies address the same work. Id 0xFFFFFFFF is no work, 0xFFFFFFFE the
// unqualified work (full and short name "UNQUALIFIED#"); every operation that needs the work
// raises Xout_of_bounds "Invalid id." for an id that names none.
#include <cstdint>
#include <memory>
#include <string>

#include "engine_api/tapi.h"
#include "engine_store/abstract_reference_work.h"
#include "rwapi/reference_work_api.h"

// A forward declaration is enough because companion only names the type inside a unique_ptr. Code
// that calls companion needs the full type, since the returned pointer deletes the object when it
// goes out of scope.
class Tkar_interface;

// A layer between the counted base and the handle. Its constructors are protected, so it can only
// be made as part of a derived object.
class ENGINE_INTERFACE Treference_work_api : public Tcounted_api<Treference_work_api_base> {
 protected:
  // Must be spelled out: declaring the copy constructor below stops the compiler from supplying a
  // default one, and both the default and the id constructor of Treference_work rely on it.
  Treference_work_api() = default;
  Treference_work_api(const Treference_work_api& other) = default;
};

class ENGINE_INTERFACE Treference_work : public Treference_work_api {
 public:
  Treference_work() = default;
  // Explicit, so that a bare number never turns into a handle unnoticed. The id is stored
  // unchecked; a wrong one shows only when an operation looks the work up.
  explicit Treference_work(uint32_t id) : _id(id) {}
  Treference_work(const Treference_work& other) : Treference_work_api(other), _id(other._id) {}
  // Copies the id alone and leaves the base part of this object as it was, whereas the copy
  // constructor hands the other object to the base. Self-assignment is harmless.
  Treference_work& operator=(const Treference_work& other) {
    _id = other._id;
    return *this;
  }
  // Ends the handle only. The work belongs to the manager's registry and stays open.
  ~Treference_work() override = default;

  bool operator==(const Treference_work& o) const { return _id == o._id; }
  bool operator!=(const Treference_work& o) const { return _id != o._id; }
  // Orders by the unsigned id, so registered works sort in registration order, and the two
  // reserved ids come after them: 5, then 0xFFFFFFFE, then 0xFFFFFFFF.
  bool operator<(const Treference_work& o) const { return _id < o._id; }
  bool operator>(const Treference_work& o) const { return _id > o._id; }

  uint32_t id() const { return _id; }
  // The open work behind the id.
  Tabstract_reference_work_base* r() const;

  // Forwarders to the work.
  int32_t compare_keys(uint32_t section, uint32_t k1, uint32_t k2) const;
  // Even a plain query like this can be the first use of a static work registered unopened. It may
  // then open the file, or raise Xinvalid_data when that fails.
  uint32_t data_size(uint32_t section, uint32_t key) const;
  uint32_t first_key(uint32_t section) const;
  uint32_t first_physical_key(uint32_t section) const;
  uint32_t last_key(uint32_t section) const;
  uint32_t last_physical_key(uint32_t section) const;
  uint32_t next_key(uint32_t section, uint32_t key) const;
  uint32_t next_physical_key(uint32_t section, uint32_t key) const;
  uint32_t prior_key(uint32_t section, uint32_t key) const;
  uint32_t prior_physical_key(uint32_t section, uint32_t key) const;
  uint32_t index_to_key(uint32_t section, uint32_t index, uint32_t base_key) const;
  // The result is signed but index_to_key takes an unsigned index, so check the sign before
  // passing it back: -1 would arrive there as 0xFFFFFFFF.
  int32_t key_to_index(uint32_t section, uint32_t key, uint32_t base_key) const;
  uint32_t key_count(uint32_t section, uint32_t first, uint32_t last) const;
  bool key_is_in_range(uint32_t section, uint32_t key, uint32_t first, uint32_t last) const;
  bool has_data(uint32_t section, uint32_t key) const;
  bool has_section(uint32_t section) const;
  // Not always a cheap test: a static work opened with a presearch index opens it and checks it
  // whole when first asked.
  bool has_presearch_data() const;
  bool read(uint32_t section, uint32_t key, Tblob_base* blob) const;
  bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size) const;
  bool read_only() const;
  // Const here, as on write and delete_key, covers only the handle's own id. A const handle can
  // still change the work.
  bool set_read_only(bool flag) const;
  Tstrtable_base* string_table(uint32_t section) const;
  bool flush_string_tables() const;
  void load_common_values() const;
  bool is_optimized() const;
  void optimize(Tnumeric_array_base* codes) const;
  void deoptimize(Tnumeric_array_base* codes) const;
  void verse_range_index_list(uint32_t verse_key, Tnumeric_array_base* list) const;
  Tverse_range_array_base* verse_range_array() const;
  Tverse_range_base* key_to_verse_range(uint32_t key) const;
  uint32_t verse_range_to_index(Tverse_range_base* range) const;
  std::string file_name() const;
  std::string group_name() const;
  bool is_valid() const;
  bool is_qualified() const { return _id == UNQUALIFIED_REFERENCE_WORK; }
  bool is_static() const;
  // Writes and deletes that keep the manager's names in step with items 7 and 22.
  bool write(uint32_t section, uint32_t key, Tblob_base* blob) const;
  bool write(uint32_t section, uint32_t key, const void* data, uint32_t size) const;
  bool delete_key(uint32_t section, uint32_t key) const;
  std::string full_name() const;
  std::string short_name() const;

  // The api face.
  uint32_t api_add_verse_range(const char* text) override;
  bool api_author(char* buffer, uint32_t size) override;
  int32_t api_compare_keys(uint32_t section, uint32_t key1, uint32_t key2) override;
  uint32_t api_data_size(uint32_t section, uint32_t key) override;
  uint32_t api_dynamic_data_size(uint32_t section, uint32_t key) override;
  bool api_delete_key(uint32_t section, uint32_t key) override;
  void api_file_name(char* buffer, uint32_t size) override;
  uint32_t api_first_key(uint32_t section) override;
  bool api_get_publisher_view() override;
  void api_group_name(char* buffer, uint32_t* size) override;
  bool api_has_data(uint32_t section, uint32_t key) override;
  bool api_has_section(uint32_t section) override;
  bool api_has_section_dynamic(uint32_t section) override;
  uint32_t api_id() override { return _id; }
  uint32_t api_index_to_key(uint32_t section, uint32_t index, uint32_t base_key) override;
  // Fixed at true to match api_set_active, which ignores its argument: after api_set_active(false)
  // this still gives true.
  bool api_is_active() override { return true; }
  uint32_t api_key_count(uint32_t section, uint32_t first, uint32_t last) override;
  int32_t api_key_to_index(uint32_t section, uint32_t key, uint32_t base_key) override;
  uint32_t api_last_key(uint32_t section) override;
  uint32_t api_map_scale(uint32_t key) override;
  void api_name(char* buffer, uint32_t size) override;
  uint32_t api_next_key(uint32_t section, uint32_t key) override;
  uint32_t api_prior_key(uint32_t section, uint32_t key) override;
  bool api_read(uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  bool api_read_dynamic(uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  bool api_read_only() override;
  void api_render(uint32_t section, uint32_t key, Trender_interface_api* ri,
                  bool view_source) override;
  void api_set_active(bool) override {}
  void api_set_author(const char* text) override;
  void api_set_short_copyright(const char* text) override;
  void api_set_full_name(const char* text) override;
  void api_set_short_name(const char* text) override;
  void api_set_publisher_view(bool flag) override;
  bool api_set_read_only(bool flag) override;
  bool api_set_symbol(const char* name, const char* definition) override;
  bool api_short_copyright(char* buffer, uint32_t size) override;
  void api_short_name(char* buffer, uint32_t size) override;
  void api_startup(char* buffer, uint32_t size) override;
  Tstring_table_api_base* api_string_table(uint32_t section) override;
  Tstring_table_api_base* api_string_table_dynamic(uint32_t section) override;
  bool api_timeline_horizontal() override;
  uint32_t api_verse_range_key(const char* text) override;
  void api_verse_range_as_text(uint32_t key, char* buffer, uint32_t size) override;
  bool api_write(uint32_t section, uint32_t key, const void* data, uint32_t size) override;
  bool api_flush_string_tables() override;
  void api_load_common_values() override;
  // Both api_read overloads are overridden in this class; overriding just one would hide the other
  // from calls made on a Treference_work.
  bool api_read(uint32_t section, uint32_t key, Tblob_base* blob) override;
  Tstrtable_base* api_string_table_strtable(uint32_t section) override;
  bool api_write(uint32_t section, uint32_t key, Tblob_base* blob) override;
  const char* api_get_file_name() override;
  const char* api_full_name() override;
  bool api_has_presearch_data() override;
  const char* api_short_name() override;
  uint32_t api_next_physical_key(uint32_t section, uint32_t key) override;
  uint32_t api_prior_physical_key(uint32_t section, uint32_t key) override;
  uint32_t api_first_physical_key(uint32_t section) override;
  int32_t api_index(uint32_t section, const char** text) override;
  uint32_t api_last_physical_key(uint32_t section) override;
  bool api_key_is_in_range(uint32_t section, uint32_t key, uint32_t first, uint32_t last) override;
  bool api_is_optimized() override;
  bool api_is_qualified() override { return is_qualified(); }
  bool api_is_static() override;
  bool api_is_valid() override { return is_valid(); }
  void api_verse_range_index_list(uint32_t verse_key, Tnumeric_array_base* list) override;
  void api_deoptimize(Tnumeric_array_base* codes) override;
  void api_optimize(Tnumeric_array_base* codes) override;
  // Only for a handle made with new: on a local or member object the delete is undefined
  // behaviour. The caller must not touch the handle afterwards.
  void DestroySelf() override { delete this; }
  Tverse_range_array_base* api_verse_range_array() override;
  uint32_t define_footnote_set(const char* name, uint32_t flags) override;
  void link_footnote_to_set(uint32_t footnote, uint32_t set) override;
  uint32_t add_verse_range(Tverse_range_base* range) override;
  // Adds the text to the work's launch-program names (section 54); its index there.
  virtual uint32_t api_add_launch(const char* text);

 private:
  // The archive companion of the work (dynamic data and symbols), for one call.
  std::unique_ptr<Tkar_interface> companion() const;

  // A plain number that nothing updates when the registry renumbers. With works 0 to 4 open,
  // closing work 1 moves work 3 to id 2, and a handle still holding 3 then addresses the former
  // work 4.
  uint32_t _id = NO_REFERENCE_WORK;
};

