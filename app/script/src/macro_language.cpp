/*
 * Runs macro text by splitting it into tokens, carrying out one statement after another and
 * reporting values and errors to the source. Both entry points at the end go through a guard that
 * admits one run at a time and clears the shared `state` afterwards. The main loop takes a word
 * from Next_Token and hands it to Statement, whose false result ends the macro. Tokens come first
 * from those put back, then from the rest of the current line, then from a new line of the
 * innermost include file or the source. Work outside the interpreter, such as settings and
 * windows, goes to the registered host.
 */
#include "app_core/engine_bridge.h"
#include "app_script/macro_language.h"
#include "macro_interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app_core/program_launch.h"
#include "app_script/command_names.h"
#include "app_script/command_result_text.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"
#include "foundation/error_master.h"
#include "foundation/startup.h"
#include "foundation/message_log.h"

namespace app_script {
namespace {

// Serves while no host is registered, so that Macro_Host has an object to refer to in either case.
TMacro_Host base_host;
TMacro_Host* registered_host = nullptr;

// The run-time error code of an include file that cannot be read: 2 when it is not there, 3 when
// its folder is not, 5 when it is no regular file (a device or a pipe would never end or never
// answer) or larger than MAXIMUM_INCLUDE_SIZE; 0 when the text was read.
uint32_t Read_Include_File(const std::string& name, std::string& text) {
  // O_NONBLOCK keeps the open itself from waiting for a writer when the name is a pipe; the file
  // type can be checked only afterwards. O_NOCTTY keeps a terminal from becoming the controlling
  // one, and O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == EACCES || errno == ENXIO ? 5 : errno == ENOTDIR ? 3 : 2;
  struct stat st {};
  uint32_t code = 0;
  // The checks use the open descriptor, not the name, so they concern the same file that is read
  // below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAXIMUM_INCLUDE_SIZE) code = 5;
  text.clear();
  char buffer[65536];
  // A code set above skips the loop but still reaches the close. After a read error the text may
  // hold a part of the file, so callers may use it only when the code is 0.
  while (code == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = 5;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(MAXIMUM_INCLUDE_SIZE)) code = 5;  // grew while read
  }
  ::close(fd);
  return code;
}

}  // namespace

// False means the end of the stream, while an empty line gives true with "". The text "a\n"
// therefore yields the single line "a" and then false. A carriage return before the line feed is
// dropped.
bool Get_Macro_Line(std::istream& in, std::string& line) {
  line.clear();
  if (in.peek() == std::char_traits<char>::eof()) {
    in.get();  // sets the end state
    return false;
  }
  for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
    line += static_cast<char>(c);
    // One character past the limit is enough for the caller to refuse the line.
    if (line.size() > static_cast<size_t>(MAXIMUM_MACRO_LINE_LENGTH)) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}


