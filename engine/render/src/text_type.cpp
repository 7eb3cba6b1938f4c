// Text types and their manager.
#include "engine_render/text_type.h"

#include <strings.h>

#include "style_type_impl.h"

template class Tstyle_type<Tcharacter_style, Ttext_type>;
template class Tstyle_type_manager<Ttext_type, Ttext_type_manager_api>;

namespace {
Ttext_type_manager the_manager;
}

Ttext_type_manager& TextTypeManager = the_manager;

Ttext_type_manager& Ttext_type::manager() { return the_manager; }

// Only the heading group has members. Names are matched by prefix without regard to case, so
// "Header" belongs to it too.
bool Ttext_type::member_of(const std::string& group) const {
  if (strcasecmp(group.c_str(), "heading") != 0) return false;
  for (const char* prefix : {"head", "section head", "subsection head", "publisher head"})
    if (strncasecmp(name().c_str(), prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

void Ttext_type::add_style(const Ttext_type& other) {
  // The flags are saved before the merge and put back after it, so this type keeps its own
  // whatever the other brings.
  const bool flags_valid = flags_set();
  const uint32_t own_flags = flags();
  Tcharacter_style::operator+=(other);
  set_flags_valid(flags_valid);
  set_all_flags(own_flags);
}

// Applies the given reset to this type, then hands the result to the manager under the work's id
// and the type's name.
void Ttext_type::reset_and_store(void (Tcharacter_style::*reset)(bool)) {
  (this->*reset)(false);
  manager().set_unresolved(work().id(), name(), *this);
}
