#pragma once
// Where a macro's lines come from and where its reports go: the source objects of the macro
// language. Each keeps its own variables (a symbol table of names and the list of values), so a
// source that lives on keeps them between runs until Clear.
#include <cstdint>
#include <string>
#include <vector>

#include "app_display/symbol_table.h"

namespace app_script {

// Report kinds.
enum : int32_t {
  Macro_Report_Aborted = 0,  // "Macro aborted by user request"
  Macro_Report_Echo = 1,     // every line the tokenizer reads
  Macro_Report_Message = 2,  // OUTPUT: a message for the user
  Macro_Report_Warning = 3,
  Macro_Report_Error = 4,
  Macro_Report_Exception = 5,
  Macro_Report_Lookup = 6,  // a failed lookup or switch
  Macro_Report_Value = 7,   // an output value
};

class TBSM_Interface {
 public:
  TBSM_Interface();
  virtual ~TBSM_Interface() = default;
  TBSM_Interface(const TBSM_Interface&) = delete;
  TBSM_Interface& operator=(const TBSM_Interface&) = delete;

  virtual void Rewind() {}
  // Forgets every variable.
  virtual void Clear();
  virtual bool At_End() = 0;
  virtual std::string Next_Line() = 0;
  virtual void Report(const std::string& text, int32_t kind) = 0;

  // The value of variable index i; "" beyond the end.
  std::string Value(int32_t index) const;
  void Set_Value(int32_t index, const std::string& value);

  int32_t Next_Variable = 0;
  display::TSymbol_Table Symbols;
  std::vector<std::string> Values;
  // INCLUDE and LAUNCH are statements of the user's own macros only (the macro dialog, the
  // start-up file); macros from other programs and from reference works run without them.
  bool Allow_Include_And_Launch = false;
  // A statement refused for want of that permission also leaves a line in the message log.
  bool Log_Refusals = false;
  // Bounds of one run, 0 for none: the statements it may carry out and the seconds it may take.
  // A run that reaches one reports "Error: Macro stopped after ..." (kind 4), ends, and sets
  // Limit_Reached, so that a macro from another program can never hold the program for good.
  int32_t Step_Limit = 0;
  int32_t Time_Limit_Seconds = 0;
  bool Limit_Reached = false;
};

// Shared report rule of the two program sources: with the abort request set, the report becomes
// "Macro aborted by user request" of kind 0; kind 0 is kept when nothing was yet, kind 2 is shown
// to the user, kinds 3, 4, 5 and 7 are kept (the last wins), kinds 1 and 6 are dropped.
class TMacro_Output_Source : public TBSM_Interface {
 public:
  void Report(const std::string& text, int32_t kind) override;
  std::string Output;
};

// A list of lines (a macro stored in a reference work, a macro file).
class TMacro_Interface : public TMacro_Output_Source {
 public:
  void Rewind() override { Line_Index = 0; }
  bool At_End() override { return Line_Index < 0 || static_cast<size_t>(Line_Index) >= Lines.size(); }
  std::string Next_Line() override;

  int32_t Line_Index = 0;
  std::vector<std::string> Lines;
};

// One command text, read as one line.
class TMacro_Command_Interface : public TMacro_Output_Source {
 public:
  void Rewind() override { Pending = Command; }
  bool At_End() override { return Pending.empty(); }
  std::string Next_Line() override;
  // Puts a new command text in (the first Next_Line keeps it as Command).
  void Set_Text(const std::string& text) {
    Command.clear();
    Pending = text;
  }

  std::string Command;
  std::string Pending;
};

}  // namespace app_script