namespace macro_detail {

TState state;

// Letters are listed in upper case only, so a character is upper-cased before it is looked up. The
// dot makes MAIN.WIDTH one token. The minus sign is absent, so -5 splits into two tokens and a
// negative number has to be quoted.
const std::string WORD_CHARACTERS = "$_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.";

std::string Upper(std::string text) {
  // The cast matters for bytes above 127: toupper is undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The whole text must be a number that fits 32 bits: "-5" passes, while "12a", " 12", "+12" and
// "2147483648" fail. On failure `value` is left untouched, which lets callers preset a default.
bool Is_Integer(const std::string& text, int32_t* value) {
  if (text.empty()) return false;
  int32_t number = 0;
  const char* first = text.data();
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(first, end, number);
  if (error != std::errc() || at != end) return false;
  if (value != nullptr) *value = number;
  return true;
}


// The next line from the innermost include file while it has lines, else from the source; false
// at the end of the innermost include file, or of the source when no include file is open. A
// line longer than MAXIMUM_MACRO_LINE_LENGTH is reported and ends the macro.
bool TInterpreter::Read_Line(std::string& line) {
  // The end of an include file is not passed over here. Run and Skip_To_End_Of_Branch close the
  // file, so the operands of a statement do not run on into the including text.
  if (!state.includes.empty()) {
    if (!Get_Macro_Line(state.includes.back()->In, line)) return false;
  } else {
    if (source_.At_End()) return false;
    line = source_.Next_Line();
  }
  if (line.size() > static_cast<size_t>(MAXIMUM_MACRO_LINE_LENGTH)) {
    line.clear();
    // The report has to come before `stopped` is set, because Report is silent from then on.
    Report("Error: Line longer than " + std::to_string(MAXIMUM_MACRO_LINE_LENGTH) + " characters",
           Macro_Report_Error);
    // The statement that was reading ahead ends with it, and reports nothing more.
    state.stopped = true;
    return false;
  }
  Report(line, Macro_Report_Echo);
  return true;
}

// Returns "" on an abort, after a stop, or at the end of the current input, so callers cannot take
// "" as the end of the whole macro. Quoted tokens keep their quotes and case, which lets
// Evaluate_Token tell a literal from a name; other tokens are upper-cased.
std::string TInterpreter::Next_Token() {
  for (;;) {
    if (state.abort || state.stopped) return "";
    if (!state.pushed.empty()) {
      std::string token = state.pushed.back();
      state.pushed.pop_back();
      return token;
    }
    // A blank rest of line leads on to the next line, so a statement may spread over several
    // lines.
    if (Trim(state.line).empty()) {
      state.line.clear();
      if (!Read_Line(state.line)) return "";
      continue;
    }
    // Only leading blanks and the token itself are removed. What follows the token stays at the
    // start of state.line, where Run and Goto_Statement look for a label's colon.
    size_t start = state.line.find_first_not_of(" \t");
    state.line.erase(0, start);
    std::string& line = state.line;
    char first = line[0];
    std::string token;
    if (first == '"' || first == '\'') {
      // A literal ends at the next quote of its own kind, so the other kind may stand inside it.
      // It cannot continue on the next line.
      size_t close = line.find(first, 1);
      if (close == std::string::npos) {
        token = line;
        line.clear();
        Report("Warning: Unterminated string literal", Macro_Report_Warning);
      } else {
        token = line.substr(0, close + 1);
        line.erase(0, close + 1);
      }
    } else if (WORD_CHARACTERS.find(static_cast<char>(
                   std::toupper(static_cast<unsigned char>(first)))) != std::string::npos) {
      size_t length = 0;
      while (length < line.size() &&
             WORD_CHARACTERS.find(static_cast<char>(std::toupper(
                 static_cast<unsigned char>(line[length])))) != std::string::npos)
        ++length;
      token = line.substr(0, length);
      line.erase(0, length);
    } else if (first == '@') {
      // A comment: n at signs open it, the next n in a row close it.
      size_t count = line.find_first_not_of('@');
      // A line of nothing but at signs opens a comment rather than closing itself: `@@@@` needs
      // four in a row on a later line.
      if (count == std::string::npos) count = line.size();
      std::string closing(count, '@');
      line.erase(0, count);
      for (;;) {
        size_t at = line.find(closing);
        if (at != std::string::npos) {
          line.erase(0, at + count);
          break;
        }
        line.clear();
        // Comment lines go through Read_Line too, so they are echoed and held to the length limit.
        // If the input ends inside the comment, there is no token.
        if (!Read_Line(line)) return "";
      }
      continue;
    } else {
      // Any other character is a token by itself, so `>=` arrives as two tokens, which
      // If_Statement joins again.
      token = std::string(1, first);
      line.erase(0, 1);
    }
    token = Trim(token);
    if (token.empty()) continue;
    if (token[0] != '"' && token[0] != '\'') token = Upper(token);
    return token;
  }
}

// Takes off the outer quotes and returns an unquoted token unchanged. Both `""` and a missing
// token give "", so a caller that must tell them apart has to look at the token first.
std::string TInterpreter::Unquote(const std::string& token) {
  if (token.empty() || (token[0] != '"' && token[0] != '\'')) return token;
  if (token.size() == 1 || token.back() != token[0])
    Report("Warning: Unterminated string literal", Macro_Report_Warning);
  if (token.size() < 2) return "";
  return token.substr(1, token.size() - 2);
}

// The first symbol value is the variable's index in the source, as Assignment stores it. `index`
// is unchanged when the name is not defined.
bool TInterpreter::Variable_Index(const std::string& name, int32_t& index) {
  display::TSymbol_Values values{};
  if (source_.Symbols.Lookup(name, values) != display::Symbol_Success) return false;
  index = values[0];
  return true;
}

// False means that the token is no value, and `value` is then empty. Single-quoted text is refused
// here although the tokenizer accepts it.
bool TInterpreter::Evaluate_Token(const std::string& token, std::string& value) {
  static const char* const PROGRAM_WORDS[] = {
      "APPLICATION_ACTIVE", "CLIPBOARD_COUNT", "GET_REF_INFO", "INFO_VISIBLE",
      "LAST_LESSON_RW", "LAST_LESSON", "SYSTEM_KEY_TEXT", "WINDOW_COUNT",
      "CALLBACK", "CALLBACK_HINT"};
  value.clear();
  if (token.empty()) return false;
  if (token[0] == '"') {
    value = Unquote(token);
    return true;
  }
  if (token[0] == '\'') return false;
  if (token.find('$') == std::string::npos && Is_Integer(token)) {
    value = token;
    return true;
  }
  if (token == "BUILD") {
    value = foundation::Build_Number;
    return true;
  }
  if (token == "VERSION") {
    value = foundation::Version_Text;
    return true;
  }
  if (token == "USERNAME") {
    value = foundation::User_Name;
    return true;
  }
  if (token == "CURRENT_LANGUAGE") {
    value = foundation::Current_Language;
    return true;
  }
  if (token == "GET_CA") {
    // This word takes the following token as its argument, so evaluating it consumes more of the
    // text.
    value = Macro_Host().Program_Value(token, Unquote(Next_Token()));
    return true;
  }
  for (const char* word : PROGRAM_WORDS)
    if (token == word) {
      value = Macro_Host().Program_Value(token, "");
      return true;
    }
  if (token.find('$') != std::string::npos) {
    int32_t index = 0;
    // An undefined variable counts as a value, the empty text, and not as a failure.
    if (Variable_Index(token, index)) value = source_.Value(index);
    return true;
  }
  return false;
}

bool TInterpreter::Evaluate(std::string& value) {
  std::string token = Next_Token();
  if (Evaluate_Token(token, value)) return true;
  // Putting the token back lets a statement go without its value: in `HELP OUTPUT "x"`, HELP finds
  // no value and OUTPUT is still there as the next statement.
  if (!token.empty()) Push_Back(token);
  return false;
}

bool TInterpreter::Refuse_Outside(const std::string& word) {
  if (source_.Log_Refusals) {
    foundation::Log_Message("Refused " + word + " in a macro from a reference work", foundation::LOG_Scripts);
    foundation::Log_Outdent();
  }
  return Illegal(word);
}

bool TInterpreter::Open_Include() {
  if (!source_.Allow_Include_And_Launch) return Refuse_Outside("INCLUDE");
  // The rest of the line is the file name, less at signs outside quoted stretches.
  std::string name;
  // The name is taken from the raw line rather than from Next_Token, which would upper-case it and
  // split it at slashes.
  char quote = 0;
  for (char c : state.line) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '@') {
      continue;
    }
    name += c;
  }
  name = Trim(name);
  state.line.clear();
  // This also ends a file that includes itself, which would otherwise keep opening copies.
  if (state.includes.size() >= static_cast<size_t>(MAXIMUM_INCLUDE_DEPTH)) {
    Report("Error: Included files nested too deep", Macro_Report_Error);
    return false;
  }
  auto include = std::make_unique<TInclude>();
  include->Name = name;
  std::string text;
  const uint32_t code = Read_Include_File(name, text);
  if (code != 0) {
    Report("Error: Include file open failure: " + foundation::Run_Time_Error_Text(code) +
               " for file " + name,
           Macro_Report_Error);
    return false;
  }
  include->In.str(text);
  // From here on Read_Line reads the new file. The including text resumes where it stood once the
  // file is closed.
  state.includes.push_back(std::move(include));
  return true;
}

