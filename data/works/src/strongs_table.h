#pragma once
// Strong's numbers: which numbers the engine's table holds (data/strongs), and the numbers of
// exports ("strong:H07225", "G25", "StrongsGreek:0175") turned into the engine's text form
// ("OT:7225", "NT:25") that the STRONGS tag and the Strong's-definition directive read.
#include <string>
#include <string_view>
#include <vector>

namespace works {

class Tstrongs_table {
 public:
  // Reads "OT|first|last" and "NT|first|last" lines; throws std::runtime_error on a damaged table.
  explicit Tstrongs_table(std::string_view table);
  static const Tstrongs_table& shipped();

  bool contains(char testament, int number) const;
  // The engine's text of Hebrew ('H') or Greek ('G') number n, or empty when the table lacks it.
  std::string text(char testament, int number) const;

 private:
  struct Trun {
    char testament;
    int first, last;
  };
  std::vector<Trun> runs_;
};

// A Strong's number as exports write it: "H07225", "G25", with leading zeros; 'H' or 'G' and the
// number, or testament 0 when the text is not of that form.
struct Tstrongs_form {
  char testament = 0;
  int number = 0;
};
Tstrongs_form read_strongs_form(std::string_view text);

}  // namespace works
