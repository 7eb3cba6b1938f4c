#include "app_display/editor_face.h"

#include "app_core/editor_settings.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_interface.h"
#include "app_display/exception_report.h"
#include "app_display/virtual_editor_interface.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

namespace display {

namespace {

// The margin of new editors, 2 pixels until the library face changes it.
int32_t g_default_margin = 2;
bool g_default_no_wrap = false;

// A display made by the face owns its object manager, made before the display (the first base)
// and freed after it.
struct TManager_Holder {
  TObject_Manager Manager;
};
class TFace_Display : private TManager_Holder, public TDisplay {
 public:
  TFace_Display() : TDisplay(&Manager) {}
};

}  // namespace

int32_t Default_Editor_Margin() { return g_default_margin; }

// Applies the display defaults to a display that was just made.
void Apply_Display_Defaults(TDisplay& display) {
  display.Set_Fill_EOL(app_core::Get_Default_Fill_EOL());
  display.Set_Force_Fill(app_core::Get_Default_Force_Fill());
  display.Set_Deferred_Font(app_core::Get_Default_Deferred_Font_Update());
  display.Set_Alignment(TAlignment(app_core::Get_Default_Display_Alignment()));
  if (g_default_no_wrap) display.Set_No_Wrap(true);
}

TAbstract_Editor* Create_Editor() { return new TEditor_Interface; }

TAbstract_Virtual_Editor* Create_Virtual_Editor() { return new TVirtual_Editor_Interface; }

TAbstract_Display* Create_Display() {
  auto* display = new TFace_Display;
  Apply_Display_Defaults(*display);
  return display;
}

void Delete_Object(TAbstract_Editor* editor) { delete editor; }
void Delete_Object(TAbstract_Display* display) { delete display; }
void Delete_Object(TAbstract_Virtual_Editor* editor) { delete editor; }

void Set_Exception_File_Name(const char* name) { Set_Exception_File_Name(std::string(name ? name : "")); }

void Set_Control_Keys(bool on) { app_core::Set_Control_Keys(on); }
void Set_Auto_Scroll_LPS(int32_t lines) {
  app_core::Set_Auto_Scroll_LPS(lines);
  // Off stops the running auto-scroll at once.
  if (lines == 0) TEditor::Stop_Auto_Scroll();
}
int32_t Get_Auto_Scroll_LPS() { return app_core::Get_Auto_Scroll_LPS(); }
int32_t Get_Default_Margin() { return g_default_margin; }
void Set_Default_Margin(int32_t margin) { g_default_margin = margin; }
void Set_Default_Caret_Width(int32_t width) { app_core::Set_Default_Caret_Width(width); }
int32_t Get_Default_Caret_Width() { return app_core::Get_Default_Caret_Width(); }
void Set_Default_Deferred_Font_Update(bool on) { app_core::Set_Default_Deferred_Font_Update(on); }
bool Get_Default_Deferred_Font_Update() { return app_core::Get_Default_Deferred_Font_Update(); }
void Set_Default_Fill_EOL(bool on) { app_core::Set_Default_Fill_EOL(on); }
bool Get_Default_Fill_EOL() { return app_core::Get_Default_Fill_EOL(); }
void Set_Default_Force_Fill(bool on) { app_core::Set_Default_Force_Fill(on); }
bool Get_Default_Force_Fill() { return app_core::Get_Default_Force_Fill(); }
void Set_Default_No_Wrap(bool on) { g_default_no_wrap = on; }
bool Get_Default_No_Wrap() { return g_default_no_wrap; }
void Set_Default_Display_Alignment(TAlignment alignment) { app_core::Set_Default_Display_Alignment(int32_t(alignment)); }
TAlignment Get_Default_Display_Alignment() { return TAlignment(app_core::Get_Default_Display_Alignment()); }
void Set_Default_Background_Brush(foundation::TXBrush* brush) {
  // The default keeps a brush of its own, made after the given one's description.
  platform::ui::BrushInfo info;
  if (!brush || !platform::ui::brush_info(brush->Handle(), info)) return;
  platform::ui::GdiHandle made = info.style == platform::ui::BS_HATCHED
                                     ? platform::ui::create_hatch_brush(info.hatch, info.colour)
                                     : platform::ui::create_solid_brush(info.colour);
  if (made) display::Set_Default_Background_Brush(made);
}
foundation::TXBrush* Get_Default_Background_Brush() { return Default_Background_Brush(); }
void Set_New_Selection_Clears(bool on) { app_core::Set_New_Selection_Clears(on); }
bool Get_New_Selection_Clears() { return app_core::Get_New_Selection_Clears(); }

}  // namespace display