// Skips tokens of a branch not taken: ELSE at depth 1 (when else_ends) or ENDIF at depth 1 ends
// the skipping; the end of the input ends it too. False when the macro must end.
bool TInterpreter::Skip_To_End_Of_Branch(bool else_ends) {
  // Counts open IFs, so the ELSE and ENDIF of a nested IF are passed over: at depth 2 an ELSE is
  // ignored and an ENDIF leads back to depth 1.
  int32_t depth = 1;
  for (;;) {
    std::string token = Next_Token();
    if (token.empty()) {
      if (state.abort || state.includes.empty()) return true;
      // A skipped branch may reach past the end of an include file, so the file is closed and the
      // search goes on in the including text.
      state.includes.pop_back();
      continue;
    }
    if (token == "ELSE" && depth == 1 && else_ends) return true;
    if (token == "ENDIF") {
      if (depth == 1) return true;
      --depth;
    } else if (token == "IF") {
      ++depth;
    } else if (token == "INCLUDE") {
      // Included files are opened even while skipping, so an ELSE or ENDIF inside them counts.
      if (!Open_Include()) return false;
    }
  }
}

bool TInterpreter::If_Statement() {
  std::string first, second;
  // A missing value is reported, but the comparison goes on with the empty text.
  if (!Evaluate(first)) Report("Error: Expected value", Macro_Report_Error);
  std::string op = Next_Token();
  // Operators come one character at a time. A second operator character is joined to the first;
  // any other token belongs to the right-hand value and is put back.
  std::string more = Next_Token();
  if (more == "<" || more == ">" || more == "=")
    op += more;
  else if (!more.empty())
    Push_Back(more);
  if (!Evaluate(second)) Report("Error: Expected value", Macro_Report_Error);
  // Numbers are compared as text as well, so "10" is less than "9" because '1' comes before '9'.
  int compared = first.compare(second);  // by character code
  bool result;
  if (op == ">") result = compared > 0;
  else if (op == "<") result = compared < 0;
  else if (op == "=") result = compared == 0;
  else if (op == ">=") result = compared >= 0;
  else if (op == "<=") result = compared <= 0;
  else if (op == "<>") result = compared != 0;
  else {
    Report("Error: Unknown conditional operator: " + op, Macro_Report_Error);
    return false;
  }
  // A true condition simply goes on with the statements that follow; the ELSE met at their end
  // makes Statement skip to ENDIF. A false one skips to its ELSE or ENDIF.
  return result || Skip_To_End_Of_Branch(true);
}

