/*
 * Looks up selected text through a search function given by the caller, first as it stands and
 * then with an English ending cut off.
 */
#include "app_script/information_lookup.h"

namespace app_script {

// Keeps letters and inner spaces only: "Don't 2" gives "DONT".
std::string Lookup_Word(const std::string& selection) {
  std::string word;
  for (char c : selection) {
    if (c >= 'a' && c <= 'z')
      word += char(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || c == ' ')
      word += c;
  }
  const size_t first = word.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return word.substr(first, word.find_last_not_of(' ') - first + 1);
}

TLookup_Result Information_Lookup(const std::string& selection,
                                  const std::function<std::vector<TLookup_Hit>(const std::string& word)>& find) {
  TLookup_Result result;
  const std::string word = Lookup_Word(selection);
  if (word.empty()) return result;
  result.Word = word;
  result.Hits = find(word);
  // Each ending is cut from the full word, so STUDIES is tried as STUD, then STUDIE. The length
  // test keeps the stem from being empty.
  for (const std::string ending : {"IES", "S", "ED", "ING"}) {
    if (!result.Hits.empty()) break;
    if (word.size() <= ending.size() || word.compare(word.size() - ending.size(), ending.size(), ending) != 0) continue;
    result.Word = word.substr(0, word.size() - ending.size());
    result.Hits = find(result.Word);
  }
  return result;
}

}  // namespace app_script
