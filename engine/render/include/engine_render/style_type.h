#pragma once
// Named styles that a reference work defines: paragraph types (paragraph_type.h) and text types
// (text_type.h). Both are a style with a name and the name of the type they are based on; both are
// kept by the work in two sections, a string table of names and one record per name, keyed by the
// name's index in that table; both are resolved the same way and cached by one engine-wide manager
// per kind. This header holds what the two kinds share: the value type and its resolution walks
// (Tstyle_type) and the cache in front of the works (Tstyle_type_manager).
//
// Stored record of a type (little-endian), at the key of its name:
//   offset 0     4     L: length of the style part, these 4 bytes included (the style's record,
//                      charstyl.h or parastyl.h)
//   offset 4     L-4   the style's attributes
//   offset L     4     n: length of the based-on name plus its terminating NUL
//   offset L+4   n     the based-on name, then one NUL ("" is n = 1 and a single NUL)
// The record holds no name. A record is outside input: a based-on name that runs past the end of
// the record, or a record shorter than its L, reads as based on nothing.
//
// Resolution fills the attributes that a type leaves unset from the types it is based on, in one
// of three modes: the work's publisher view (the work's own definitions first, the user's settings
// work for what the work lacks), the advanced display set-up (the settings work's definition wins,
// then the work's chain) and plain (the settings work alone). Every walk along a based-on chain is
// bounded by the number of names it can meet plus one, so a chain that loops ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_api/tapi.h"
#include "engine_store/reference_work.h"
#include "kvutil/blob.h"
#include "kvutil/strtable.h"
#include "kvutil/uec.h"

// No key: a name that a work's table does not hold.
constexpr uint32_t NO_TYPE_KEY = 0xFFFFFFFFu;

// How the types reach their works without raising for a handle on no work.
namespace style_types {
// The string table of the section, null when the handle names no open work.
Tstrtable_base* names(const Treference_work& work, uint32_t section);
// The index of the name in the table, NO_TYPE_KEY when absent.
uint32_t key_of(const Treference_work& work, uint32_t section, const std::string& name);
// The name at the key, "" when absent.
std::string name_at(const Treference_work& work, uint32_t section, uint32_t key);
uint32_t name_count(const Treference_work& work, uint32_t section);
bool read(const Treference_work& work, uint32_t section, uint32_t key, Tblob_base* blob);
// The user's settings work (a handle on no work before the engine has one).
Treference_work settings_work();
bool publisher_view(const Treference_work& work);
bool advanced_display_setup();
// Writes a work's changed name tables now (works that keep none ignore it).
void flush_names(const Treference_work& work);
// Whether the two blobs hold the same bytes.
bool same_bytes(const Tblob_base* a, const Tblob_base* b);
// A new blob of allocation 1024, destroyed with the holder.
struct Tblob_deleter {
  void operator()(Tblob_base* blob) const { blob->DestroySelf(); }
};
using Tblob_holder = std::unique_ptr<Tblob_base, Tblob_deleter>;
Tblob_holder new_blob();
}  // namespace style_types

// A named type over a style. Self is the final class (Tparagraph_type or Ttext_type); it names its
// sections (NAMES_SECTION, RECORDS_SECTION) and its manager (Self::manager()).
template <class Style, class Self>
class Tstyle_type : public Style {
 public:
  Tstyle_type() : reference_work_(NO_REFERENCE_WORK) {}
  explicit Tstyle_type(const Treference_work& work) : reference_work_(work) {}
  explicit Tstyle_type(const Tblob_base* blob) : reference_work_(NO_REFERENCE_WORK) {
    load(blob, 0);
  }
  Tstyle_type(const Tstyle_type& other)
      : Style(other), based_on_(other.based_on_), reference_work_(other.reference_work_),
        name_(other.name_) {}
  // Copies every style attribute and the based-on name; keeps this type's own name and work.
  Tstyle_type& operator=(const Tstyle_type& other);
  ~Tstyle_type() override = default;

  const std::string& name() const { return name_; }
  const Treference_work& work() const { return reference_work_; }
  const std::string& based_on_name() const { return based_on_; }
  void set_based_on(const std::string& name) { based_on_ = name; }
  // The based-on name of a stored record.
  static std::string based_on_name(const Tblob_base* blob);

