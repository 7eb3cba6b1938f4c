#include "app_display/vldr_editor_hooks.h"

#include <string>

#include "app_core/application_errors.h"
#include "app_core/paragraph_styles.h"
#include "app_core/paragraph_types.h"
#include "app_core/program_globals.h"
#include "app_core/render_styles.h"
#include "app_display/iterator.h"
#include "app_display/render_interface.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"

namespace display {

bool Trace_Switch = false;

namespace {

constexpr const char* NORMAL = "Normal";

// The "Normal" paragraph type's text style of the work of default styles, applied with its own
// "Normal" merged in.
void apply_normal(TRender_Interface* ri) {
  if (!ri) return;
  app_core::Apply_Text_Style(*ri, app_core::Paragraph_Type_Text_Style(-1, NORMAL, true), true);
}

}  // namespace

TVLDR_Customizer::TVLDR_Customizer() : serial_number_(foundation::utility::Next_Serial_Number()) {}

void TVLDR_Customizer::Get_Paragraph_Key(int32_t key[2]) {
  key[0] = 0;
  key[1] = 0;
  TGeneric_Iterator* source = Control ? Control->Hook_Data_Source() : nullptr;
  if (source) key[1] = int32_t(source->Get_Key());
}

void TVLDR_Customizer::Render_Paragraph_Start(TRender_Interface* ri) { apply_normal(ri); }

// Enter begins a paragraph of the "Normal" type of the work of default styles at the caret.
void TVLDR_Customizer::Render_Paragraph_Style(TRender_Interface* ri) {
  if (ri) app_core::Apply_Paragraph_Style(app_core::Global_Reference_Work_Id(), *ri, NORMAL);
}

bool TVLDR_Logger::Tracing() { return Trace_Switch; }

void TVLDR_Logger::End_Trace() { foundation::Log_Outdent(); }

void TVLDR_Logger::Report_Error(const char* text) { Report(0, text); }

void TVLDR_Logger::Report(int32_t, const char* text) { app_core::Report_Application_Error(text ? text : ""); }

void TVLDR_Logger::Key_Out_Of_Range(uint32_t key, uint32_t first, uint32_t last) {
  TGeneric_Iterator* source = Control ? Control->Hook_Data_Source() : nullptr;
  if (source && source->Get_Data_Kind() == foundation::DK_Bible) return;
  Report(0, foundation::Substitute_3(foundation::Msg_Key_Outside_Of_Edit_Source_505(), std::to_string(key),
                                     std::to_string(first), std::to_string(last))
                .c_str());
}

void TVLDR_Logger::Log(const char* text, int32_t level) {
  const foundation::TLog_Category category =
      level == 0 ? foundation::LOG_Render : level == 1 ? foundation::LOG_Traces : foundation::LOG_Other;
  foundation::Log_Message(text ? text : "", category);
}

void TVLDR_Logger::Log_Window_Message(uintptr_t control, uint32_t message, uintptr_t word, intptr_t parameter,
                                      intptr_t result) {
  foundation::Log_Window_Message(foundation::TWindow_Message_Record{control, message, word, parameter, result});
}

}  // namespace display
