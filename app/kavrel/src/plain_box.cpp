/*
 * Shows a Qt message box described by MB_ flags and answers with the ID of the button that ended
 * it. The flags are split by mask into button set, icon and default button. The button list ties
 * each Qt button to its ID, so the press is turned back into an answer by searching that same
 * list.
 */
#include "app_kavrel/plain_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

struct Tbox_button {
  QMessageBox::StandardButton button;
  int answer;
};

// The buttons of the flags' set, in the order the box shows them.
std::vector<Tbox_button> buttons_of(uint32_t flags) {
  using B = QMessageBox;
  // The low four bits are one number, not separate flags: 0x24 & 0xF gives 4. A value without a
  // case gets a lone OK.
  switch (flags & 0xF) {
    case platform::MB_OKCANCEL: return {{B::Ok, platform::IDOK}, {B::Cancel, platform::IDCANCEL}};
    case platform::MB_ABORTRETRYIGNORE:
      return {{B::Abort, platform::IDABORT}, {B::Retry, platform::IDRETRY}, {B::Ignore, platform::IDIGNORE}};
    case platform::MB_YESNOCANCEL:
      return {{B::Yes, platform::IDYES}, {B::No, platform::IDNO}, {B::Cancel, platform::IDCANCEL}};
    case platform::MB_YESNO: return {{B::Yes, platform::IDYES}, {B::No, platform::IDNO}};
    case platform::MB_RETRYCANCEL: return {{B::Retry, platform::IDRETRY}, {B::Cancel, platform::IDCANCEL}};
    default: return {{B::Ok, platform::IDOK}};
  }
}

QMessageBox::Icon icon_of(uint32_t flags) {
  switch (flags & 0xF0) {
    case platform::MB_ICONERROR: return QMessageBox::Critical;
    case platform::MB_ICONQUESTION: return QMessageBox::Question;
    case platform::MB_ICONWARNING: return QMessageBox::Warning;
    case platform::MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int Shown_Box(const char* text, const char* caption, uint32_t flags) {
  const std::vector<Tbox_button> buttons = buttons_of(flags);
  QMessageBox box(icon_of(flags), platform::ui::toolkit_text(caption ? caption : ""),
                  platform::ui::toolkit_text(text ? text : ""));
  for (const Tbox_button& b : buttons) box.addButton(b.button);
  // The third button's bit is tested first and wins when both are set. A preset past the end, such
  // as 2 with Yes and No, falls back to 0, which keeps the index valid.
  size_t preset = (flags & platform::MB_DEFBUTTON3) ? 2 : (flags & platform::MB_DEFBUTTON2) ? 1 : 0;
  if (preset >= buttons.size()) preset = 0;
  box.setDefaultButton(buttons[preset].button);
  // The answer when the press matches no row: Cancel where the set has it, else the default
  // button's.
  int closed = buttons[preset].answer;
  for (const Tbox_button& b : buttons)
    if (b.answer == platform::IDCANCEL) {
      box.setEscapeButton(b.button);
      closed = platform::IDCANCEL;
    }
  box.exec();
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  for (const Tbox_button& b : buttons)
    if (b.button == pressed) return b.answer;
  return closed;
}

int Plain_Box(const char* text, const char* caption, uint32_t flags) {
  // Offscreen nobody can click, and exec would block. The handler is cleared for this one call and
  // put back afterwards.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    platform::MessageBoxHandler none = platform::set_message_box_handler(nullptr);
    const int answer = platform::message_box(text, caption, flags);
    platform::set_message_box_handler(none);
    return answer;
  }
  return Shown_Box(text, caption, flags);
}

}  // namespace kavrel
