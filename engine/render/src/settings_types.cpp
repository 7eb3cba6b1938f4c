// The type managers' side of the store's link to them (type_managers_link.h).
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_render/type_managers_link.h"
#include "engine_store/reference_work.h"

namespace {

// Defines the name in the settings work as the work defines it: an empty type given the work's
// stored definition ("Normal" only the attributes the work sets), registered as a new type of the
// settings work in the form the manager writes. The type's record is written whole before the
// name that makes it a type, so a start killed at any moment leaves either the whole type or no
// trace of it, never a name without its style (which later starts, finding the name, would
// never define again).
template <class Type>
void define_in_settings(const Treference_work& settings, const Treference_work& work,
                        const std::string& name) {
  const Type from_work(work, name, false);
  Type defined;
  if (name == "Normal")
    defined.replace_existing(from_work);
  else
    defined = from_work;
  Type::manager().new_unresolved(settings.id(), name, Type::manager().as_written(defined));
}

class Ttype_managers_link final : public Ttype_managers {
 public:
  void add_new_type(const Treference_work& settings, const Treference_work& work, uint32_t section,
                    const char* name) override {
    if (!name) return;
    if (section == SECTION_PARAGRAPH_TYPE_NAMES)
      define_in_settings<Tparagraph_type>(settings, work, name);
    else if (section == SECTION_TEXT_TYPE_NAMES)
      define_in_settings<Ttext_type>(settings, work, name);
  }
  // Writes the new definitions into the settings work.
  void update() override {
    TextTypeManager.update(true);
    ParagraphTypeManager.update(true);
  }
  // A change that cannot be written is lost with its work; the close goes on.
  void work_closing() override {
    for (auto* update : {+[] { TextTypeManager.update(true); },
                         +[] { ParagraphTypeManager.update(true); }}) {
      try {
        update();
      } catch (...) {
      }
    }
  }
  void reset_resolveds() override {
    TextTypeManager.reset_resolveds();
    ParagraphTypeManager.reset_resolveds();
  }
};

}  // namespace

Ttype_managers& type_managers_link() {
  static Ttype_managers_link link;
  return link;
}
