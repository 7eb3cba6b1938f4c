#pragma once
// The start-up trace, the object id counters and the application name holders.
//
// When the environment variable CCLOG names a file, the foundation appends one line to it at
// each step of its start and end, so a trace shows how far a start or a shut-down got. A line
// is: the application name and a blank (when set), "V" and the version (when set), " on ",
// the date, " at ", the time, ": " and the text. Tracing never fails and never reports: a
// missing variable, a file that cannot be opened and write errors leave the trace silent.
#include <cstdint>
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

// The program's trace name and version ("Kavrel", "4.0C"); empty at start.
FOUNDATION_API void Set_Application_Name(std::string_view name);
FOUNDATION_API void Set_Application_Version(std::string_view version);
FOUNDATION_API std::string Application_Name();
FOUNDATION_API std::string Application_Version();

// The start-up unit's writer. It reads CCLOG (at most 127 characters) on its first call and
// keeps the name until the start-up unit ends, even when it is empty.
FOUNDATION_API void Write_Trace_Line(std::string_view text);
// The same line under another trace name and version, for a library of the system that
// traces under its own name ("Kvx.DLL", "1.1").
FOUNDATION_API void Write_Trace_Line_As(std::string_view name, std::string_view version,
                                        std::string_view text);
// The error master's writer: reads CCLOG afresh on every call and writes the date and time
// as 23-character floating-point numbers (day number since 30 December 1899 and the
// fraction of the day).
FOUNDATION_API void Write_Master_Trace(std::string_view text);

// "05-Dec-2026" and "1:30 PM", from the operating-system interface.
FOUNDATION_API std::string Date_Text();
FOUNDATION_API std::string Time_Text();
// The same forms for given values.
FOUNDATION_API std::string Format_Date_Text(int year, int month, int day);
FOUNDATION_API std::string Format_Time_Text(int hour, int minute);
// The error master's number form: " 4.60030000000000E+0004".
FOUNDATION_API std::string Format_Master_Number(double value);

// Object ids for file records, wildcard levels, holders and editor objects; reset to 0 when
// the start-up unit starts. Answers the counter, then adds one.
FOUNDATION_API uint32_t Next_Object_Id();
// A separate process-wide serial counter from 0 for debug-visible objects of libraries
// (file heaps, file systems). Answers the counter, then adds one.
FOUNDATION_API uint32_t Next_Serial_Number();

// A tracer in the chain whose head the foundation keeps. The base tracer does nothing; a
// tracer pushed in front of it first calls the same operation of its next tracer, then writes
// its line ("Entering " + text, "Exiting " + text, or the text).
class FOUNDATION_API TTracer {
 public:
  explicit TTracer(TTracer* next = nullptr) : Next(next) {}
  virtual ~TTracer();
  virtual void Trace(std::string_view text);
  virtual void Enter(std::string_view text);
  virtual void Exit(std::string_view text);
  TTracer* Next;
};

// The start-up unit's tracer: forwards to the next tracer, then writes with Write_Trace_Line.
class FOUNDATION_API TStandard_Tracer : public TTracer {
 public:
  using TTracer::TTracer;
  void Trace(std::string_view text) override;
  void Enter(std::string_view text) override;
  void Exit(std::string_view text) override;
};

// The head of the tracer chain (the base tracer until the start-up unit starts).
FOUNDATION_API TTracer* Tracer_Head();

// Start and end of the start-up unit ("Standard"): pushes its tracer, resets the object ids,
// registers the run-time error interface; at the end unregisters it, pops its tracer and
// forgets the CCLOG name. Run in the foundation's unit order (units.h).
FOUNDATION_API void Standard_Unit_Initialize();
FOUNDATION_API void Standard_Unit_Finalization();

}  // namespace foundation
