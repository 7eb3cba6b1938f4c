#include "app_core/plural.h"

#include "foundation/text_filter.h"

namespace app_core {

namespace {

bool ends_with(const std::string& word, const char* ending) {
  const std::string e(ending);
  return word.size() >= e.size() && word.compare(word.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

std::string Plural_Of(const std::string& word) {
  if (word.empty()) return word;
  std::string w;
  foundation::Edit_String(w, word, foundation::ES_DROP_LEADING | foundation::ES_UPPER | foundation::ES_DROP_TRAILING);
  if (ends_with(w, "IUM")) return w.substr(0, w.size() - 2) + "A";
  if (ends_with(w, "MAN")) return w.substr(0, w.size() - 2) + "EN";
  if (ends_with(w, "Y")) return w.substr(0, w.size() - 1) + "IES";
  if (ends_with(w, "LF")) return w.substr(0, w.size() - 1) + "VES";
  if (ends_with(w, "S")) return w + "ES";
  return w + "S";
}

}  // namespace app_core
