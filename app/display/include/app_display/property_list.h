#pragma once
// A list of named values: name i has value i. Setting the value of a name that is not listed
// appends the name and the value.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app_display/string_list.h"

namespace display {

// A value of any of the kinds a property takes (none, a boolean, an integer, a number, a text).
using TVariant = std::variant<std::monostate, bool, int64_t, double, std::string>;

class TProperty_List {
 public:
  void Set_Property(std::string_view name, const TVariant& value);
  // The names list's IndexOf (without regard to ASCII case); -1 when absent.
  int32_t Index_Of(std::string_view name) const;
  int32_t Count() const { return names_.Count(); }
  const std::string& Name(int32_t index) const { return names_.Strings(index); }
  // The value of entry i (the same bounds as the names).
  const TVariant& Value(int32_t index) const;

 private:
  TString_List names_;
  std::vector<TVariant> values_;
};

}  // namespace display
