/*
 * Finds named styles in a work, completes them from the styles they are based on, and caches both
 * forms. A type asks its kind's manager for the stored definition, then follows the based-on names
 * and applies fill_style with each link. The manager holds one entry per work and key, with the
 * stored form (unresolved) and the completed form (resolved). A change replaces the unresolved
 * form, marks it dirty and drops all resolved ones; update(true) writes the dirty entries and
 * empties the cache. A key is a name's index in the work's table, so names, records and cached
 * keys have to move together.
 */
#pragma once
// The shared parts of paragraph types and text types (style_type.h), instantiated once for each
// kind by paragraph_type.cpp and text_type.cpp.
#include <cstring>

#include "engine_api/exceptions.h"
#include "engine_render/style_type.h"
#include "platform/byte_order.h"

// ---- the value type ----

template <class Style, class Self>
Tstyle_type<Style, Self>& Tstyle_type<Style, Self>::operator=(const Tstyle_type& other) {
  // The type keeps its own name and work and takes only the style and the based-on name. The
  // manager relies on this when it assigns a cached type to the caller's: the caller sets its name
  // and work first, and they survive.
  if (this == &other) return *this;
  const std::string own_name = name_;
  self().copy_style(other.self());
  based_on_ = other.based_on_;
  set_name(own_name);
  return *this;
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::set_name(const std::string& name) {
  name_ = name;
  // Only some styles carry a name of their own; for those it is kept equal to name_.
  if constexpr (requires(Style& s) { s.set_instance_name(""); })
    Style::set_instance_name(name.c_str());
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::set_default() {
  Style::set_default();
  based_on_.clear();
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::set_undefined() {
  Style::set_undefined();
  based_on_.clear();
}

// Example: a style part of 20 bytes based on "Body" has 20 in its first word, the name's length 5
// in bytes 20 to 23, the name from byte 24 and its zero at 28, so 29 is returned. The stored
// length is not used; the zero byte ends the name. These offsets count from the start of the blob,
// and the callers here pass position 0.
template <class Style, class Self>
uint32_t Tstyle_type<Style, Self>::load(const Tblob_base* blob, uint32_t position) {
  based_on_.clear();
  const uint32_t size = blob->size();
  const uint32_t after_style = Style::load(blob, position);
  if (size < 4) return after_style;
  // The based-on name starts 4 bytes after the style part, whose length the record's first word
  // gives.
  const uint32_t style_end = platform::get_le32(blob->get_buffer());
  // The name's length field must lie wholly inside the blob, after the first word. Testing
  // style_end > size first keeps the subtraction from wrapping below zero.
  if (style_end < 4 || style_end > size || size - style_end < 4) return after_style;
  const uint32_t start = style_end + 4;
  const auto* data = reinterpret_cast<const char*>(blob->get_buffer());
  const void* nul = std::memchr(data + start, 0, size - start);
  // A name without its zero byte is not taken; the type is then based on nothing.
  if (!nul) return size;
  based_on_.assign(data + start, static_cast<const char*>(nul));
  return start + uint32_t(based_on_.size()) + 1;
}

template <class Style, class Self>
TUEC Tstyle_type<Style, Self>::store(Tblob_base* blob) const {
  Tblob_base* target = blob;
  Style::store(&target);
  // Taken before the name is appended, because the length is inserted at this place afterwards and
  // pushes the name 4 bytes on. The length counts the closing zero, so an empty name is stored
  // with length 1.
  const uint32_t style_end = blob->size();
  TUEC result = blob->append(based_on_.c_str(), uint32_t(based_on_.size() + 1));
  if (result.Code != 0) return result;
  uint8_t length[4];
  platform::put_le32(length, uint32_t(based_on_.size() + 1));
  return blob->insert(length, 4, style_end);
}

template <class Style, class Self>
std::string Tstyle_type<Style, Self>::based_on_name(const Tblob_base* blob) {
  Self scratch;
  scratch.load(blob, 0);
  return scratch.based_on_name();
}

// Without resolve, the type gets only its stored definition, and when there is none its attributes
// stay as they were. With resolve, a cached result is used if there is one; otherwise the style is
// built along its based-on chain and cached.
template <class Style, class Self>
void Tstyle_type<Style, Self>::set(const Treference_work& work, const std::string& name,
                                   bool resolve) {
  set_name(name);
  reference_work_ = work;
  if (!resolve) {
    auto blob = style_types::new_blob();
    if (read(work, name, blob.get())) load(blob.get(), 0);
    return;
  }
  if (Self::manager().get_resolved(work.id(), name, self())) return;
  const Treference_work settings = style_types::settings_work();
  // The order decides whose definition wins. In the publisher's view the work goes before the
  // settings; with the advanced display setup the settings go before the work; otherwise the
  // settings alone count.
  if (name.empty())
    set_default();
  else if (style_types::publisher_view(work))
    simple_set(work, settings, name);
  else if (style_types::advanced_display_setup())
    advanced_set(work, name);
  else
    simple_set(settings, name);
  // A name the work does not list has no key there, so the result is kept under the settings work
  // instead. An empty name has no key in either and is not cached.
  if (!Self::manager().set_resolved(work.id(), name, self()))
    Self::manager().set_resolved(settings.id(), name, self());
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::set(const Treference_work& work, uint32_t key) {
  reference_work_ = work;
  Tstrtable_base* table = style_types::names(work, Self::NAMES_SECTION);
  if (table && table->has_index(key))
    set(work, std::string((*table)[key]), true);
  else
    set_undefined();
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::read(const Treference_work& work, const std::string& name) {
  if (Self::manager().get_unresolved(work.id(), name, self())) return true;
  // This also clears the based-on name, so a chain that reaches a missing type ends there.
  set_undefined();
  return false;
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::read(const Treference_work& first, const Treference_work& second,
                                    const std::string& name) {
  // A miss in the first work leaves the type undefined, and the second read then starts from that.
  return read(first, name) || read(second, name);
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::read(const Treference_work& work, const std::string& name,
                                    Tblob_base* blob) {
  // The record is built again from the cached definition, so it includes changes not yet written
  // to the work.
  Self stored;
  if (!Self::manager().get_unresolved(work.id(), name, stored)) return false;
  return stored.store(blob).Code == 0;
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::read(const Treference_work& work, uint32_t key, Tblob_base* blob) {
  Self stored;
  if (!Self::manager().get_unresolved(work.id(), key, stored)) return false;
  return stored.store(blob).Code == 0;
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::read(const Treference_work& first, const Treference_work& second,
                                    const std::string& name, Tblob_base* blob) {
  return read(first, name, blob) || read(second, name, blob);
}

template <class Style, class Self>
template <class Read>
std::string Tstyle_type<Style, Self>::walk(std::string based_on, uint32_t bound, Read read_link) {
  // The bound ends a chain that runs in a circle. With two names, A based on B and B on A, the
  // bound is 3: starting from A the walk visits B, A and B, then stops. The nearest link is
  // applied first.
  for (uint32_t step = 0; step < bound && !based_on.empty(); ++step) {
    Self link;
    read_link(link, based_on);
    based_on = set_over(link);
  }
  return based_on;
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::simple_set(const Treference_work& work, const std::string& name) {
  if (!read(work, name)) return false;
  const uint32_t bound = style_types::name_count(work, Self::NAMES_SECTION) + 1;
  walk(based_on_, bound, [&](Self& link, const std::string& n) { link.read(work, n); });
  return true;
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::simple_set(const Treference_work& first,
                                          const Treference_work& second,
                                          const std::string& name) {
  // Each link is looked up in the first work and then in the second, so one chain may pass between
  // them; the bound therefore counts the names of both.
  if (!read(first, second, name)) return false;
  const uint32_t bound = style_types::name_count(first, Self::NAMES_SECTION) +
                         style_types::name_count(second, Self::NAMES_SECTION) + 1;
  walk(based_on_, bound, [&](Self& link, const std::string& n) { link.read(first, second, n); });
  return true;
}

template <class Style, class Self>
bool Tstyle_type<Style, Self>::advanced_set(const Treference_work& work, const std::string& name) {
  const Treference_work settings = style_types::settings_work();
  // A definition in the settings replaces the work's altogether, and its chain stays within the
  // settings.
  if (simple_set(settings, name)) return true;
  if (!read(work, name)) return false;
  const uint32_t in_work = style_types::name_count(work, Self::NAMES_SECTION);
  const uint32_t in_settings = style_types::name_count(settings, Self::NAMES_SECTION);
  // The chain in the work, until a link that the settings work defines; from there on the chain
  // of the settings work.
  std::string based_on = based_on_;
  // Example: the work has "Quote" based on "Body", and the settings define "Body" based on
  // "Normal". "Quote" comes from the work, "Body" is read from the settings and ends this loop,
  // and the walk below takes "Normal" from the settings. Up to in_work + 1 links are followed, the
  // same limit as in simple_set.
  for (uint32_t step = 0; step <= in_work && !based_on.empty(); ++step) {
    const bool in_user_settings =
        style_types::key_of(settings, Self::NAMES_SECTION, based_on) != NO_TYPE_KEY;
    Self link;
    link.read(in_user_settings ? settings : work, based_on);
    based_on = set_over(link);
    if (in_user_settings) break;
  }
  // If the loop above stopped at its limit, the name left over may be missing from the settings;
  // the link is then undefined and the walk ends.
  walk(based_on, in_settings + 1, [&](Self& link, const std::string& n) { link.read(settings, n); });
  return true;
}

template <class Style, class Self>
std::string Tstyle_type<Style, Self>::set_over(const Self& other) {
  // The return value is the next name to visit, which is what drives walk and advanced_set.
  self().fill_style(other);
  return other.based_on_;
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::replace_existing(const Self& other) {
  self().add_style(other);
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::assign(const Self& other) {
  // "Normal" is added to rather than copied over, which would also bring along the based-on name
  // of the other type.
  if (name_ == "Normal")
    replace_existing(other);
  else
    self() = other;
  update_cache();
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::update_cache() {
  // A type without a name has no key to be stored under and stays a plain value. For a named one
  // the manager may throw, as set_unresolved tells.
  if (!name_.empty()) Self::manager().set_unresolved(reference_work_.id(), name_, self());
}

template <class Style, class Self>
void Tstyle_type<Style, Self>::set_normal() {
  Self normal;
  // Only the settings' "Normal" itself is applied; the name it may be based on is not followed.
  if (normal.read(style_types::settings_work(), "Normal")) set_over(normal);
}

// ---- the manager ----

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::match_found(uint32_t work, uint32_t key,
                                                 uint32_t& index) const {
  // The index is written only on a match, so callers must not use it after false.
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].work == work && entries_[i].key == key) {
      index = i;
      return true;
    }
  }
  return false;
}

template <class Type, class Api>
uint32_t Tstyle_type_manager<Type, Api>::new_entry(uint32_t work, uint32_t key) {
  // Growing the vector can move the entries, so take references to them only after this call;
  // indexes stay good.
  entries_.push_back(Tentry{work, key, nullptr, nullptr, false});
  return uint32_t(entries_.size() - 1);
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::get_resolved(uint32_t work, const std::string& name,
                                                  Type& type) {
  const uint32_t key = style_types::key_of(Treference_work(work), Type::NAMES_SECTION, name);
  return key != NO_TYPE_KEY && get_resolved(work, key, type);
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::get_resolved(uint32_t work, uint32_t key, Type& type) {
  uint32_t i;
  // An entry may exist with only its unresolved form, so finding it is not enough.
  if (!match_found(work, key, i) || !entries_[i].resolved) return false;
  type = *entries_[i].resolved;
  return true;
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::get_unresolved(uint32_t work, const std::string& name,
                                                    Type& type) {
  const uint32_t key = style_types::key_of(Treference_work(work), Type::NAMES_SECTION, name);
  return key != NO_TYPE_KEY && get_unresolved(work, key, type);
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::get_unresolved(uint32_t work, uint32_t key, Type& type) {
  uint32_t i = 0;
  const bool found = match_found(work, key, i);
  if (found && entries_[i].unresolved) {
    type = *entries_[i].unresolved;
    return true;
  }
  // The entry may already be there with only a resolved form; passing found and the index lets it
  // be completed instead of doubled.
  return build_unresolved(work, key, type, found, i);
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::build_unresolved(uint32_t work, uint32_t key, Type& type,
                                                      bool found, uint32_t index) {
  auto blob = style_types::new_blob();
  const Treference_work handle(work);
  if (!style_types::read(handle, Type::RECORDS_SECTION, key, blob.get())) {
    // A listed text type without a record (which a store cannot tell from an empty one) is in
    // the default style.
    if (!Type::IS_TEXT_TYPE || style_types::name_at(handle, Type::NAMES_SECTION, key).empty())
      return false;
    // Sends the missing record down the same path as an empty one, to set_default below.
    blob->resize(0);
  }
  // An empty record is no paragraph type; it is a text type in the default style.
  if (blob->size() == 0 && !Type::IS_TEXT_TYPE) return false;
  // Made only once the record has proved usable, so a failed lookup leaves no entry behind.
  if (!found) index = new_entry(work, key);
  Tentry& e = entries_[index];
  // The entry is not marked dirty, since it only mirrors what the work holds.
  e.unresolved = std::make_unique<Type>();
  if (blob->size() == 0)
    e.unresolved->set_default();
  else
    e.unresolved->load(blob.get(), 0);
  type = *e.unresolved;
  return true;
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::set_resolved(uint32_t work, const std::string& name,
                                                  const Type& type) {
  const uint32_t key = style_types::key_of(Treference_work(work), Type::NAMES_SECTION, name);
  // False tells Tstyle_type::set to try the settings work instead.
  if (key == NO_TYPE_KEY) return false;
  set_resolved(work, key, type);
  return true;
}

template <class Type, class Api>
void Tstyle_type_manager<Type, Api>::set_resolved(uint32_t work, uint32_t key, const Type& type) {
  uint32_t i;
  if (!match_found(work, key, i)) i = new_entry(work, key);
  if (!entries_[i].resolved) entries_[i].resolved = std::make_unique<Type>();
  *entries_[i].resolved = type;
}

template <class Type, class Api>
void Tstyle_type_manager<Type, Api>::set_unresolved(uint32_t work, const std::string& name,
                                                    const Type& type) {
  const Treference_work handle(work);
  const uint32_t key = style_types::key_of(handle, Type::NAMES_SECTION, name);
  // A name already listed is changed in place. Otherwise a text type is created on the spot, while
  // a paragraph type must have been made with new_unresolved before, or this throws.
  if (key != NO_TYPE_KEY) return set_unresolved(work, key, type);
  if constexpr (Type::IS_TEXT_TYPE) {
    if (new_unresolved(work, name, type)) return;
    throw Xinvalid_operation(
        "Cannot set a text type that does not exist yet in SECTION_TEXT_TYPE_NAMES");
  } else {
    throw Xinvalid_operation("Cannot set a paragraph type that does not exist yet.");
  }
}

template <class Type, class Api>
void Tstyle_type_manager<Type, Api>::set_unresolved(uint32_t work, uint32_t key,
                                                    const Type& type) {
  uint32_t i;
  if (!match_found(work, key, i)) i = new_entry(work, key);
  if (!entries_[i].unresolved) entries_[i].unresolved = std::make_unique<Type>();
  *entries_[i].unresolved = type;
  // The change lives only in the cache until update(true) writes it.
  entries_[i].dirty = true;
  // Any completed style, in this work or another, may have been built from the one just changed,
  // so all of them must be built anew.
  reset_resolveds();
}

// Returns false, with nothing changed, for a work without a name table, an empty name, a static
// work or a type already defined.
template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::new_unresolved(uint32_t work, const std::string& name,
                                                    const Type& type) {
  const Treference_work handle(work);
  Tstrtable_base* table = style_types::names(handle, Type::NAMES_SECTION);
  if (!table || name.empty() || handle.is_static()) return false;
  uint32_t key = style_types::key_of(handle, Type::NAMES_SECTION, name);
  if (key != NO_TYPE_KEY) {
    // A text type whose name is listed without a record may still be defined.
    if (!Type::IS_TEXT_TYPE || handle.data_size(Type::RECORDS_SECTION, key) != 0) return false;
  }
  auto blob = style_types::new_blob();
  type.store(blob.get());
  if (key == NO_TYPE_KEY) {
    // The key exists only once the name is in the table, so the name is added before the record
    // can be written; flush_names comes after the write.
    table->add(name.c_str());
    key = style_types::key_of(handle, Type::NAMES_SECTION, name);
    if (key == NO_TYPE_KEY) return false;
  }
  handle.write(Type::RECORDS_SECTION, key, blob.get());
  style_types::flush_names(handle);
  set_unresolved(work, key, type);
  return true;
}

template <class Type, class Api>
bool Tstyle_type_manager<Type, Api>::delete_type(uint32_t work, const std::string& name) {
  const Treference_work handle(work);
  const uint32_t key = style_types::key_of(handle, Type::NAMES_SECTION, name);
  // A name that is not listed counts as deleted.
  if (key == NO_TYPE_KEY) return true;
  if (!handle.delete_key(Type::RECORDS_SECTION, key)) return false;
  // The later names move down by one index in the table; their records follow them. The record
  // at the last key stays where it was.
  const uint32_t count = style_types::name_count(handle, Type::NAMES_SECTION);
  auto blob = style_types::new_blob();
  for (uint32_t i = key + 1; i < count; ++i)
    if (style_types::read(handle, Type::RECORDS_SECTION, i, blob.get()))
      handle.write(Type::RECORDS_SECTION, i - 1, blob.get());
  style_types::names(handle, Type::NAMES_SECTION)->remove(key);
  style_types::flush_names(handle);
  // The cache follows: the entry goes, the later entries of the work take their new keys.
  for (size_t i = 0; i < entries_.size();) {
    Tentry& e = entries_[i];
    if (e.work == work && e.key == key) {
      // The next entry slides into place i, so i must not advance.
      entries_.erase(entries_.begin() + long(i));
      continue;
    }
    // NO_TYPE_KEY marks the lack of a key and is not an index, so it is never shifted.
    if (e.work == work && e.key > key && e.key != NO_TYPE_KEY) --e.key;
    ++i;
  }
  return true;
}

template <class Type, class Api>
void Tstyle_type_manager<Type, Api>::write_out(uint32_t index) {
  Tentry& e = entries_[index];
  const Treference_work handle(e.work);
  // An entry with only a resolved form has nothing to write, and one whose work is no longer valid
  // has nowhere to go.
  if (!e.unresolved || !handle.is_valid()) return;
  auto on_file = style_types::new_blob();
  const bool read = style_types::read(handle, Type::RECORDS_SECTION, e.key, on_file.get());
  // Compared in its written form, flags included, so a record that would come out byte for byte
  // the same is not written again.
  const Type copy = as_written(*e.unresolved);
  auto changed = style_types::new_blob();
  copy.store(changed.get());
  if (!read || !style_types::same_bytes(on_file.get(), changed.get()))
    handle.write(Type::RECORDS_SECTION, e.key, changed.get());
}

// Text types are written with their flags valid and the user-modified flag set; paragraph types go
// out unchanged. The flags are set on a copy, so the cached type does not take them on.
template <class Type, class Api>
Type Tstyle_type_manager<Type, Api>::as_written(const Type& type) {
  Type copy(type);
  if constexpr (Type::IS_TEXT_TYPE) {
    copy.set_flags_valid(true);
    copy.set_flag(Type::USER_MODIFIED_FLAG, true);
  }
  return copy;
}

// With write_changes, if a write throws, the cache is not cleared and the entries stay dirty.
// Without it, pending changes are not written: paragraph types are read from their works again at
// the next use, while text types keep their cached definition.
template <class Type, class Api>
void Tstyle_type_manager<Type, Api>::update(bool write_changes) {
  if (write_changes) {
    for (uint32_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].dirty) write_out(i);
    entries_.clear();
    return;
  }
  for (Tentry& e : entries_) {
    e.resolved.reset();
    if (!Type::IS_TEXT_TYPE) e.unresolved.reset();
    e.dirty = false;
  }
}

template <class Type, class Api>
void Tstyle_type_manager<Type, Api>::reset_resolveds() {
  // The unresolved forms must stay, since they may hold changes not yet written.
  for (Tentry& e : entries_) e.resolved.reset();
}
