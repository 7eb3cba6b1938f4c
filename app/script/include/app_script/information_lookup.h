#pragma once
// The word of an information lookup (global command 67) and the retries with shorter endings.
//
// The word is the selected text with every character that is not a letter A to Z, a to z or a
// blank deleted, leading and trailing blanks dropped, in upper case. When nothing is found for
// it, the word is looked up again without "IES", then "S", "ED", "ING", in that order: each retry
// only when the word ends in that ending and nothing has been found so far, always from the
// whole word (not from an earlier retry's shortened one).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app_script {

// One work that knows the word: kind 11 a topic (index into the work's topic-name table), kind
// 10 a dictionary entry (index into its key table).
struct TLookup_Hit {
  int32_t Work = -1;
  int32_t Kind = 0;
  int32_t Index = -1;
};

struct TLookup_Result {
  // The word whose look-up found the hits (the last one tried when none did); "" when the
  // selection held no letters.
  std::string Word;
  std::vector<TLookup_Hit> Hits;
};

std::string Lookup_Word(const std::string& selection);

// Looks the selection's word up with the finder, retrying as above.
TLookup_Result Information_Lookup(const std::string& selection,
                                  const std::function<std::vector<TLookup_Hit>(const std::string& word)>& find);

}  // namespace app_script
