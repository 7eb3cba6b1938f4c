#include "app_display/property_list.h"

namespace display {

void TProperty_List::Set_Property(std::string_view name, const TVariant& value) {
  const int32_t index = Index_Of(name);
  if (index >= 0) {
    values_[size_t(index)] = value;
    return;
  }
  names_.Add(name);
  values_.push_back(value);
}

int32_t TProperty_List::Index_Of(std::string_view name) const { return names_.IndexOf(name); }

const TVariant& TProperty_List::Value(int32_t index) const {
  names_.Strings(index);  // the names' bounds check
  return values_[size_t(index)];
}

}  // namespace display
