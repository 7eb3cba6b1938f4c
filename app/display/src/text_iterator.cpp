/*
 * Makes an iterator over a given text, set to key 0; the caller owns it.
 */
#include "app_display/text_iterator.h"

namespace display {

TFake_Iterator* New_Text_Iterator(const std::string& text) {
  auto* iterator = new TFake_Iterator(nullptr, 0);
  iterator->Set_Text(text);
  iterator->Set_Key(0);
  return iterator;
}

}  // namespace display
