#pragma once
// Text types: named character styles of a reference work, kept in SECTION_TEXT_TYPE_NAMES (33, the
// names) and SECTION_TEXT_TYPES (34, one record per name, style_type.h), and the engine's one cache
// of them, TextTypeManager. They differ from paragraph types in a few points:
// - an empty stored record reads as the default style;
// - the manager marks every type it writes back as user-modified (flag bit 0);
// - update(false) keeps the changed stored types, only forgetting that they are changed;
// - setting the stored form of a name that a dynamic work lacks defines the name there (a read of
//   an unknown name does not: it fails and writes nothing).
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_render/charstyl.h"
#include "engine_render/style_type.h"
#include "section_ids/section_ids.h"

// The flag bits of a text type.
enum : int32_t {
  TEXT_TYPE_USER_MODIFIED = 0,
  TEXT_TYPE_BLINKING = 1,
  TEXT_TYPE_NO_SCALE = 2,
};

class ENGINE_INTERFACE Ttext_type_manager_api : public Tapi {
 public:
  virtual bool api_delete_type(uint32_t work, const char* name) = 0;
  virtual bool api_new_type(uint32_t work, const char* name) = 0;
  virtual void api_update(bool write_changes) = 0;
};

class Ttext_type_manager;

class Ttext_type : public Tstyle_type<Tcharacter_style, Ttext_type> {
 public:
  static constexpr uint32_t NAMES_SECTION = SECTION_TEXT_TYPE_NAMES;
  static constexpr uint32_t RECORDS_SECTION = SECTION_TEXT_TYPES;
  static constexpr bool IS_TEXT_TYPE = true;
  static constexpr int32_t USER_MODIFIED_FLAG = TEXT_TYPE_USER_MODIFIED;
  static Ttext_type_manager& manager();

  using Tstyle_type::Tstyle_type;
  Ttext_type(const Treference_work& work, const std::string& name, bool resolve) {
    set(work, name, resolve);
  }
  Ttext_type(const Ttext_type& other) = default;
  Ttext_type& operator=(const Ttext_type& other) {
    Tstyle_type::operator=(other);
    return *this;
  }
  ~Ttext_type() override = default;
  using Tstyle_type::store;

  // Each unsets the attribute and hands the type to the manager as its stored form.
  using Tcharacter_style::reset_background;
  using Tcharacter_style::reset_bold;
  using Tcharacter_style::reset_font;
  using Tcharacter_style::reset_foreground;
  using Tcharacter_style::reset_italic;
  using Tcharacter_style::reset_size;
  using Tcharacter_style::reset_script;
  using Tcharacter_style::reset_strikethru;
  using Tcharacter_style::reset_underline;
  void reset_background() { reset_and_store(&Tcharacter_style::reset_background); }
  void reset_bold() { reset_and_store(&Tcharacter_style::reset_bold); }
  void reset_font() { reset_and_store(&Tcharacter_style::reset_font); }
  void reset_foreground() { reset_and_store(&Tcharacter_style::reset_foreground); }
  void reset_italic() { reset_and_store(&Tcharacter_style::reset_italic); }
  void reset_size() { reset_and_store(&Tcharacter_style::reset_size); }
  void reset_script() { reset_and_store(&Tcharacter_style::reset_script); }
  void reset_strikethru() { reset_and_store(&Tcharacter_style::reset_strikethru); }
  void reset_underline() { reset_and_store(&Tcharacter_style::reset_underline); }

  // True only for the group "heading" and a type whose name begins with "head", "section head",
  // "subsection head" or "publisher head" (letter case ignored throughout).
  bool member_of(const std::string& group) const;
  void copy_style(const Ttext_type& other) { Tcharacter_style::set(other); }
  // The nine attributes set in the other; the flags stay.
  void add_style(const Ttext_type& other);
  void fill_style(const Ttext_type& other) { Tcharacter_style::set_over(other); }

 private:
  void reset_and_store(void (Tcharacter_style::*reset)(bool));
};

class Ttext_type_manager : public Tstyle_type_manager<Ttext_type, Ttext_type_manager_api> {};

// The engine's one text-type manager, made when the library loads.
extern Ttext_type_manager& TextTypeManager;
