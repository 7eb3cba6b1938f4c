#pragma once
// The words in which the main program speaks of a reference work's keys, by data kind: "verse"
// in a Bible, "article" in a dictionary, "map" with its "location". Each cell comes from its
// own message, so a language file can translate the words kind by kind; kinds without words
// (and numbers outside the data kinds) give empty texts.
#include <string>

#include "foundation/data_kinds.h"
#include "foundation/export.h"

namespace foundation {

// The singular noun of one key, its plural, and the noun with a menu accelerator ("&").
FOUNDATION_API const std::string& Key_Nouns(int kind);
FOUNDATION_API const std::string& Key_Plural_Nouns(int kind);
FOUNDATION_API const std::string& Key_Menu_Nouns(int kind);
// The same for the sub-key, the second-level key inside a key (a map's location, a photo's
// focus, a timeline's event).
FOUNDATION_API const std::string& Sub_Key_Nouns(int kind);
FOUNDATION_API const std::string& Sub_Key_Plural_Nouns(int kind);
FOUNDATION_API const std::string& Sub_Key_Menu_Nouns(int kind);
// The display name of the kind, and a longer one (only DK_Bible has one).
FOUNDATION_API const std::string& Kind_Names(int kind);
FOUNDATION_API const std::string& Kind_Long_Names(int kind);

// Fills every table from the message table (the unit start, after the language file is read;
// later reloads of the language do not refill them).
FOUNDATION_API void Fill_Kind_Nouns();
// Empties every table (the unit end).
FOUNDATION_API void Clear_Kind_Nouns();

}  // namespace foundation
