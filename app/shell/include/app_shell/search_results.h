#pragma once
// What the search-results pane does with the hits of its list: copying their references to the
// clipboard, and the Strong's entry of a hit word (a popup menu when the word carries several
// numbers).
#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

namespace app_shell {

class TSearch_Control;

// Copy list: every hit's reference text for its kind followed by CR LF, in list order.
std::string Copy_List_Text(TSearch_Control& list);
// Copies it to the clipboard (the same text in every form).
void Copy_Search_List(TSearch_Control& list);

// The items of the Strong's menu of a text with its testament prefix ("NT:1080 509"): the prefix
// (its first three characters) with each number of the rest, split at blanks.
std::vector<std::string> Strongs_Menu_Captions(const std::string& text);

// The one Strong's menu of the run: each offer replaces the menu before; an item's click opens a
// lexicon pane at its Strong's number from the pane the menu was offered for.
class TShow_Strongs_Menu_Handler {
 public:
  // Makes the menu for the text and the pane; pops it up at the cursor unless told not to.
  QMenu* Offer(QWidget* pane, const std::string& text, bool pop_up = true);
  QMenu* Menu() const { return menu_; }

 private:
  QPointer<QWidget> control_;
  QPointer<QMenu> menu_;
};
TShow_Strongs_Menu_Handler& Show_Strongs_Menu_Handler();

// Show Strong's on the selected hit: one number opens a lexicon pane at it, several offer the menu.
void Show_Hit_Strongs(QWidget* pane, TSearch_Control& list);

}  // namespace app_shell
