/*
 * Passes status texts and the rebuild notice on to one registered window, held as a plain pointer
 * that this code never deletes. With none registered, the calls do nothing.
 */
#include "app_core/status_window.h"

#include "foundation/message_table.h"

namespace app_core {

namespace {
TStatus_Window_Face* registered_window = nullptr;
}  // namespace

TStatus_Window_Face* Status_Window() { return registered_window; }

// Returning the former window lets a caller put it back later; null unregisters.
TStatus_Window_Face* Set_Status_Window(TStatus_Window_Face* window) {
  TStatus_Window_Face* previous = registered_window;
  registered_window = window;
  return previous;
}

void Set_Status(const std::string& text, int32_t step) {
  if (registered_window) registered_window->Set_Status(text, step);
}

void Show_Rebuild_Notice(bool show, bool unclean) {
  if (registered_window) registered_window->Show_Rebuild_Notice(show, unclean);
}

std::string Rebuild_Notice_Text(bool unclean) {
  return unclean ? foundation::Msg_Veldaro_Did_Not_Shut_Down_1253() : foundation::Msg_Building_New_Topic_Database_This_1254();
}

}  // namespace app_core
