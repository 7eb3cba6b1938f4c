#pragma once
// Starting another program or opening a document or web address, as works' launch links and the
// macro language's LAUNCH ask. Every launch of the program goes through Launch_Program, which
// asks first when the command looks dangerous.
#include <string>

namespace app_core {

// Whether the command line, in lower case, holds "format", "fdisk", "deltree", "move" or "copy"
// anywhere (a plain substring test: "copy" inside a longer file name counts too).
bool Is_Dangerous_Command(const std::string& command_line);

// What actually starts a file. The file is a web address, a document or a program; the
// parameters are one text, split into arguments as a command line is (quotes group blanks) but
// never handed to a shell; the folder is the working folder of a started program.
class TProgram_Starter {
 public:
  virtual ~TProgram_Starter() = default;
  virtual void Open(const std::string& file, const std::string& parameters, const std::string& folder) = 0;
};

// Registers a starter (nullptr: the desktop's, below); answers the one registered before.
TProgram_Starter* Set_Program_Starter(TProgram_Starter* starter);
// The desktop's starter: an address with a scheme ("http:", "mailto:") and a document go to the
// desktop's opener for their type; a program (a file that can be run, by path or found on the
// search path) is started directly with the parameters, in the folder. Failures are not
// reported.
TProgram_Starter& Desktop_Program_Starter();
// The registered starter, else the desktop's.
TProgram_Starter& Program_Starter();

// The dangerous-command check: when Is_Dangerous_Command, a Yes/No box captioned "WARNING"
// (message 533) asks message 1191 with the command line (help context 22000); anything but Yes
// stops. Then a command line with a comma is split at its first comma into the file and the
// parameters (the text after it, at most 200 characters; a second comma stays in them), and the
// starter opens the file in the program's folder. False when the user refused.
bool Launch_Program(const std::string& command_line);

// A program launch that a work's text asks for: an address with a scheme other than http(s)
// ("file:", "mailto:", ...) is refused at once, logged and unasked. Anything else always asks
// first, a Yes/No box captioned "WARNING" (message 533) with message 1191 and the whole command
// line (help context 22000) whose default button is No, so that closing the box or Esc starts
// nothing. Then the line is split at its first comma into the file and the parameters (kept
// whole, however long) and the starter opens the file in the program's folder. False when the user did not answer Yes.
bool Launch_Embedded_Program(const std::string& command_line);

}  // namespace app_core