bool TInterpreter::Goto_Statement() {
  std::string label = Next_Token();
  if (label.find('$') != std::string::npos) {
    int32_t index = 0;
    // Tokens are upper-cased, so a label taken from a variable's value has to be as well to match.
    label = Variable_Index(label, index) ? Upper(source_.Value(index)) : "";
  }
  source_.Rewind();
  state.line.clear();
  state.pushed.clear();
  if (!state.includes.empty()) {
    TInclude& include = *state.includes.back();
    // Reading at the end of the stream sets its fail state, and seekg does nothing until that is
    // cleared.
    include.In.clear();
    include.In.seekg(0);
  }
  // Searches from the start for the label directly followed by a colon. With an include file open
  // only the innermost one is searched, as Next_Token stops at its end. Labels inside comments do
  // not match, since comments yield no tokens.
  for (;;) {
    std::string token = Next_Token();
    if (token.empty()) break;
    if (token == label && !state.line.empty() && state.line[0] == ':') {
      state.line.erase(0, 1);
      return true;
    }
  }
  if (state.stopped) return false;
  Report("Error: Unknown destination for GOTO: " + label, Macro_Report_Error);
  return false;
}

bool TInterpreter::Assignment(const std::string& target) {
  static const char* const SETTINGS[] = {"CALLBACK", "CALLBACK_HINT", "CURRENT_LANGUAGE",
                                         "USERNAME"};
  bool setting = target.rfind("MAIN.", 0) == 0;
  for (const char* name : SETTINGS) setting = setting || target == name;
  bool variable = !setting && target.find('$') != std::string::npos;
  if (!setting && !variable) {
    Report("Error: Unknown variable: " + target, Macro_Report_Error);
    return false;
  }
  std::string value;
  if (!Evaluate(value)) {
    Report("Error: Illegal assignment: " + target, Macro_Report_Error);
    return false;
  }
  if (variable) {
    int32_t index = 0;
    if (!Variable_Index(target, index)) {
      // A first assignment defines the variable under the next free index. The counter moves on
      // only after Define succeeded, so a refused name uses up no index.
      index = source_.Next_Variable;
      int32_t code = source_.Symbols.Define(target, {index, 0, 0, 0, 0});
      if (code != display::Symbol_Success) {
        Report("Error: " + display::Symbol_Error_Text(code) + ": " + target, Macro_Report_Error);
        return false;
      }
      ++source_.Next_Variable;
      if (value.empty()) return true;
    }
    source_.Set_Value(index, value);
    return true;
  }
  if (target == "CALLBACK" || target == "MAIN.HEIGHT" || target == "MAIN.WIDTH") {
    if (!Is_Integer(value)) {
      Report("Error: Invalid number: " + value, Macro_Report_Lookup);
      // A bad number for CALLBACK ends the macro, while a bad window size is only reported.
      return target != "CALLBACK";
    }
  }
  if (target == "USERNAME") {
    foundation::User_Name = Upper(value);
  } else if (target.rfind("MAIN.", 0) == 0 && target != "MAIN.HEIGHT" &&
             target != "MAIN.WIDTH" && target != "MAIN.MAXIMIZED" &&
             target != "MAIN.MINIMIZED" && target != "MAIN.NORMAL") {
    return true;  // any other MAIN. word does nothing
  } else {
    Macro_Host().Assign_Setting(target, value);
  }
  Report("", Macro_Report_Value);
  return true;
}

