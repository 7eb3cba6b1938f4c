/*
 * Turns the hits of a search list into clipboard text and opens lexicon panes for the Strong's
 * numbers of a hit. A text with a blank in it is offered as a popup menu with one entry per
 * number, and a text without one goes straight to the lexicon. The menu handler is a single shared
 * object, so each offer replaces the menu and the pane of the last.
 */
#include "app_shell/search_results.h"

#include <QApplication>
#include <QCursor>

#include "app_core/category_pane.h"
#include "app_core/clipboard_copy.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/reference_texts.h"
#include "app_shell/search_control.h"
#include "foundation/data_kinds.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// Opens a lexicon pane at the Strong's number of the text ("NT:1080"); nothing for a text that
// is no number.
void open_lexicon(QWidget* pane, const std::string& text) {
  const int32_t value = app_core::Strongs_Number_Key(text);
  if (value < 0) return;
  app_core::Open_Category_Pane(pane, -2, foundation::DK_Lexicon, value, false);
}

}  // namespace

std::string Copy_List_Text(TSearch_Control& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i)
    text += app_core::Reference_Text_For_Kind(list.Search_Hit_Reference_Work(i), list.Search_Hit_Key_Kind(i),
                                              list.Search_Hit_Key(i)) +
            "\r\n";
  return text;
}

void Copy_Search_List(TSearch_Control& list) {
  const std::string text = Copy_List_Text(list);
  app_core::Copy_To_Clipboard(text, text, text);
}

// Puts the first three characters before each later piece: "NT:1080 2316" gives "NT:1080" and
// "NT:2316". Shorter texts give no captions, and repeated blanks give no empty ones.
std::vector<std::string> Strongs_Menu_Captions(const std::string& text) {
  std::vector<std::string> captions;
  if (text.size() <= 3) return captions;
  const std::string prefix = text.substr(0, 3);
  size_t at = 3;
  while (at < text.size()) {
    const size_t blank = text.find(' ', at);
    const size_t end = blank == std::string::npos ? text.size() : blank;
    if (end > at) captions.push_back(prefix + text.substr(at, end - at));
    at = end + 1;
  }
  return captions;
}

QMenu* TShow_Strongs_Menu_Handler::Offer(QWidget* pane, const std::string& text, bool pop_up) {
  // deleteLater keeps the old menu until the event loop runs again, so an action of it still in
  // progress can finish.
  if (menu_) menu_->deleteLater();
  menu_ = new QMenu(QApplication::activeWindow());
  control_ = pane;
  for (const std::string& caption : Strongs_Menu_Captions(text)) {
    QAction* item = menu_->addAction(platform::ui::toolkit_text(caption));
    // The pane is read when the entry is triggered, not when it is made.
    QObject::connect(item, &QAction::triggered, menu_, [this, caption] { open_lexicon(control_, caption); });
  }
  if (pop_up) menu_->popup(QCursor::pos());
  return menu_;
}

TShow_Strongs_Menu_Handler& Show_Strongs_Menu_Handler() {
  static TShow_Strongs_Menu_Handler handler;
  return handler;
}

void Show_Hit_Strongs(QWidget* pane, TSearch_Control& list) {
  const std::string text = list.Search_Hit_Strongs_Text(-1, true);
  if (text.find(' ') != std::string::npos)
    Show_Strongs_Menu_Handler().Offer(pane, text);
  else
    open_lexicon(pane, text);
}

}  // namespace app_shell
