/*
 * Puts items and separators into a parent item's menu, at a given position or in alphabetical
 * order. For a sorted insert, captions are reduced to keys without shortcut, accelerator mark or
 * ASCII case, the position is worked out on the menu as it stands, and the positional insert then
 * does the work. Positions count all actions in the menu, separators included.
 */
#include "app_core/menu_order.h"

#include <QList>

#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_core {

std::string Menu_Sort_Key(const std::string& caption) {
  const std::string cut = caption.substr(0, caption.find('\t'));
  std::string key;
  for (size_t i = 0; i < cut.size(); ++i) {
    char c = cut[i];
    if (c == '&') {
      // A doubled "&" stands for a literal one and a single one marks the accelerator: "Save &&
      // E&xit" gives "SAVE & EXIT".
      if (i + 1 < cut.size() && cut[i + 1] == '&') ++i;
      else continue;
    }
    // Only ASCII letters are raised; accented cp1252 letters keep their byte and sort after "Z".
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    key += c;
  }
  return key;
}

std::string Plain_Menu_Text(const std::string& text) {
  std::string plain;
  for (char c : text) {
    plain += c;
    if (c == '&') plain += '&';
  }
  return plain;
}

std::string Menu_Item_Caption(TProgram_Menu_Item& item) {
  return platform::utf8_to_cp1252(item.Action()->text().toStdString());
}

int32_t First_Separator(TProgram_Menu_Item& item) {
  QMenu* menu = item.Action()->menu();
  if (menu == nullptr) return -1;
  const QList<QAction*> actions = menu->actions();
  for (int32_t i = 0; i < int32_t(actions.size()); ++i)
    if (actions[i]->isSeparator()) return i;
  return -1;
}

void Insert_Menu_Item_At(TProgram_Menu_Item& parent, TProgram_Menu_Item* item, int32_t position) {
  if (item == nullptr) return;
  parent.Add_Item(item);
  QMenu* menu = parent.Action()->menu();
  // insertAction moves an action the menu already holds. With three actions after the append,
  // positions 0 and 1 move the item; 2, anything higher and negatives leave it last.
  const QList<QAction*> actions = menu->actions();
  // Add_Item appended it: the positions before the end are those of the other items.
  if (position >= 0 && position < int32_t(actions.size()) - 1) menu->insertAction(actions[position], item->Action());
}

void Insert_Menu_Item_Sorted(TProgram_Menu_Item& parent, TProgram_Menu_Item* item, int32_t from, int32_t to) {
  if (item == nullptr) return;
  QMenu* menu = parent.Action()->menu();
  const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
  // A negative or too large "to" means the end of the menu.
  const int32_t end = to < 0 || to > int32_t(actions.size()) ? int32_t(actions.size()) : to;
  const std::string key = Menu_Sort_Key(Menu_Item_Caption(*item));
  int32_t position = end;
  for (int32_t i = from < 0 ? 0 : from; i < end; ++i) {
    if (actions[i]->isSeparator()) continue;
    const std::string other = Menu_Sort_Key(platform::ui::stored_text(actions[i]->text()));
    // Only a strictly greater key stops the search, so an item with an equal caption goes after
    // those already there.
    if (other > key) {
      position = i;
      break;
    }
  }
  Insert_Menu_Item_At(parent, item, position);
}

void Insert_Menu_Separator(TProgram_Menu_Item& parent, int32_t position) {
  QMenu* menu = parent.Action()->menu();
  if (menu == nullptr) return;
  const QList<QAction*> actions = menu->actions();
  if (position >= 0 && position < int32_t(actions.size())) menu->insertSeparator(actions[position]);
  else menu->addSeparator();
}

}  // namespace app_core
