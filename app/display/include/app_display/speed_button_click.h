#pragma once
// The right click on one of the program's speed buttons: its tool-properties menu, which the main
// window's shell provides and registers at the program's start. Controls of the display that hold
// speed buttons pass the right button's release on through here.
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace display {

class ENo_Speed_Button_Handler : public std::logic_error {
 public:
  ENo_Speed_Button_Handler() : std::logic_error("No speed-button handler has been registered") {}
};

using TSpeed_Button_Right_Click = std::function<void(QWidget* button)>;

// Registers the handler (an empty function takes it back).
void Register_Speed_Button_Right_Click(TSpeed_Button_Right_Click handler);
// Passes the click to the handler; raises ENo_Speed_Button_Handler without one.
void Speed_Button_Right_Click(QWidget* button);

}  // namespace display
