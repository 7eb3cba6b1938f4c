// The library's exports: the face of the display and editor units (app_display/editor_face.h)
// with C linkage. Each keeps any error for the caller instead of letting it out.
#include "lmeddis/lmeddis.h"

#include <QApplication>
#include <exception>
#include <map>

#include "app_display/display.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "app_display/virtual_editor_interface.h"
#include "debug_errors.h"

namespace lmeddis {

namespace {

enum class TKind { Display, Editor, Virtual_Editor };

// The objects handed out and not yet freed: Delete_Object frees only these.
std::map<void*, TKind>& handed_out() {
  static std::map<void*, TKind> objects;
  return objects;
}

template <typename F>
auto guarded(const char* name, F&& body, decltype(body()) failed = {}) -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& error) {
    Keep_Error(name, error.what());
  } catch (...) {
    Keep_Error(name, "unknown error");
  }
  return failed;
}

template <typename F>
void guarded_void(const char* name, F&& body) {
  guarded(name, [&] {
    body();
    return 0;
  });
}

}  // namespace

}  // namespace lmeddis

using lmeddis::guarded;
using lmeddis::guarded_void;

extern "C" {

display::TAbstract_Display* Create_Display() {
  return guarded("Create_Display", [] {
    display::TAbstract_Display* made = display::Create_Display();
    lmeddis::handed_out()[made] = lmeddis::TKind::Display;
    return made;
  });
}

display::TAbstract_Editor* Create_Editor() {
  return guarded("Create_Editor", []() -> display::TAbstract_Editor* {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw lmeddis::EDebug("An editor needs a running application");
    display::TAbstract_Editor* made = display::Create_Editor();
    lmeddis::handed_out()[made] = lmeddis::TKind::Editor;
    return made;
  });
}

display::TAbstract_Virtual_Editor* Create_Virtual_Editor() {
  return guarded("Create_Virtual_Editor", []() -> display::TAbstract_Virtual_Editor* {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw lmeddis::EDebug("A virtual editor needs a running application");
    display::TAbstract_Virtual_Editor* made = display::Create_Virtual_Editor();
    lmeddis::handed_out()[made] = lmeddis::TKind::Virtual_Editor;
    return made;
  });
}

void Delete_Object(void* object) {
  guarded_void("Delete_Object", [object] {
    if (!object) return;
    auto& objects = lmeddis::handed_out();
    auto it = objects.find(object);
    if (it == objects.end()) throw lmeddis::EDebug("Invalid typecast");
    const lmeddis::TKind kind = it->second;
    objects.erase(it);
    switch (kind) {
      case lmeddis::TKind::Display:
        display::Delete_Object(static_cast<display::TAbstract_Display*>(object));
        break;
      case lmeddis::TKind::Editor:
        display::Delete_Object(static_cast<display::TAbstract_Editor*>(object));
        break;
      case lmeddis::TKind::Virtual_Editor:
        display::Delete_Object(static_cast<display::TAbstract_Virtual_Editor*>(object));
        break;
    }
  });
}

void Set_Exception_File_Name(const char* name) {
  guarded_void("Set_Exception_File_Name", [name] { display::Set_Exception_File_Name(name); });
}

void Set_Control_Keys(bool on) { guarded_void("Set_Control_Keys", [on] { display::Set_Control_Keys(on); }); }
void Set_Auto_Scroll_LPS(int32_t lines) {
  guarded_void("Set_Auto_Scroll_LPS", [lines] { display::Set_Auto_Scroll_LPS(lines); });
}
int32_t Get_Auto_Scroll_LPS() { return display::Get_Auto_Scroll_LPS(); }
void Set_Default_Margin(int32_t margin) { display::Set_Default_Margin(margin); }
int32_t Get_Default_Margin() { return display::Get_Default_Margin(); }
void Set_Default_Caret_Width(int32_t width) { display::Set_Default_Caret_Width(width); }
int32_t Get_Default_Caret_Width() { return display::Get_Default_Caret_Width(); }
void Set_Default_Display_Alignment(int32_t alignment) {
  display::Set_Default_Display_Alignment(display::TAlignment(alignment));
}
int32_t Get_Default_Display_Alignment() { return int32_t(display::Get_Default_Display_Alignment()); }
void Set_Default_Deferred_Font_Update(bool on) { display::Set_Default_Deferred_Font_Update(on); }
bool Get_Default_Deferred_Font_Update() { return display::Get_Default_Deferred_Font_Update(); }
void Set_Default_Fill_EOL(bool on) { display::Set_Default_Fill_EOL(on); }
bool Get_Default_Fill_EOL() { return display::Get_Default_Fill_EOL(); }
void Set_Default_Force_Fill(bool on) { display::Set_Default_Force_Fill(on); }
bool Get_Default_Force_Fill() { return display::Get_Default_Force_Fill(); }

void Set_Default_Background_Brush(platform::ui::GdiHandle brush) {
  guarded_void("Set_Default_Background_Brush", [brush] {
    if (!brush) throw lmeddis::EDebug("Setting background to nil");
    // The default keeps a brush of its own, made after the given one's description.
    platform::ui::BrushInfo info;
    if (!platform::ui::brush_info(brush, info)) throw lmeddis::EDebug("Not a brush");
    platform::ui::GdiHandle made = info.style == platform::ui::BS_HATCHED
                                       ? platform::ui::create_hatch_brush(info.hatch, info.colour)
                                       : platform::ui::create_solid_brush(info.colour);
    if (!made) throw lmeddis::EDebug("The background brush could not be made");
    display::Set_Default_Background_Brush(made);
  });
}

foundation::TXBrush* Get_Default_Background_Brush() {
  return guarded("Get_Default_Background_Brush", [] { return display::Get_Default_Background_Brush(); });
}

}  // extern "C"
