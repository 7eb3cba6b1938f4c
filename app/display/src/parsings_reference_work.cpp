/*
 * Presents the parsing terms as a reference work of kind DK_Book, with the texts of
 * DK_Encyclopedia keys taken from the shared term list and other kinds left to the base class.
 */
#include "app_display/parsings_reference_work.h"

#include "app_display/parsings_iterator.h"
#include "foundation/data_kinds.h"

namespace display {

bool TFake_Parsings_Reference_Work::Has_Kind(uint8_t kind) const { return kind == foundation::DK_Book; }

std::string TFake_Parsings_Reference_Work::Key_As_Text(uint8_t kind, int32_t key, int32_t variant) const {
  if (kind == foundation::DK_Book) return std::string();
  if (kind == foundation::DK_Encyclopedia) {
    const std::vector<std::string>& terms = Parsing_Terms();
    // Key 1 gives "ACTIVE"; a negative key is refused before the cast, which would turn it into a
    // huge index.
    return key >= 0 && size_t(key) < terms.size() ? terms[size_t(key)] : std::string();
  }
  return TFake_Reference_Work::Key_As_Text(kind, key, variant);
}

int32_t TFake_Parsings_Reference_Work::Key_Of_Text(const std::string& text, uint8_t kind) const {
  if (kind == foundation::DK_Book) return 0;
  return TFake_Reference_Work::Key_Of_Text(text, kind);
}

}  // namespace display
