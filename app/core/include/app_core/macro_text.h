#pragma once
// Macro texts run on behalf of the program's own operations: links in works, the automation
// object, the DDE macro topic and the macro dialog. The interpreter lives in the script layer,
// above the core; it registers its runner at start (Set_Macro_Text_Runner). A call with none
// registered raises EMacro_Text_Runner_Missing, so that no macro is silently dropped.
//
// One macro runs at a time: a call made while a macro runs waits for nothing and raises from the
// interpreter (std::logic_error); callers that can be reached during a run (the automation
// object) queue their calls.
#include <stdexcept>
#include <string>

namespace app_core {

// Where a macro text comes from. The user's own macros (the macro dialog, the start-up file)
// keep every statement; macros from outside the program (another program through automation or
// DDE, a macro stored in a reference work) run without INCLUDE and LAUNCH, which then report
// "Error: Illegal command: " with their word. A macro stored in a work (Work) runs as one from
// outside, and each statement refused leaves a line in the message log (Scripts).
enum class TMacro_Origin { Own, Outside, Work };

// The parts of an OPEN statement as values: a caller that has a work name, a topic or a book
// node from outside passes them here instead of pasting them into macro text, so that a quote or
// a comma in them cannot become a statement.
struct TOpen_Values {
  // The category path as written: names separated by backslashes ("BIBLES",
  // "GENERAL BOOKS").
  std::string Category;
  // The work's name or short name; "" for the category's first work that holds the kind.
  std::string Work;
  // A data-kind name as the macro language writes it ("DK_BIBLE", "DK_ENCYCLOPEDIA").
  std::string Kind;
  // The key's text; "" for none.
  std::string Key;
  // "", "NEW" or "EXISTING".
  std::string Modifier;
};

class TMacro_Text_Runner {
 public:
  virtual ~TMacro_Text_Runner() = default;
  // Runs the text as one macro command; answers the run's output: its last warning, error or
  // output value ("Macro aborted by user request" after an abort with nothing reported).
  virtual std::string Run_Text(const std::string& text, TMacro_Origin origin) = 0;
  // Carries out one OPEN statement of the values, with the reports and output of Run_Text.
  virtual std::string Run_Open(const TOpen_Values& values) = 0;
};

class EMacro_Text_Runner_Missing : public std::logic_error {
 public:
  EMacro_Text_Runner_Missing() : std::logic_error("No macro text runner is registered") {}
};

// Registers the runner (nullptr takes it back); answers the one before.
TMacro_Text_Runner* Set_Macro_Text_Runner(TMacro_Text_Runner* runner);

// Runs the text in a new command source of its own (its variables live for this call only) and
// answers the output.
std::string Execute_Macro_Text(const std::string& text, TMacro_Origin origin);
// Carries out the OPEN statement of the values; answers the output as Execute_Macro_Text does.
std::string Execute_Open_Values(const TOpen_Values& values);

}  // namespace app_core