// Carries out one statement; false when the macro ends.
bool TInterpreter::Statement(const std::string& word) {
  TMacro_Host& host = Macro_Host();
  if (word == "HALT") {
    host.Close_Main_Window();
    return false;
  }
  if (word == "END") return false;
  if (word == "CLOSE_WINDOW") {
    if (TScript_Control* pane = host.Current_Pane()) {
      TScript_Cell cell = 0;
      Execute_Script(-1, 11, pane, cell);
    }
    return true;
  }
  if (word == "INCLUDE") return Open_Include();
  if (word == "HELP") {
    std::string value;
    if (!Evaluate(value)) {
      Report("", Macro_Report_Value);
      return true;
    }
    int32_t context = 0;
    if (value.empty() || !Is_Integer(value, &context)) {
      Report("Error: Expected help context", Macro_Report_Error);
      // An empty value ends the macro; a text that is no number is reported and the macro goes on.
      return !value.empty();
    }
    host.Show_Help(context);
    return true;
  }
  if (word == "LAUNCH") {
    if (!source_.Allow_Include_And_Launch) return Refuse_Outside(word);
    std::string value;
    if (!Evaluate(value)) {
      Report("", Macro_Report_Value);
      return true;
    }
    if (Upper(value.substr(0, 5)) != "HTTP:") {
      Report("Error: Expected URL", Macro_Report_Error);
      return false;
    }
    // Always through the core's launch, with its check of dangerous commands and its question.
    app_core::Launch_Program(value);
    return true;
  }
  if (word == "EXECUTE") return Execute_Statement();
  if (word == "OPEN") {
    // The adapter lets Open_Statement read its parts from tokens through the same interface that
    // serves values passed by a caller.
    TToken_Pieces pieces(*this);
    return Open_Statement(pieces);
  }
  if (word == "FOCUS") return Focus_Statement();
  if (word == "FOCUS_APPLICATION") {
    host.Focus_Application();
    return true;
  }
  if (word == "PAUSE") {
    host.Lock_Pane_Updates();
    return true;
  }
  if (word == "RESUME") {
    host.Unlock_Pane_Updates();
    return true;
  }
  if (word == "OUTPUT") {
    Report(Unquote(Next_Token()), Macro_Report_Message);
    return true;
  }
  if (word == "IF") return If_Statement();
  // Reached by running, ELSE marks the end of a branch that was taken, so all up to the matching
  // ENDIF is skipped.
  if (word == "ELSE") return Skip_To_End_Of_Branch(false);
  if (word == "ENDIF") return true;
  if (word == "GOTO") return Goto_Statement();
  std::string next = Next_Token();
  if (next == "=") return Assignment(word);
  // The token has to go back before the word is evaluated, because GET_CA reads its argument from
  // there.
  if (!next.empty()) Push_Back(next);
  std::string value;
  if (Evaluate_Token(word, value)) {
    Report(value, Macro_Report_Value);
    return true;
  }
  return Illegal(word);
}

