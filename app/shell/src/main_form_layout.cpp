// The main window's desktop layout: stored when it closes, read back when it starts
// (app_shell/desktop_layout.h has the block's bytes).
#include <QGuiApplication>
#include <QScreen>

#include "app_core/persistent_data_manager.h"
#include "app_core/preferences.h"
#include "app_script/pane_control.h"
#include "app_shell/desktop_layout.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/window_frame.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Focus = 8, kScript_Reference_Works_Change = 61;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// A preference that cannot be read counts as switched off, so a save still goes ahead, but without
// the window records. Only EPreferences is absorbed here.
bool Autosave_Desktop() {
  try {
    return app_core::Preferences().Application_Autosave_Desktop;
  } catch (const app_core::EPreferences&) {
    return false;
  }
}

}  // namespace

// Does nothing until central_ exists. Each binding passes the same number first and last, so 8 is
// bound to 8 and 61 to 61 in the global category.
void TVLDR_Main_Form::Make_Default_Bindings() {
  if (!central_) return;
  central_->Bind_Command_Script(kScript_Focus, app_script::GLOBAL_CATEGORY, kScript_Focus);
  central_->Bind_Command_Script(kScript_Reference_Works_Change, app_script::GLOBAL_CATEGORY,
                                kScript_Reference_Works_Change);
}

void TVLDR_Main_Form::Maximise() {
  // The geometry is set before the state, so the window has the primary screen's available area as
  // its size beneath the maximised state. With no primary screen only the state changes.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
}

std::string TVLDR_Main_Form::Layout_Block() {
  TDesktop_Placement placement;
  const Qt::WindowStates state = windowState();
  // Minimised is tested first, so a window carrying both flags is stored as minimised. Bounds are
  // filled in only for a window that is neither.
  if (state & Qt::WindowMinimized)
    placement.State = TForm_State::Minimised;
  else if (state & Qt::WindowMaximized)
    placement.State = TForm_State::Maximised;
  else
    placement.Bounds = geometry();
  std::string stream = Desktop_Block_Head(placement);
  if (Autosave_Desktop()) {
    // A null windows_ gives an empty list, which leaves the block as the head alone.
    const std::vector<TVLDR_Window*> windows = windows_ ? windows_->Created_Windows() : std::vector<TVLDR_Window*>();
    for (TVLDR_Window* window : windows) Write_Window_Layout(*window, stream);
  }
  return stream;
}

void TVLDR_Main_Form::Save_Layout() {
  // Built outside the try, so an exception raised while composing the block reaches the caller
  // instead of being logged as a failed save.
  const std::string stream = Layout_Block();
  try {
    app_core::TPersistent_Data_Manager data;
    data.Save_Desktop(stream.data(), int32_t(stream.size()));
    Log("Desktop layout saved: " + std::to_string(stream.size()) + " bytes");
  } catch (const std::runtime_error& error) {
    // Without a persistent-data manager there is nowhere to keep it.
    Log(std::string("Desktop layout not saved: ") + error.what());
  }
}

void TVLDR_Main_Form::Load_Layout(bool apply) {
  std::optional<TDesktop_Placement> placement;
  {
    app_core::TPersistent_Data_Manager data;
    const int32_t size = data.Desktop_Size();
    // The range is checked before the buffer is allocated. Its lower limit also guarantees that
    // the later resize only cuts bytes off and never pads a short block with zeros.
    if (size >= DESKTOP_PLACEMENT_SIZE && size <= MAX_DESKTOP_BLOCK) {
      // Only the placement is read; the window records behind it are not.
      std::string bytes(size_t(size), '\0');
      data.Restore_Desktop(bytes.data(), size);
      bytes.resize(size_t(DESKTOP_PLACEMENT_SIZE));
      // Receives the full stored size, although bytes has by now been cut down to the placement.
      placement = Read_Desktop_Placement(size, bytes);
    }
    // Reached both when the size is out of range, zero included, and when the reader returns no
    // placement. The default bindings are made here even if apply is false.
    if (!placement) {
      Make_Default_Bindings();
      if (apply) {
        Maximise();
        Log("Desktop layout: " + std::string(size == 0 ? "none stored" : "stored block refused (" + std::to_string(size) + " bytes)") +
            ", the window is maximised");
      }
      return;
    }
  }
  if (!apply) return;
  // The stored placement is used only if no state flag is set yet; a window already maximised,
  // say, stays so and just gets its bindings.
  if (windowState() == Qt::WindowNoState) {
    switch (placement->State) {
      case TForm_State::Minimised:
        setWindowState(Qt::WindowMinimized);
        Log("Desktop layout: the window is minimised");
        break;
      case TForm_State::Maximised:
        Maximise();
        Log("Desktop layout: the window is maximised");
        break;
      case TForm_State::Normal: {
        QScreen* primary = QGuiApplication::primaryScreen();
        std::vector<QRect> screens;
        for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
        // Without a primary screen the desktop counts as INT32_MAX each way, and the available
        // area passed below is a null rectangle.
        const QSize desktop = primary ? primary->size() : QSize(INT32_MAX, INT32_MAX);
        const QRect placed =
            Placement_On_Screen(placement->Bounds, desktop, screens, primary ? primary->availableGeometry() : QRect());
        setGeometry(placed);
        Log("Desktop layout: the window at " + std::to_string(placed.left()) + ", " + std::to_string(placed.top()) +
            ", " + std::to_string(placed.width()) + " x " + std::to_string(placed.height()));
        break;
      }
    }
  }
  Make_Default_Bindings();
}

}  // namespace app_shell
