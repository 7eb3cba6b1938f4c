#pragma once
// The macro interpreter's inner parts, shared by the files that carry out its statements: the
// program-wide state of the one running macro and the interpreter over a source.
#include <chrono>
#include <cstdint>
#include <exception>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "app_core/macro_text.h"
#include "app_script/macro_language.h"

namespace app_script {

class TScript_Control;
struct TDispatch_Script_Record;

namespace macro_detail {

// The interpreter's program-wide state: one macro runs at a time.
// An included file, read whole when it was opened (it is small: see MAXIMUM_INCLUDE_SIZE).
struct TInclude {
  std::string Name;
  std::istringstream In;
};
struct TState {
  std::string line;                    // the unread rest of the line being tokenized
  std::vector<std::string> pushed;     // tokens put back; the last is read first
  std::vector<std::unique_ptr<TInclude>> includes;
  bool abort = false;
  bool stopped = false;  // an error ended the macro while a line was read
  bool running = false;
};
extern TState state;

extern const std::string WORD_CHARACTERS;

std::string Upper(std::string text);

std::string Trim(const std::string& text);

bool Is_Integer(const std::string& text, int32_t* value = nullptr);

// The data kind 1 .. 37 whose name, upper-cased, is the text ("DK_BIBLE"); 0 for none.
uint8_t Data_Kind_Of_Name(const std::string& text);

// Where the parts of an OPEN statement come from: the macro text's tokens, or values that a
// caller passed (never read as tokens).
class TOpen_Pieces {
 public:
  virtual ~TOpen_Pieces() = default;
  // The next token as it stands ("," between parts); "" at the end.
  virtual std::string Token() = 0;
  // The next part, unquoted.
  virtual std::string Piece() = 0;
  virtual void Put_Back(const std::string& token) = 0;
};

class TInterpreter;

// The parts of an OPEN statement read from the macro text.
class TToken_Pieces final : public TOpen_Pieces {
 public:
  explicit TToken_Pieces(TInterpreter& interpreter) : interpreter_(interpreter) {}
  std::string Token() override;
  std::string Piece() override;
  void Put_Back(const std::string& token) override;

 private:
  TInterpreter& interpreter_;
};

class TInterpreter {
 public:
  explicit TInterpreter(TBSM_Interface& source) : source_(source) {}

  void Run();
  // One OPEN statement of the values.
  void Run_Open(const app_core::TOpen_Values& values);

 private:
  friend class TToken_Pieces;
  // False (reported, Limit_Reached set) once the run has taken more steps or time than the
  // source allows.
  bool Within_Limits(int64_t steps, std::chrono::steady_clock::time_point started);
  bool Read_Line(std::string& line);
  std::string Next_Token();
  void Push_Back(const std::string& token) { state.pushed.push_back(token); }
  std::string Unquote(const std::string& token);
  bool Evaluate_Token(const std::string& token, std::string& value);
  bool Evaluate(std::string& value);
  bool Statement(const std::string& word);
  bool Open_Include();
  bool Skip_To_End_Of_Branch(bool else_ends);
  bool If_Statement();
  bool Goto_Statement();
  bool Execute_Statement();
  bool Assignment(const std::string& target);
  // OPEN, its concordance form and FOCUS (macro_open.cpp); false when the macro ends.
  bool Open_Statement(TOpen_Pieces& pieces);
  bool Open_Concordance(TOpen_Pieces& pieces);
  bool Focus_Statement();
  // The key of a key text for OPEN and FOCUS: -1 for none; "Invalid key: " reported when the
  // text names no key. False when the lookup raised (reported).
  bool Open_Key(const std::string& text, int32_t work, uint8_t kind, int32_t& key);
  // EXECUTE's parts (macro_execute.cpp).
  bool Execute_Macro_Statement();
  bool Dispatch_Argument(TDispatch_Script_Record& record, TScript_Control* pane);
  bool Run_Named_Command(const std::string& command, bool main);
  void Report_Exception(const std::exception& error) {
    Report(std::string("Error: Application error - ") + error.what(), Macro_Report_Exception);
  }
  bool Variable_Index(const std::string& name, int32_t& index);
  void Report(const std::string& text, int32_t kind) {
    if (!state.stopped) source_.Report(text, kind);
  }
  bool Illegal(const std::string& word) {
    Report("Error: Illegal command: " + word, Macro_Report_Error);
    return false;
  }
  // A statement that a macro from outside the program may not run (it would start a program or
  // read a file of the user's choice): refused as illegal, with a line in the scripts log when the
  // source asks for one.
  bool Refuse_Outside(const std::string& word);

  TBSM_Interface& source_;
};

}  // namespace macro_detail
}  // namespace app_script
