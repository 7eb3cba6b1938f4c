#pragma once
// The test hook VELDARO_MESSAGE_BOX_ANSWERS="ANSWER;ANSWER...": the program's message boxes are
// answered in turn, as a user would answer them, without being shown: each ANSWER is "yes", "no"
// or "ok", with "+tick" when the box's check box is ticked. Every box answered is logged as
//   Message box answered: CAPTION | TEXT | CHECK TEXT -> Yes (box ticked)
// Once the answers are used up the boxes are shown as usual.
#include "app_core/message_boxes.h"

namespace kavrel {

// Puts the answering boxes in front of `shown` when the hook is set (nothing otherwise).
void Install_Message_Box_Answers(app_core::TMessage_Box_Face* shown);
// Takes them back (the registered box becomes `shown` again).
void Remove_Message_Box_Answers();

}  // namespace kavrel
