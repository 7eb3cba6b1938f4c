// vak's store commands: CREATE (ALARM, KEY, USER, GROUP, VALUE), DELETE, EXPORT, IMPORT, RENAME,
// SET and SHOW.
#include "command_text.h"
#include "foundation/options.h"
#include "foundation/text_filter.h"
#include "value_syntax.h"
#include "vak_program.h"
#include "vakcommon/entries.h"
#include "vakcommon/export_text.h"
#include "vakcommon/rtl_numbers.h"

namespace vak {
namespace {

// Turns the argument text of each store command into calls on store_, and reports problems through
// message. The handlers work by cutting the text down: known switches are taken out, take_name
// splits off a path, and what remains is the value, new name or file. A "/" still outside quotes
// after that is treated as an unknown or misplaced switch. create_value and command_set differ in
// where the type comes from and meet in write_value; both forms of SHOW end in show_entry.
constexpr uint32_t kEditAll = 0xFFFFFFFFu;  // upper case, every blank dropped
constexpr int64_t kShownBinaryBytes = 61;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The full word comes first and the user's abbreviation second: "KEY" with "K" is true, with
// "KEYS" false. An empty text matches nothing, so a bare Enter is never taken for an answer.
bool begins(std::string_view word, std::string_view text) {
  return !text.empty() && text.size() <= word.size() && word.substr(0, text.size()) == text;
}

bool has_wildcard(std::string_view path) {
  return path.find("...") != std::string_view::npos || path.find_first_of("*?") != std::string_view::npos;
}

// Splits off the first word, a path; a switch written directly after it goes back to the rest.
// Quotes in paths only hold names with blanks together: they are not part of the names.
std::string take_name(std::string& arguments) {
  std::string name;
  foundation::Split_First_Word(" ", arguments, name);
  // The position is 1-based, so slash - 1 is the index of the "/". With the name \A\B/BASE=16 the
  // result is 5: the name keeps its first 4 characters and "/BASE=16" goes in front of the
  // remaining arguments. This must happen before the quotes are stripped, since a quoted "/"
  // belongs to the name.
  if (size_t slash = Find_Switch(name)) {
    std::string tail = name.substr(slash - 1);
    name.resize(slash - 1);
    arguments = arguments.empty() ? tail : tail + " " + arguments;
  }
  return Strip_Quotes(name);
}

// The overwrite question of an import, asked on the console.
class Console_Transfer : public vaktools::Transfer_Host {
 public:
  explicit Console_Transfer(Console& console) : console_(console) {}
  void Report(const std::string& text) override { console_.Write_Line(text); }
  vaktools::Overwrite_Answer Ask_Overwrite(const std::string& path) override {
    using vaktools::Overwrite_Answer;
    // Asks again until an answer is recognised; an empty line is not.
    for (;;) {
      console_.Write("Value " + quoted(path) +
                     " already exists, do you want to override it (yes,all,no,none,cancel)? ");
      std::string line;
      if (!console_.Read_Line(line)) {
        console_.Write("\r\n");
        return Overwrite_Answer::Cancel;  // nobody is left to answer
      }
      const std::string a = foundation::Edit_Text(line, kEditAll);
      if (begins("YES", a)) return Overwrite_Answer::Yes;
      if (begins("ALL", a)) return Overwrite_Answer::All;
      if (begins("CANCEL", a)) return Overwrite_Answer::Cancel;
      // "N" and "NO" also begin NONE, so NONE takes at least "NON"; without the length test a
      // plain "N" would be read as None.
      if (a.size() >= 3 && begins("NONE", a)) return Overwrite_Answer::None;
      if (a == "N" || a == "NO") return Overwrite_Answer::No;
    }
  }