  // Names the type, binds it to the work and fills it: the stored record alone, or resolved.
  void set(const Treference_work& work, const std::string& name, bool resolve);
  // The type whose name is at the key of the work's names; undefined when there is none.
  void set(const Treference_work& work, uint32_t key);
  // The stored (unresolved) record, through the manager; undefined on failure.
  bool read(const Treference_work& work, const std::string& name);
  // The same from the first work that holds the name.
  bool read(const Treference_work& first, const Treference_work& second, const std::string& name);
  // The stored record of the name (or key) stored into the caller's blob.
  bool read(const Treference_work& work, const std::string& name, Tblob_base* blob);
  bool read(const Treference_work& work, uint32_t key, Tblob_base* blob);
  bool read(const Treference_work& first, const Treference_work& second, const std::string& name,
            Tblob_base* blob);
  // The resolution walks.
  bool simple_set(const Treference_work& work, const std::string& name);
  bool simple_set(const Treference_work& first, const Treference_work& second,
                  const std::string& name);
  bool advanced_set(const Treference_work& work, const std::string& name);
  // Fills every unset attribute from the other; the other's based-on name.
  std::string set_over(const Self& other);
  // Copies exactly the attributes set in the other.
  void replace_existing(const Self& other);
  // "Normal" takes only the attributes set in the other, any other type all of them; then the
  // change goes to the manager.
  void assign(const Self& other);
  // The type as it is becomes the stored form to be written (nothing for a type without a name).
  void update_cache();
  // Fills unset attributes from the settings work's "Normal", when it has one.
  void set_normal();

  void set_default() override;
  void set_undefined() override;
  uint32_t load(const Tblob_base* blob, uint32_t position) override;
  // The record above, into the blob (emptied first); the pair of the last blob operation.
  TUEC store(Tblob_base* blob) const;

 protected:
  void set_name(const std::string& name);

 private:
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
  // Walks the chain from the based-on name, reading each link with read_link, at most bound
  // steps; the based-on name where the walk stopped.
  template <class Read>
  std::string walk(std::string based_on, uint32_t bound, Read read_link);

  std::string based_on_;
  Treference_work reference_work_;
  std::string name_;
};

// The engine-wide cache of one kind of type in front of the works' two sections. One entry per
// (work id, key) holds the type as stored ("unresolved"), the type after resolution ("resolved")
// and whether the stored type changed since it was read or written ("dirty"). Entries are appended
// and keep their order.
template <class Type, class Api>
class Tstyle_type_manager : public Api {
 public:
  Tstyle_type_manager() = default;
  ~Tstyle_type_manager() override = default;
  Tstyle_type_manager(const Tstyle_type_manager&) = delete;
  Tstyle_type_manager& operator=(const Tstyle_type_manager&) = delete;

  // The manager is a global object: the caller never ends it.
  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}
  bool api_delete_type(uint32_t work, const char* name) override {
    return delete_type(work, name ? name : "");
  }
  bool api_new_type(uint32_t work, const char* name) override {
    const Type fresh;
    return new_unresolved(work, name ? name : "", fresh);
  }
  void api_update(bool write_changes) override { update(write_changes); }

  bool get_resolved(uint32_t work, const std::string& name, Type& type);
  bool get_resolved(uint32_t work, uint32_t key, Type& type);
  bool get_unresolved(uint32_t work, const std::string& name, Type& type);
  bool get_unresolved(uint32_t work, uint32_t key, Type& type);
  bool set_resolved(uint32_t work, const std::string& name, const Type& type);
  void set_resolved(uint32_t work, uint32_t key, const Type& type);
  // Raises Xinvalid_operation when the work's names lack the name (paragraph types); a text type
  // is defined by its first write instead (text_type.h).
  void set_unresolved(uint32_t work, const std::string& name, const Type& type);
  void set_unresolved(uint32_t work, uint32_t key, const Type& type);
  // Adds the name to a dynamic work with the type as its record; false for a static work or a
  // name that is defined already.
  bool new_unresolved(uint32_t work, const std::string& name, const Type& type);
  // Removes the name and its record; the records of the later names move down by one key, as
  // their names do in the table. False only when the record cannot be deleted.
  bool delete_type(uint32_t work, const std::string& name);
  // true: writes every changed stored type whose bytes differ from the record on file, then
  // empties the cache. false: forgets the changes (see the kinds' headers).
  void update(bool write_changes);
  // Forgets every resolved type.
  void reset_resolveds();
  // The type as the manager writes it into a work: a text type with its flags marked valid and
  // itself marked as changed by the user.
  static Type as_written(const Type& type);
  uint32_t entry_count() const { return uint32_t(entries_.size()); }

 protected:
  struct Tentry {
    uint32_t work;
    uint32_t key;
    std::unique_ptr<Type> resolved;
    std::unique_ptr<Type> unresolved;
    bool dirty = false;
  };
  bool match_found(uint32_t work, uint32_t key, uint32_t& index) const;
  uint32_t new_entry(uint32_t work, uint32_t key);
  bool build_unresolved(uint32_t work, uint32_t key, Type& type, bool found, uint32_t index);
  void write_out(uint32_t index);

  std::vector<Tentry> entries_;
};
