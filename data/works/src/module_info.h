#pragma once
// What the converter takes from a SWORD module's configuration file (mods.d/*.conf): the kind
// of work the module is, its names, the encoding and markup of its text.
#include <string>
#include <string_view>

namespace works {

enum class Twork_kind { unknown, bible, commentary, dictionary, greek_lexicon, hebrew_lexicon, encyclopedia };

const char* kind_name(Twork_kind kind);
// "bible", "commentary", "dictionary", "greek-lexicon", "hebrew-lexicon", "encyclopedia" (a
// dictionary module whose entries become topics); unknown for others.
Twork_kind kind_from_name(std::string_view name);

struct Tmodule_info {
  std::string name;         // the module's name, the configuration's section name
  Twork_kind kind = Twork_kind::unknown;
  std::string description;  // its full name
  std::string copyright;
  std::string encoding;     // "UTF-8", "Latin-1" or empty (not given)
  std::string source_type;  // "OSIS", "TEI", "ThML", "GBF", "Plain" or empty
  std::string versification;  // "KJV", "NRSVA", ... or empty (SWORD's default is KJV)
};

// Reads the configuration text. The kind follows the module driver (texts, commentaries,
// lexicons and dictionaries) and, for a lexicon, its feature GreekDef or HebrewDef.
Tmodule_info read_module_info(std::string_view conf);

}  // namespace works
