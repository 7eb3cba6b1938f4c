#pragma once
// The start-up status window as the start-up code reaches it. The window (a form of the main
// program) registers itself while the program starts and is gone after the first idle pass; a
// silent start has none. Every call below does nothing while no window is registered.
#include <cstdint>
#include <string>

namespace app_core {

class TStatus_Window_Face {
 public:
  virtual std::string Caption() const = 0;
  virtual void Set_Caption(const std::string& caption) = 0;
  // The caption becomes the text followed by message 277 ("...") when the text is not empty;
  // the progress grows by step.
  virtual void Set_Status(const std::string& text, int32_t step) = 0;
  // Shows or hides the notice that the engine rebuilds its topic database; its text is
  // Rebuild_Notice_Text of unclean.
  virtual void Show_Rebuild_Notice(bool show, bool unclean) = 0;
  // Takes the window off the screen (Esc during the start); it stays registered.
  virtual void Hide_Window() = 0;

 protected:
  ~TStatus_Window_Face() = default;
};

// The registered window, nullptr when none; registering answers the one before.
TStatus_Window_Face* Status_Window();
TStatus_Window_Face* Set_Status_Window(TStatus_Window_Face* window);

void Set_Status(const std::string& text, int32_t step);
void Show_Rebuild_Notice(bool show, bool unclean);

// While a status window is in use (the start is not silent): the key presses that wait for the
// program are taken out, so that they reach no window; when one of them is Esc the status window
// is hidden. The start goes on either way. The other waiting events of the window system are
// delivered as usual (the toolkit cannot leave them queued), calls on the bus wait.
void Poll_Status_Escape();

// The rebuild notice's text: message 1253 ("Veldaro did not shut down correctly last time -
// rebuilding topic database ...") after an unclean shut-down, else message 1254 ("Building new
// topic database ...").
std::string Rebuild_Notice_Text(bool unclean);

}  // namespace app_core
