#pragma once
// The program's own hooks of its editor control: the customizer (the key and the "Normal" style
// of paragraphs the user begins by typing) and the logger (the editors' traces and reports to the
// program's message log and error report). Each serves one control, which it does not own.
#include <cstdint>

#include "app_display/editor_hosts.h"

namespace display {

class TGeneric_Iterator;

// What the hooks ask of their control.
class TVLDR_Hook_Control {
 public:
  virtual ~TVLDR_Hook_Control() = default;
  // The control's data source; nullptr when it has none.
  virtual TGeneric_Iterator* Hook_Data_Source() = 0;
};

// The program-wide trace switch the editors' logger answers as its tracing state.
extern bool Trace_Switch;

class TVLDR_Customizer : public TEditor_Customizer {
 public:
  TVLDR_Customizer();
  // {0, the data source's current key}; {0, 0} without a control or a source.
  void Get_Paragraph_Key(int32_t key[2]) override;
  // The text style of the "Normal" paragraph type of the work of default styles.
  void Render_Paragraph_Start(TRender_Interface* ri) override;
  // A paragraph of the "Normal" paragraph type of that work begun (Enter).
  void Render_Paragraph_Style(TRender_Interface* ri) override;

  int32_t Serial_Number() const { return serial_number_; }
  TVLDR_Hook_Control* Control = nullptr;

 private:
  int32_t serial_number_;
};

class TVLDR_Logger : public TWindows_Logger {
 public:
  // Trace_Switch.
  bool Tracing() override;
  // The message log's level is closed.
  void End_Trace() override;
  // The text as an application error (the kind is not used).
  void Report(int32_t kind, const char* text) override;
  // The text as an application error.
  void Report_Error(const char* text) override;
  // Nothing for a Bible source (its gaps are normal); otherwise message 505 with the key, the
  // first and the last key, as a report.
  void Key_Out_Of_Range(uint32_t key, uint32_t first, uint32_t last) override;
  // The text in the message log: level 0 as rendering, 1 as a trace, any other as other.
  void Log(const char* text, int32_t level) override;
  // A window message of the control, in the message log.
  void Log_Window_Message(uintptr_t control, uint32_t message, uintptr_t word, intptr_t parameter,
                          intptr_t result) override;

  TVLDR_Hook_Control* Control = nullptr;
};

}  // namespace display
