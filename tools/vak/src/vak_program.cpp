// vak's start-up, command loop, switches, output, command files and the commands OPEN,
// VERSION, EXIT and HELP.
#include "vak_program.h"

#include "command_text.h"
#include "foundation/options.h"
#include "foundation/text_filter.h"
#include "foundation/trace.h"
#include "help_browser.h"
#include "platform/process.h"
#include "vakcommon/rtl_numbers.h"

namespace vak {
namespace {

// Runs commands against the store: Run opens the default store, executes its parameters as one
// command if there are some, then loops over the lines of an open command file or, without one, of
// the console. run_line and run_command_text strip switches before dispatch picks a command by its
// first word. Results go through output, which obeys redirection and paging; message and report
// write to the console, and report also closes the command file. Redirection lasts for one
// command, so end_command_output runs before the next line is read. A thrown Program_End becomes
// the exit code.
constexpr uint32_t kEditCommandLine = 288;  // upper case outside quotes
constexpr uint32_t kEditLine = 445;         // controls dropped, blanks squeezed and trimmed, upper case outside quotes
constexpr uint32_t kEditAll = 0xFFFFFFFFu;  // upper case, every blank dropped
constexpr int kExitFailure = 1;             // the store could not be opened

struct Summary_Row {
  const char* left;
  const char* right;
};
constexpr Summary_Row kSummary[] = {
    {"CREATE ALARM p x", "Creates an alarm for a path"},
    {"CREATE KEY p", "Creates a key"},
    {"CREATE USER x", "Creates a user"},
    {"CREATE GROUP x", "Creates a group"},
    {"CREATE VALUE p x", "Creates a value"},
    {"DELETE p", "Delete specified path or value"},
    {"EXIT", "Exit VAK"},
    {"EXPORT p f", "Export specified path to specified file"},
    {"HELP", "Detailed help for VAK"},
    {"IMPORT f", "Import from specified file"},
    {"OPEN n", "Access another VAK database"},
    {"RENAME o n", "Rename the old path or value to the new name"},
    {"SET p v", "Set specified path to specified value"},
    {"SHOW p", "Display the specified path (wildcards allowed)"},
    {"VERSION", "Display program and VAK version."},
};

// The system's name and version as the banner shows them ("Linux V6.1").
std::string system_version_text() { return platform::os_name() + " V" + platform::os_version(); }

}  // namespace

Vak_Program::~Vak_Program() {
  output_file_.Close();
  command_file_.Close();
  // The store object lives for the whole run.
  if (vak_) Free_VAK_Interface(vak_);
}

int Vak_Program::Run(const std::vector<std::string>& parameters) {
  try {
    vaktools::Register_Store_Error_Texts();
    vak_ = Create_VAK_Interface();
    if (!vak_) {
      message("VAK initialization error");
      return kExitFailure;
    }
    store_ = vaktools::Store_Client(vak_);
    store_.Open_Default_Store();
    VAK_Status status = store_.Open_Status();
    if (!vaktools::Succeeded(status)) {
      message(vaktools::Status_Text(status));
      return kExitFailure;
    }
    started_with_parameters_ = !parameters.empty();
    if (started_with_parameters_) {
      std::string text;
      for (const std::string& p : parameters) text += (text.empty() ? "" : " ") + p;
      // This bypasses run_line, so /EXIT is not looked for in the parameters. Joining them first
      // lets a command be spread over several: show and a become SHOW A.
      run_command_text(foundation::Edit_Text(text, kEditCommandLine));
    } else {
      message("VAK V1.0D  " + system_version_text() + "  " + foundation::Date_Text() + " at " +
              foundation::Time_Text());
      message("");
    }
    for (;;) {
      // Comes first in each pass because a command can return with its output file still open. For
      // an @file command with /OUTPUT, the redirection therefore ends before the file's first line
      // runs.
      end_command_output();
      if (command_file_.Is_Open()) {
        std::string line;
        if (command_file_.Read_Line(line)) {
          run_line(line);
          continue;
        }
        close_command_file();
      }
      if (started_with_parameters_) return 0;
      console_.Write("VAK> ");
      std::string line;
      if (!console_.Read_Line(line)) {
        console_.Write("\r\n");
        return 0;  // the console's input has ended
      }
      run_line(line);
    }
  } catch (const Program_End& end) {
    end_command_output();
    return end.code;
  }
}

void Vak_Program::run_line(std::string_view raw) {
  std::string line = foundation::Edit_Text(raw, kEditLine);
  if (line.empty()) return;
  std::string value;
  // With a number, /EXIT ends the program even from inside a command file: a value of 3 gives exit
  // code 3. Without a value it acts as the EXIT command does.
  if (foundation::Get_Option("E|XIT", "", line, value) != foundation::OPTION_NOT_GIVEN) {
    if (value.empty()) return command_exit();
    int32_t code = 0;
    if (vaktools::Rtl_Integer(value, code)) throw Program_End{code};
    report("Invalid parameter on /EXIT: " + value);
    return;
  }
  run_command_text(line);
}

void Vak_Program::run_command_text(std::string text) {
  std::string value;
  if (foundation::Get_Option("O|UTPUT", "NOO|OUTPUT", text, value) == foundation::OPTION_GIVEN &&
      !value.empty() && foundation::Edit_Text(value, kEditAll) != "CON") {
    if (!output_file_.Create(value)) {
      report(vaktools::Io_Error_Text(output_file_.Error()) + ", while creating " + value);
      return;
    }
    output_name_ = value;
    redirected_ = true;
  }
  if (foundation::Get_Option("?", "", text, value) != foundation::OPTION_NOT_GIVEN)
    return write_summary();
  if (foundation::Get_Option("H|ELP", "", text, value) != foundation::OPTION_NOT_GIVEN)
    return command_help(value);

  paging_ = false;
  std::string options = foundation::Edit_Text(platform::env_var("VAK_OPTIONS"), 32);
  // The environment's switches are applied first so that the command's own can override them:
  // /PAGE in VAK_OPTIONS and /NOPAGE in the text leave paging off.
  if (!apply_page_switch(options) || !apply_page_switch(text)) return;
  if (paging_ && redirected_) return message("Incompatible switches: /PAGE and /OUTPUT");

  std::string word;
  foundation::Split_First_Word(" ", text, word);
  word = Strip_Quotes(word);
  if (!word.empty() && word[0] == '@') return start_command_file(word.substr(1));
  dispatch(word, text);
}

// False means that the size was rejected and that report has closed the command file. A /PAGE
// without a value keeps the current page_size_, which outlives the command.
bool Vak_Program::apply_page_switch(std::string& text) {
  std::string value;
  int32_t given = foundation::Get_Option("P|AGE", "NOP|AGE", text, value);
  if (given == foundation::OPTION_NOT_GIVEN) return true;
  paging_ = given == foundation::OPTION_GIVEN;
  if (value.empty()) return true;
  int32_t size = 0;
  bool number = vaktools::Rtl_Integer(value, size);
  if (number) page_size_ = size;  // a bad size stays, as given
  if (!number || size < 2) {
    report("Invalid page size:" + value);
    return false;
  }
  return true;
}

// The first match wins, so a word that fits both EXIT and EXPORT means EXIT. CREATE, SHOW and SET
// must stay ahead of the switch check, which would reject their switches.
void Vak_Program::dispatch(const std::string& word, const std::string& arguments) {
  if (Command_Matches("CREATE", word, 1)) return command_create(arguments);
  if (Command_Matches("SHOW", word, 2)) return command_show(arguments);
  if (Command_Matches("SET", word, 2)) return command_set(arguments);
  // The other commands take no switches.
  if (Find_Switch(arguments)) return report("Unknown switch: " + arguments);
  // The word was cut at a blank, so a switch written directly after it, as in EXIT/X, is still
  // part of it.
  if (Find_Switch(word)) return report("Unknown switch: " + word);
  if (Command_Matches("DELETE", word, 1)) return command_delete(arguments);
  if (Command_Matches("EXIT", word, 2)) return command_exit();
  if (Command_Matches("EXPORT", word, 2)) return command_export(arguments);
  if (Command_Matches("HELP", word, 1)) return command_help(arguments);
  if (Command_Matches("IMPORT", word, 1)) return command_import(arguments);
  if (Command_Matches("OPEN", word, 1)) return command_open(arguments);
  if (Command_Matches("RENAME", word, 1)) return command_rename(arguments);
  if (Command_Matches("VERSION", word, 1)) return command_version();
  report("Unknown command: " + word);
}

void Vak_Program::start_command_file(std::string name) {
  // report also closes the file being read, so a nested @ stops the outer command file.
  if (command_file_.Is_Open()) return report("Nested indirect command files are not allowed");
  if (!vaktools::Has_Extension(name)) name += ".icf";
  if (!command_file_.Open(name))
    report(vaktools::Io_Error_Text(command_file_.Error()) + " while opening " + name);
}

void Vak_Program::close_command_file() { command_file_.Close(); }

void Vak_Program::end_command_output() {
  if (redirected_) output_file_.Close();
  redirected_ = false;
}

void Vak_Program::output(std::string_view line) {
  if (redirected_) {
    // After a failed write the command's later lines go to the console, since redirected_ is then
    // off; the line that failed is not written again.
    if (!output_file_.Write_Line(line)) {
      report(vaktools::Io_Error_Text(output_file_.Error()) + ", while creating " + output_name_);
      end_command_output();
    }
  } else {
    console_.Write_Line(line);
  }
  // Lines count only while paging is on; with a size of 24 the pause follows the 24th line. The
  // answer is ignored, and six blanks overwrite the six characters of *MORE*.
  if (paging_ && ++lines_since_more_ >= page_size_) {
    console_.Write("*MORE*");
    std::string ignored;
    console_.Read_Line(ignored);
    console_.Write("\r      \r");
    lines_since_more_ = 0;
  }
}

void Vak_Program::message(std::string_view line) { console_.Write_Line(line); }

void Vak_Program::report(std::string_view line) {
  message(line);
  close_command_file();
}

void Vak_Program::numeric_error() { message("%Numeric error"); }

void Vak_Program::write_summary() {
  output("Command format:");
  output("");
  output("VAK filespec {switches}");
  output("");
  for (const Summary_Row& row : kSummary) {
    std::string left = row.left;
    left.resize(20, ' ');
    output(left + row.right);
  }
}

// Inside a command file this ends only the file; Run then prompts again or, if started with
// parameters, finishes.
void Vak_Program::command_exit() {
  if (command_file_.Is_Open()) return close_command_file();
  throw Program_End{0};
}

// Failures are written with message, so a command file goes on. If the named file cannot be
// opened, the default store is opened again; if it opens but Open_Status is bad, the program ends
// with kExitFailure.
void Vak_Program::command_open(const std::string& arguments) {
  const std::string name = Strip_Quotes(Trimmed(arguments));
  if (name.empty()) return message("Missing parameter");
  VAK_Status status = store_.Open_Store_File(name);
  if (!vaktools::Succeeded(status)) {
    message(vaktools::Status_Text(status));
    store_.Open_Default_Store();
    return;
  }
  status = store_.Open_Status();
  if (!vaktools::Succeeded(status)) {
    message(vaktools::Status_Text(status));
    throw Program_End{kExitFailure};
  }
}

void Vak_Program::command_version() {
  output("VAK (EXE) V1.0D");
  output("VAK utility (DLL) V" + foundation::Number_Text(store_.Store_Version() / 10.0));
}

// The browser is given console_ itself, so /OUTPUT does not redirect help. When its Run returns
// false the whole program ends, even from a command file.
void Vak_Program::command_help(const std::string& topic) {
  Help_Browser browser(console_);
  if (!browser.Run("VAK", topic)) throw Program_End{kExitFailure};
}

}  // namespace vak
