#pragma once
// A list of texts packed into one string, so that the list can be stored, compared and passed as
// one value. The packed text is what callers store and restore:
//
//   its first character is the delimiter (character 255 by default), and every item is preceded
//   by one delimiter: an empty list is the delimiter alone; the items "a" and "b" are the four
//   characters 255 'a' 255 'b'. Items are numbered from 0.
//
// A list of one empty item cannot be told from an empty list: both are the delimiter alone.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace display {

// The plain exception the list raises (subscripts, delimiter conflicts).
class EDelimited_String : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDelimited_String {
 public:
  static constexpr char DEFAULT_DELIMITER = '\xFF';

  // The delimiter alone.
  TDelimited_String();

  // The packed text, read and written as it stands.
  std::string Text;

  // The first character of the packed text (the default delimiter when the text is empty).
  char Delimiter() const;
  // Item n; an empty text past the end. A negative n raises "Delimited string subscript out of
  // range: " and the number.
  std::string Get_Item(int32_t n) const;
  // Replaces item n; a shorter list first gets empty items until item n exists, except that an
  // empty text for an item that does not exist changes nothing. A negative n raises "Delimited
  // string subscript out of range".
  void Set_Item(int32_t n, std::string_view text);
  // Appends an item; one holding the delimiter raises "Delimiter conflict on
  // TDelimited_String.Add".
  void Add(std::string_view text);
  // The number of delimiters in the packed text; 0 for a text shorter than 2 characters.
  int32_t Item_Count() const;
  // Removes item n with its delimiter; an n outside the list is ignored.
  void Delete(int32_t n);
  // The first item that equals the text once the item is in upper case (callers pass upper
  // case); -1 when none.
  int32_t Index_Of(std::string_view text) const;
  // Replaces every delimiter by the one character given. "Delimiter length must be 1" for any
  // other length; "Delimiter duplicates existing data" when an item holds the new delimiter (the
  // list stays as it was).
  void Set_Delimiter(std::string_view delimiter);
};

}  // namespace display