bool TInterpreter::Within_Limits(int64_t steps, std::chrono::steady_clock::time_point started) {
  std::string reached;
  // A limit of 0 or less is no limit. Run counts a statement before carrying it out, so with a
  // limit of 5 the sixth is refused. Time is checked between statements, so one long statement is
  // not interrupted.
  if (source_.Step_Limit > 0 && steps > source_.Step_Limit)
    reached = std::to_string(source_.Step_Limit) + (source_.Step_Limit == 1 ? " statement" : " statements");
  else if (source_.Time_Limit_Seconds > 0 &&
           std::chrono::steady_clock::now() - started >= std::chrono::seconds(source_.Time_Limit_Seconds))
    reached = std::to_string(source_.Time_Limit_Seconds) + (source_.Time_Limit_Seconds == 1 ? " second" : " seconds");
  if (reached.empty()) return true;
  source_.Limit_Reached = true;
  Report("Error: Macro stopped after " + reached, Macro_Report_Error);
  return false;
}

void TInterpreter::Run() {
  state.pushed.clear();
  state.line.clear();
  source_.Limit_Reached = false;
  const auto started = std::chrono::steady_clock::now();
  int64_t steps = 0;
  for (;;) {
    // Messages are handled on each pass, which gives an abort request made from the user interface
    // the chance to arrive while the macro runs.
    Macro_Host().Handle_Pending_Messages();
    if (!Within_Limits(steps, started)) break;
    // The file is closed only when no rest of line and no put-back token remains; otherwise its
    // last statements would be lost.
    if (!state.includes.empty() && Trim(state.line).empty() && state.pushed.empty() &&
        state.includes.back()->In.peek() == std::char_traits<char>::eof()) {
      state.includes.pop_back();
      continue;
    }
    if (state.includes.empty() && source_.At_End() && Trim(state.line).empty() &&
        state.pushed.empty())
      break;
    std::string token = Next_Token();
    if (token.empty()) {
      if (state.abort) {
        Report("Macro aborted by user request", Macro_Report_Aborted);
        break;
      }
      if (state.stopped) break;
      // An empty token without abort or stop means that the current input ran out, for instance in
      // trailing blank lines. The next pass closes the include file or ends the run.
      continue;
    }
    // A word directly followed by a colon is a label and is passed over without counting as a
    // step. In `Start :` the blank prevents this.
    if (!state.line.empty() && state.line[0] == ':') {
      state.line.erase(0, 1);
      continue;
    }
    if (!Within_Limits(++steps, started)) break;
    bool going_on = true;
    try {
      going_on = Statement(token);
    } catch (...) {
      // A work found damaged where the statement read it: the macro says so and goes on with
      // its next statement, as the program does with its other works.
      const std::string damage = app_core::Take_Engine_Damage();
      // Without recorded damage the exception is not this loop's to handle and goes on to the
      // caller. With it, `going_on` is still true, so the macro continues.
      if (damage.empty()) throw;
      Report(damage, Macro_Report_Error);
    }
    if (!going_on) break;
  }
}

}  // namespace macro_detail

using namespace macro_detail;

// Only the pointer is kept, so the host must outlive its registration. The previous one is
// returned so that a caller can put it back.
TMacro_Host* Set_Macro_Host(TMacro_Host* host) {
  TMacro_Host* before = registered_host;
  registered_host = host;
  return before;
}

TMacro_Host& Macro_Host() { return registered_host != nullptr ? *registered_host : base_host; }

namespace {

// One run: only when no other runs; on every exit no include file is open and the abort request
// is cleared.
template <typename Body>
void Guarded_Run(Body body) {
  // Thrown before the clean-up object exists, so a refused second run leaves the state of the
  // running macro alone.
  if (state.running) throw std::logic_error("A macro is already running");
  state.running = true;
  struct TEnd {
    ~TEnd() {
      state.includes.clear();
      state.pushed.clear();
      state.line.clear();
      state.abort = false;
      state.stopped = false;
      state.running = false;
    }
  } end;
  body();
}

}  // namespace

void Run_Macro_Text(TBSM_Interface& source) {
  Guarded_Run([&] { TInterpreter(source).Run(); });
}

void Run_Open_Values(TBSM_Interface& source, const app_core::TOpen_Values& values) {
  Guarded_Run([&] { TInterpreter(source).Run_Open(values); });
}

// Only sets the flag. Next_Token then yields no more tokens, and Run reports the abort and ends.
void Request_Macro_Abort() { state.abort = true; }
bool Macro_Running() { return state.running; }
bool Macro_Abort_Requested() { return state.abort; }

}  // namespace app_script
