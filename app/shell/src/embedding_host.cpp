/*
 * Carries out requests on panes by passing them to the pane opener, the dispatcher or the text
 * editor inside a pane. The caret and scrolling methods share text_of, which turns a pane into its
 * virtual editor or null, so they quietly do nothing for a null pane or one without an editor.
 */
#include "app_shell/embedding_host.h"

#include <QWidget>
#include <climits>

#include "app_core/category_pane.h"
#include "app_core/program_status.h"
#include "app_display/editor.h"
#include "app_display/object_types.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_shell/confirm_exit.h"
#include "engine_api/tag.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {

// The selection that marks the tag reached.
constexpr int32_t TAG_SELECTION = 2;

display::TAbstract_Virtual_Editor* text_of(app_script::TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  return editor ? &editor->Virtual_Editor() : nullptr;
}

void log_line(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Windows);
  foundation::Log_Outdent();
}

}  // namespace

app_script::TVLDR_Control* TShell_Embedding_Host::Open_Category_Pane(QWidget* parent, int32_t work, uint8_t kind,
                                                                     int32_t key, bool new_window) {
  // The result is null both when no pane was opened and when the pane is of another type, so
  // callers must test it.
  return dynamic_cast<app_script::TVLDR_Control*>(app_core::Open_Category_Pane(parent, work, kind, key, new_window));
}

void TShell_Embedding_Host::Dispatch(QWidget* parent, int32_t work, uint8_t kind, const std::string& text,
                                     int32_t key) {
  // Without a dispatcher the request is dropped silently.
  if (!app_script::Dispatcher_Exists()) return;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(parent, work, kind, dispatch, -1, app_script::TVLDR_Control::DISPATCH_MOVE, {}, text, 0,
                            uint32_t(key));
  app_script::Dispatcher().Dispatch(parent, dispatch);
}

bool TShell_Embedding_Host::Is_In_Popup_Panel(QWidget* editor) {
  // The walk starts at the editor itself and the nearest enclosing control decides; controls
  // further out are not asked.
  for (QWidget* w = editor; w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(w)) return pane->Popup_Ancestor() != nullptr;
  return false;
}

void TShell_Embedding_Host::Go_To_Key(app_script::TVLDR_Control* pane, int32_t key, int32_t offset) {
  display::TAbstract_Virtual_Editor* text = text_of(pane);
  // A negative key is turned away before the casts below, where -1 would become 4294967295.
  if (!text || key < 0) return;
  text->Set_Key(uint32_t(key));
  const int32_t tag = text->Find_Key_Tag(uint32_t(key));
  // The offset counts from the key's tag, so a tag at 1000 with offset 5 puts the caret at 1005.
  // With no tag, or an offset of zero or less, the caret stays where Set_Key left it.
  if (tag >= 0 && offset > 0) text->Set_Caret_Position(tag + offset);
}

void TShell_Embedding_Host::Activate_Link_Target(app_script::TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* text = text_of(pane);
  if (!text) return;
  const int32_t caret = text->Get_Caret_Position();
  const int32_t found = text->Next_Like_Tag(TAG_TARGET, caret);
  // With no target tag found from the caret on, caret and selection stay as they were.
  if (found < 0) return;
  text->Set_Caret_Position(found);
  int32_t end = text->Next_Tag_Position(found);
  // The bits above the low 16 of a position are its paragraph number. This keeps the selection
  // inside one paragraph: found 0x30005 with the next tag at 0x40002 compares 3 with 4, so the end
  // becomes that of paragraph 3.
  if (end <= found || (end >> 16) != (found >> 16)) end = text->Paragraph_End_Position(found >> 16);
  // If the end still does not lie past the start, the range is empty rather than reversed.
  text->Set_Selection_Range(TAG_SELECTION, found, end > found ? end : found);
  if (!text->Caret_Fully_Visible()) text->Scroll_Caret_Into_Window();
}

void TShell_Embedding_Host::Caret_To_First_Page(app_script::TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* text = text_of(pane);
  if (!text) return;
  int32_t position = 0;
  display::TObject_Data data = 0;
  // The search starts from position 0 and overwrites it with the place of the page object, which
  // is why the caret moves only on success.
  if (text->Find_Object(display::OT_Page, position, data, INT32_MIN, INT32_MAX)) text->Set_Caret_Position(position);
}

void TShell_Embedding_Host::Page_Down(app_script::TVLDR_Control* pane) {
  if (display::TAbstract_Virtual_Editor* text = text_of(pane)) text->Execute_Command(display::COMMAND_Caret_Page_Down);
}

void TShell_Embedding_Host::Bring_Callback_Window_Forward() {
  const int64_t handle = app_core::Program_Status_Values().Callback_Handle;
  if (!Bring_Window_Forward(handle)) log_line("The calling program's window " + std::to_string(handle) + " was not found");
}

}  // namespace app_shell
