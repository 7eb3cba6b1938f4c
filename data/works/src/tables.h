#pragma once
// The readable tables of data/ that the converter is built with: the King James versification
// and the book names of every style (data/canon), the Strong's numbers (data/strongs), and the
// converter's own book-name spellings and character substitutions (data/works).
#include <string_view>

namespace works::tables {

extern const std::string_view canon_versification;
extern const std::string_view canon_book_names;
extern const std::string_view book_name_variants;
extern const std::string_view strongs_numbers;
extern const std::string_view substitutions;

}  // namespace works::tables
