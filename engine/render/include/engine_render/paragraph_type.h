#pragma once
// Paragraph types: named paragraph styles of a reference work ("Normal", "bible section heading"),
// kept in SECTION_PARAGRAPH_TYPE_NAMES (25, the names) and SECTION_PARAGRAPH_TYPES (26, one record
// per name, style_type.h), and the engine's one cache of them, ParagraphTypeManager.
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_render/parastyl.h"
#include "engine_render/style_type.h"
#include "section_ids/section_ids.h"

class ENGINE_INTERFACE Tparagraph_type_manager_api : public Tapi {
 public:
  virtual bool api_delete_type(uint32_t work, const char* name) = 0;
  virtual bool api_new_type(uint32_t work, const char* name) = 0;
  virtual void api_update(bool write_changes) = 0;
};

class Tparagraph_type_manager;

class Tparagraph_type : public Tstyle_type<Tparagraph_style, Tparagraph_type> {
 public:
  static constexpr uint32_t NAMES_SECTION = SECTION_PARAGRAPH_TYPE_NAMES;
  static constexpr uint32_t RECORDS_SECTION = SECTION_PARAGRAPH_TYPES;
  static constexpr bool IS_TEXT_TYPE = false;
  static Tparagraph_type_manager& manager();

  using Tstyle_type::Tstyle_type;
  Tparagraph_type(const Treference_work& work, const std::string& name, bool resolve) {
    set(work, name, resolve);
  }
  Tparagraph_type(const Tparagraph_type& other) = default;
  Tparagraph_type& operator=(const Tparagraph_type& other) {
    Tstyle_type::operator=(other);
    return *this;
  }
  ~Tparagraph_type() override = default;
  using Tstyle_type::store;

  // True only for the group "heading" and the types "bible cr heading" and "bible section
  // heading" (letter case ignored throughout).
  bool member_of(const std::string& group) const;
  void copy_style(const Tparagraph_type& other) { Tparagraph_style::set(other); }
  void add_style(const Tparagraph_type& other) { Tparagraph_style::operator+=(other); }
  void fill_style(const Tparagraph_type& other) { Tparagraph_style::set_over(other); }
};

class Tparagraph_type_manager
    : public Tstyle_type_manager<Tparagraph_type, Tparagraph_type_manager_api> {};

// The engine's one paragraph-type manager, made when the library loads.
extern Tparagraph_type_manager& ParagraphTypeManager;
