#pragma once
// The main window's splitter commands: a splitter bar registered with a pane and a command runs
// that command's script for that pane whenever it is moved. The registrations are kept as four
// parallel lists (splitter, pane, the command's category, its number) in the order they were
// made; a splitter registered again leaves its place and is added again at the end.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app_core/program_controls.h"

namespace app_core {

struct TSplitter_Lists {
  std::vector<QPointer<QWidget>> Splitters;
  std::vector<QPointer<QWidget>> Panes;
  std::vector<int32_t> Categories;
  std::vector<int32_t> Numbers;
};

// What a splitter calls when it was moved: the main window's handler.
using TSplitter_Moved = std::function<void(QWidget* splitter)>;

// Registers the splitter with the pane (nullptr: none) and the command; answers the handler the
// splitter is to call when it is moved.
TSplitter_Moved Register_Splitter(QWidget* splitter, QWidget* pane, TCommand_Id command);
// The handler: the command stored for the splitter runs for its pane (Run_Script_For_Command,
// no request). Nothing for a splitter that is not listed, nor when the pane it was registered
// with has gone.
void Splitter_Moved(QWidget* splitter);
const TSplitter_Lists& Splitter_Lists();
// Forgets every registration (the main window closes).
void Clear_Splitters();

}  // namespace app_core