 private:
  Console& console_;
};

}  // namespace

bool Vak_Program::take_base(std::string& arguments, int& base) {
  // A switch that is not given is fine: callers set base to their own default beforehand, 0 when
  // writing and 10 when showing.
  if (Take_Base_Switch(arguments, base) != Base_Switch::Invalid) return true;
  message("Invalid base");
  return false;
}

void Vak_Program::write_value(const std::string& name, int32_t type, int base,
                              const std::string& text) {
  // The text still has its quotes here, so a "/" inside a quoted value passes.
  if (Find_Switch(text)) return message("Invalid switch: " + text);
  // Base 0 means that no /BASE was given, which is why both callers start from 0 and not from 10.
  if (base != 0 && (type == VAK_TYPE_STRING || type == VAK_TYPE_BOOLEAN))
    return message("Switch conflict: /BASE cannot be used with strings or booleans");
  std::string bytes, problem;
  // The text is converted completely before the store is touched, so a bad number leaves the entry
  // as it was.
  if (!Value_Bytes(text, type, base, [this] { numeric_error(); }, bytes, problem))
    return message(problem);
  if (!vaktools::Succeeded(store_.Set_Value(name, type, bytes)))
    message("Value creation error: " + vaktools::Status_Text(store_.Status()));
}

void Vak_Program::command_create(std::string arguments) {
  if (Trimmed(arguments).empty()) return message("Missing parameter");
  std::string what;
  foundation::Split_First_Word(" ", arguments, what);
  if (begins("ALARM", what)) return create_alarm(arguments);
  if (begins("VALUE", what)) return create_value(arguments);
  if (begins("USER", what)) return create_user(arguments);
  // ALARM, VALUE and USER have switches of their own and are handled above; KEY and GROUP take
  // none, so one found here is an error.
  if (Find_Switch(arguments)) return message("Unknown switch: " + arguments);
  if (begins("KEY", what)) return create_key(Strip_Quotes(Trimmed(arguments)));
  if (begins("GROUP", what)) return create_group(Strip_Quotes(Trimmed(arguments)));
  message("Invalid parameter");
}

void Vak_Program::create_key(const std::string& path) {
  if (path.empty()) return message("Missing key name");
  const std::string problem = vaktools::Make_Keys(store_, path);
  if (!problem.empty()) message(problem);
}

void Vak_Program::create_user(std::string arguments) {
  std::string path;
  bool with_path = foundation::Get_Option("P|ATH", "", arguments, path) != foundation::OPTION_NOT_GIVEN;
  const std::string name = Strip_Quotes(Trimmed(arguments));
  if (name.empty()) return message("Missing user name");
  if (with_path && path.empty()) return message("Missing path on /PATH");
  if (Find_Switch(name)) return message("Unknown switch: " + name);
  // A null path tells Make_User that /PATH was absent; /PATH without a value has been refused
  // above.
  const std::string problem = vaktools::Make_User(store_, name, with_path ? &path : nullptr);
  if (!problem.empty()) message(problem);
}

void Vak_Program::create_group(const std::string& name) {
  if (name.empty()) return message("Missing group name");
  const std::string problem = vaktools::Make_Group(store_, name);
  if (!problem.empty()) message(problem);
}

void Vak_Program::create_value(std::string arguments) {
  if (Trimmed(arguments).empty()) return message("Missing value name");
  int base = 0;
  if (!take_base(arguments, base)) return;
  int32_t type = 0;
  std::string problem;
  if (!Take_Type_Switches(arguments, type, problem)) return message(problem);
  // Type 0 means that no type switch was given.
  if (type == 0) type = VAK_TYPE_STRING;
  const std::string name = take_name(arguments);
  if (name.find_first_of("*?") != std::string::npos) return message("Invalid value name");
  // CREATE only makes new entries; changing one that exists is left to SET, which keeps its type.
  if (store_.Entry_Exists(name)) return message("Value already exists");
  if (arguments.empty()) return message("Missing value");
  write_value(name, type, base, arguments);
}

void Vak_Program::command_set(std::string arguments) {
  if (Trimmed(arguments).empty()) return message("Missing parameter");
  int base = 0;
  // The result is kept for later: a missing value or an unknown name is reported ahead of an
  // invalid base.
  Base_Switch given = Take_Base_Switch(arguments, base);
  const std::string name = take_name(arguments);
  if (arguments.empty()) return message("Missing value");
  // The stored type decides how the text is converted; a negative one means that there is no such
  // entry.
  int32_t type = store_.Entry_Type(name);
  if (type < 0) return message("Value does not exist: " + name);
  // A key holds no data: setting one would only turn it into something else.
  if (type == VAK_TYPE_KEY) return message("Cannot set a key: " + name);
  if (given == Base_Switch::Invalid) return message("Invalid base");
  write_value(name, type, base, arguments);
}

void Vak_Program::create_alarm(std::string arguments) {
  if (arguments.find('/') == std::string::npos) return message("No alarm specified");
  struct Alarm_Switch {
    const char* names;
    const char* negated;
    const char* name;
    char letter;
  };
  static constexpr Alarm_Switch kSwitches[] = {
      {"R|EAD", "NOR|EAD", "READ", 'R'},
      {"W|RITE", "NOW|RITE", "WRITE", 'W'},
      {"D|ELETE", "NOD|ELETE", "DELETE", 'D'},
      {"C|ONTROL", "NOC|ONTROL", "CONTROL", 'C'},
  };
  std::string add, remove;
  for (const Alarm_Switch& s : kSwitches) {
    std::string value;
    // Each switch has a negated form: the plain one puts its letter into add, the negated one into
    // remove, and a switch not given leaves that letter as stored.
    int32_t given = foundation::Get_Option(s.names, s.negated, arguments, value);
    if (given == foundation::OPTION_NOT_GIVEN) continue;
    if (!value.empty()) return message(std::string("/") + s.name + " takes no parameters");
    (given == foundation::OPTION_GIVEN ? add : remove) += s.letter;
  }
  if (Find_Switch(arguments)) return message("Invalid switch: " + arguments);
  std::string path = Strip_Quotes(Trimmed(arguments));
  if (path.empty()) return message("Missing path name");
  int32_t type = store_.Entry_Type(path);
  if (type < 0) return message("Path does not exist: " + path);
  if (type == VAK_TYPE_KEY) return message("Can only set alarms on values");
  const std::string alarm = vaktools::Alarm_Path(path);

  // The stored letters are edited, not replaced: with "RW" stored, /NOWRITE and /DELETE first take
  // out "W" and then append "D", giving "RD". A letter already there is not added twice. Without
  // an alarm the text starts empty.
  std::string letters;
  if (store_.Entry_Exists(alarm)) store_.Read_Value(alarm, letters);
  for (char c : remove)
    if (size_t at = letters.find(c); at != std::string::npos) letters.erase(at, 1);
  for (char c : add)
    if (letters.find(c) == std::string::npos) letters += c;

  // The keys above the alarm. A value standing in the way is left alone: the alarm is refused.
  VAK_Status status = vaktools::Make_Alarm_Keys(store_, path);
  if (!vaktools::Succeeded(status))
    return report("Alarm creation error: " + vaktools::Status_Text(status));
  if (!vaktools::Succeeded(store_.Set_Value(alarm, VAK_TYPE_STRING, letters)))
    message("Could not create alarm: error " + vaktools::Status_Text(store_.Status()));
}

void Vak_Program::command_delete(const std::string& arguments) {
  if (arguments.empty()) return message("Missing parameter");
  if (!vaktools::Succeeded(store_.Delete_Entry(Strip_Quotes(arguments))))
    message("Deletion error: " + vaktools::Status_Text(store_.Status()));
}

void Vak_Program::command_rename(std::string arguments) {
  if (Trimmed(arguments).empty()) return message("Missing parameter");
  const std::string old_path = take_name(arguments);
  const std::string new_name = Strip_Quotes(Trimmed(arguments));
  if (new_name.empty()) return message("Missing new name");
  std::string new_path = new_name;
  // A new name without a leading "\" stays beside the old entry: \A\B renamed to C becomes \A\C.
  // With a leading "\" it is a full path, so the entry can move to another key.
  if (new_name[0] != '\\') {
    size_t cut = old_path.rfind('\\');
    new_path = (cut == std::string::npos ? std::string() : old_path.substr(0, cut)) + "\\" + new_name;
  }
  if (store_.Entry_Exists(new_path)) return message(new_path + " already exists");
  if (!vaktools::Succeeded(store_.Rename_Entry(old_path, new_path)))
    message("Rename failed, error: " + vaktools::Status_Text(store_.Status()));
}

void Vak_Program::command_export(std::string arguments) {
  if (Trimmed(arguments).empty()) return message("Missing path");
  const std::string root = take_name(arguments);
  const std::string file = Strip_Quotes(Trimmed(arguments));
  if (file.empty()) return message("Missing filename");
  Console_Transfer host(console_);
  vaktools::Export_Text(store_, vaktools::Transfer_Tool::Vak, root, file, host);
}

void Vak_Program::command_import(const std::string& arguments) {
  const std::string file = Strip_Quotes(Trimmed(arguments));
  if (file.empty()) return message("Missing filename");
  Console_Transfer host(console_);
  vaktools::Import_Text(store_, vaktools::Transfer_Tool::Vak, file, host);
}

void Vak_Program::command_show(std::string arguments) {
  int base = 10;
  if (!take_base(arguments, base)) return;
  int64_t limit = kShownBinaryBytes;
  std::string length;
  // Without the switch the limit stays at 61 bytes, /MAX_LENGTH=20 makes it 20, and the bare
  // switch passes -1. Negative numbers are refused, so -1 can only come from the bare switch.
  if (foundation::Get_Option("M|AX_LENGTH", "", arguments, length) != foundation::OPTION_NOT_GIVEN) {
    int32_t n = 0;
    if (length.empty())
      limit = -1;
    else if (!vaktools::Rtl_Integer(length, n) || n < 0)
      return message("Invalid length: " + length);
    else
      limit = n;
  }
  std::string path = Trimmed(arguments);
  // Without a path the wildcard branch below is taken, with this pattern as its path.
  if (path.empty()) path = "\\...\\*.*";
  if (!has_wildcard(path)) {
    // Type switches select among several matches, so they have no place beside the path of a
    // single entry.
    if (Find_Switch(path)) return message("Switches only allowed with wildcards");
    path = Strip_Quotes(path);
    if (!store_.Entry_Exists(path)) return message("Value does not exist");
    return show_entry(path, base, limit);
  }
  int32_t selector = 0;
  std::string problem;
  if (!Take_Type_Switches(path, selector, problem)) return message(problem);
  if (selector == 0) selector = VAK_SELECT_ALL;
  if (Find_Switch(path)) return message("Invalid switch: " + Trimmed(path));
  path = Strip_Quotes(Trimmed(path));
  // The first call starts the search with the path; the calls in the loop pass an empty path to
  // get the next match. The position is kept by store_, so nothing called from the loop may start
  // another search.
  std::optional<std::string> match = store_.Enumerate(path, selector);
  if (!match) return message("No matches found");
  while (match) {
    show_entry(*match, base, limit);
    match = store_.Enumerate("", selector);
  }
}

void Vak_Program::show_entry(const std::string& path, int base, int64_t limit) {
  int32_t type = store_.Entry_Type(path);
  std::string line = path + ", type: " + Shown_Type(type);
  // Relies on the data types being numbered without a gap from STRING to BINARY. An entry outside
  // that range, such as a key, is shown with its type alone.
  if (type >= VAK_TYPE_STRING && type <= VAK_TYPE_BINARY) {
    std::string data;
    // A failed read puts the status text where the data would be, so a listing goes on with the
    // next entry.
    if (store_.Read_Value(path, data))
      line += Shown_Data(type, data, base, limit, [this] { numeric_error(); });
    else
      line += vaktools::Status_Text(store_.Status());
  }
  output(line);
}

}  // namespace vak
