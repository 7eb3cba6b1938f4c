/*
 * Sends program messages to one window, or to the main window and the controls of the document
 * windows, through the shared message carrier. The reload and selection functions build on these
 * sends, passing the addresses of their records as integers.
 */
#include "app_core/program_broadcasts.h"

#include <QWidget>
#include <vector>

#include "app_core/control_tree.h"
#include "app_core/main_window.h"
#include "app_core/pane_framework.h"
#include "app_core/program_message_carrier.h"
#include "app_core/selection_modes.h"

namespace app_core {

bool Post_Program_Message(QWidget* window, int32_t index, intptr_t word, intptr_t parameter) {
  // A null window is refused here with false and does not reach the carrier.
  if (!window) return false;
  return Program_Message_Carrier().Post(window, index, word, parameter);
}

intptr_t Perform_Program_Message(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) {
  return Program_Message_Carrier().Perform(control, index, word, parameter);
}

void Broadcast_Message(const TProgram_Message_Record& record) {
  TProgram_Message_Carrier& carrier = Program_Message_Carrier();
  const std::vector<QWidget*> windows = Pane_Framework().Document_Windows();
  TProgram_Message_Record copy = record;
  // The main window is told first, and its answer does not stop the broadcast.
  copy.Result = carrier.Perform(Main_Window(), copy.Message, copy.Word, copy.Parameter);
  for (QWidget* window : windows) {
    copy.Result = 0;
    for (QObject* child : window->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (!control) continue;
      copy.Result = carrier.Perform(control, copy.Message, copy.Word, copy.Parameter);
      // A nonzero answer ends the round for this window only; the next window starts again from
      // zero. Only direct children are asked.
      if (copy.Result != 0) break;
    }
  }
}

void Broadcast_Reload_All() { Broadcast_Message({VLDR_MESSAGE_RELOAD_ALL, 0, 0, 0}); }

void Apply_Selection_Modes(QWidget* pane) {
  for (int32_t mode = 0; mode < SELECTION_MODE_COUNT; ++mode)
    Perform_Program_Message(pane, VLDR_MESSAGE_RELOAD_SELECTION, mode,
                            reinterpret_cast<intptr_t>(&Selection_Mode(mode)));
  // Comes after all the modes, so the pane is invalidated once and not per mode.
  Perform_Program_Message(pane, VLDR_MESSAGE_INVALIDATE, 0, 0);
}

void Apply_Selection_Modes_To_All() {
  for (QWidget* window : Pane_Framework().Document_Windows()) Apply_Selection_Modes(Window_Content_Control(window));
}

void Broadcast_Reload_RSK(uint32_t engine_work, uint8_t kind, uint32_t first, uint32_t last) {
  // The record lives on the stack until this call returns, so a receiver must copy what it wants
  // to keep. Broadcast_Message uses Perform and not Post.
  const TReload_RSK_Record keys{engine_work, kind, first, last};
  Broadcast_Message({VLDR_MESSAGE_RELOAD_RSK, 0, reinterpret_cast<intptr_t>(&keys), 0});
}

}  // namespace app_core
