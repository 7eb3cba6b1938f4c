/*
 * Asks and tells the user things through the program's message box, falling back to the platform's
 * box when that one throws EMessage_Box_Missing, so callers need no check of their own. The
 * question with three answers goes straight to the platform's box.
 */
#include "pane_boxes.h"

#include "app_core/message_boxes.h"
#include "platform/msgbox.h"

namespace app_script::pane_boxes {

void Show(const std::string& text, int32_t help_context) {
  try {
    app_core::Message_Box(text, help_context);
  } catch (const app_core::EMessage_Box_Missing&) {
    platform::message_box(text.c_str(), "", platform::MB_OK);
  }
}

bool Ask_Yes_No(const std::string& caption, const std::string& text, int32_t help_context) {
  try {
    // Only fills the call's last argument; what comes back in it is dropped.
    bool ticked = false;
    return app_core::Message_Box_Ex(caption, text, help_context, "", true, ticked) == app_core::RESULT_YES;
  } catch (const app_core::EMessage_Box_Missing&) {
    return platform::message_box(text.c_str(), caption.c_str(), platform::MB_YESNO | platform::MB_ICONQUESTION) ==
           platform::IDYES;
  }
}

int32_t Ask_Yes_No_Cancel(const std::string& text, int32_t) {
  const int answer = platform::message_box(text.c_str(), "Confirm", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
  // Any answer but Yes or No counts as 2.
  return answer == platform::IDYES ? 6 : answer == platform::IDNO ? 7 : 2;
}

}  // namespace app_script::pane_boxes
