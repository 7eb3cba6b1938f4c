// Paragraph types and their manager.
#include "engine_render/paragraph_type.h"

#include <strings.h>

#include "style_type_impl.h"

// Instantiates the shared style-type templates for paragraphs and holds the single manager that
// both ParagraphTypeManager and manager() reach.
template class Tstyle_type<Tparagraph_style, Tparagraph_type>;
template class Tstyle_type_manager<Tparagraph_type, Tparagraph_type_manager_api>;

namespace {
Tparagraph_type_manager the_manager;
}

Tparagraph_type_manager& ParagraphTypeManager = the_manager;

Tparagraph_type_manager& Tparagraph_type::manager() { return the_manager; }

bool Tparagraph_type::member_of(const std::string& group) const {
  // Group and type names are compared without regard to case, and "heading" is the only group with
  // members.
  if (strcasecmp(group.c_str(), "heading") != 0) return false;
  return strcasecmp(name().c_str(), "bible cr heading") == 0 ||
         strcasecmp(name().c_str(), "bible section heading") == 0;
}
