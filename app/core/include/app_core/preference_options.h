#pragma once
// The preference table as data: one row per option of TPreferences, in the order of its fields,
// with the option's persistence name, type, default, when a load reads it, the named preferences
// (help context, NAME, kind) that stand for it, and the controls of the options dialog that show
// it. The options of a window kind come as one row per kind ("Windows\Heights\Bible"). This table
// is the only source of the persistence names: loading, saving, the named preferences and the
// dump all go through it.
//
// Not rows here: the language list ("Language\" + n) and the selection-mode table, which have
// loads of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace app_core {

class TPreferences;

enum class TOption_Type : uint8_t { Boolean, Integer, Byte, Text, Real };

// A value of any option type (a byte travels as an integer).
using TOption_Value = std::variant<bool, int32_t, std::string, double>;

// The step of a load that reads an option.
enum class TOption_Load : uint8_t {
  Fixed,         // the options of fixed names, read first
  Window_Kind,   // the sizes of the window kinds, followed by the fix-up of kind 0
  Toolbar,       // the cross-reference toolbar, after the window kinds
  Scroll,        // the scrolling options, through their write operations
  Abbreviation,  // "Bible Abbreviation Style", read but never written
  Never,         // never read: not persisted, or always the same value
};

// The kinds of a named preference.
enum TPreference_Kind : uint8_t {
  KIND_CHOICE_GROUP = 0,  // cannot be persisted alone
  KIND_BOOLEAN = 1,
  KIND_TEXT = 2,
  KIND_INTEGER = 3,
  KIND_REAL = 4,
};

// A named preference that stands for an option.
struct TPreference_Row {
  int32_t Help_Context;
  const char* Name;  // "" for none
  TPreference_Kind Kind;
};

struct TPreference_Option {
  // The persistence name; for an option that is not persisted, the field's name.
  std::string Path;
  TOption_Type Type;
  TOption_Load Load;
  bool Persisted;   // read or written under Path at all
  bool Saved;       // written by a save
  bool Outside;     // the value lives outside the object
  bool Has_Default; // false: the option keeps the value it has outside (the editor's, the toolkit's)
  TOption_Value Default;
  std::function<TOption_Value(const TPreferences&)> Get;
  // Sets the field, or calls the option's write operation.
  std::function<void(TPreferences&, const TOption_Value&)> Set;
  std::vector<TPreference_Row> Rows;
  // The page of the options dialog that edits the option: 'B' basic, 'A' advanced, 'S'
  // scrolling, 'C' fonts and colours; 0 for none.
  char Page = 0;
  // The names of the controls there that show it: one, or the buttons of its group (a radio
  // group's in the order of its values; a two-way option's "true" button first).
  std::vector<std::string> Controls;
};

// Every option, in the order of the fields (the options kept in the object first, then those
// that live outside it).
const std::vector<TPreference_Option>& Preference_Options();

// The option of a persistence name (exact), nullptr for none.
const TPreference_Option* Find_Preference_Option(const std::string& path);

// The rows of the named-preference table that stand for no option of their own: the four groups
// of the scrolling page.
struct TPreference_Group_Row {
  int32_t Help_Context;
  const char* Path;
};
const std::vector<TPreference_Group_Row>& Preference_Group_Rows();

// The value as the dump and the persisted text show it: "true"/"false", a decimal integer, the
// text, a real with "." as its decimal separator and the fewest digits that read back the same.
std::string Option_Value_Text(const TOption_Value& value);

}  // namespace app_core
