#pragma once
// An iterator made for a plain text, for panes whose content is a text of the program's own.
#include <string>

#include "app_display/fake_iterator.h"

namespace display {

// A new iterator holding the text, positioned at its start (key 0) and ready to render; the
// caller frees it.
TFake_Iterator* New_Text_Iterator(const std::string& text);

}  // namespace display
