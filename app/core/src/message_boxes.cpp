/*
 * Passes message box requests to whichever face is registered, so callers need not know how the
 * box is shown. The shorter calls fill in defaults and end in Show_Message_Box, which throws if no
 * face was set before.
 */
#include "app_core/message_boxes.h"

namespace app_core {

namespace {
// Not owned: nothing here deletes it.
TMessage_Box_Face* registered_box = nullptr;
}  // namespace

// Returns the face it replaces, so a caller can put that back later; null unregisters.
TMessage_Box_Face* Set_Message_Box_Face(TMessage_Box_Face* face) {
  TMessage_Box_Face* previous = registered_box;
  registered_box = face;
  return previous;
}

int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                         const std::string& check_text, bool yes_no, int32_t kind, bool& ticked,
                         int32_t icon) {
  if (!registered_box) throw EMessage_Box_Missing();
  return registered_box->Show_Message_Box(caption, text, help_context, check_text, yes_no, kind, ticked, icon);
}

int32_t Message_Box_Ex(const std::string& caption, const std::string& text, int32_t help_context,
                       const std::string& check_text, bool yes_no, bool& ticked) {
  return Show_Message_Box(caption, text, help_context, check_text, yes_no, yes_no ? BOX_YES_NO : BOX_OK, ticked, 0);
}

int32_t Message_Box(const std::string& text, int32_t help_context) {
  bool ticked = false;
  return Message_Box_Ex("", text, help_context, "", false, ticked);
}

}  // namespace app_core
