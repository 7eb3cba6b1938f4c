// The type managers' side of the store's link to them (type_managers_link.h).
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_render/type_managers_link.h"
#include "engine_store/reference_work.h"

namespace {

// Registers the name as a new type of the settings work, binds an empty type to it and assigns
// the work's stored definition, which the manager then holds as the settings work's change.
template <class Type>
void define_in_settings(const Treference_work& settings, const Treference_work& work,
                        const std::string& name) {
  const Type from_work(work, name, false);
  Type defined;
  Type::manager().new_unresolved(settings.id(), name, defined);
  defined.set(settings, name, false);
  defined.assign(from_work);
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
