// Program menu items made, copied and found.
#include "app_core/menu_factories.h"

#include <QKeySequence>
#include <QMenu>

#include "app_core/application_errors.h"
#include "foundation/message_accessors.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_core {

namespace {

// A caption as menus compare it: cut at its first tab, every "&" taken out.
std::string bare_caption(const std::string& caption) {
  // Without a tab, find gives npos and substr keeps the whole caption. "&Open\tCtrl+O" becomes
  // "Open" once the loop has dropped the "&".
  std::string cut = caption.substr(0, caption.find('\t'));
  std::string out;
  for (char c : cut)
    if (c != '&') out += c;
  return out;
}

std::string caption_of(TProgram_Menu_Item& item) {
  return platform::utf8_to_cp1252(item.Action()->text().toStdString());
}

// The first match in menu order wins, and letter case counts. Both sides go through bare_caption,
// so "File" finds an item shown as "&File". The item's text is turned back to cp1252 first,
// because the caption asked for is compared byte by byte.
TProgram_Menu_Item* find_by_caption(const std::vector<TProgram_Menu_Item*>& items, const std::string& caption) {
  const std::string wanted = bare_caption(caption);
  for (TProgram_Menu_Item* item : items)
    if (bare_caption(caption_of(*item)) == wanted) return item;
  return nullptr;
}

}  // namespace

TProgram_Menu_Item* New_Menu_Item() { return Command_Shell().New_Menu_Item(); }

// Shortcut and text come out of one caption: "&Open\tCtrl+O" gives the text "&Open" and the
// shortcut Ctrl+O. The caption "-" makes a separator, which still gets the command, group, hint
// and both states below.
TProgram_Menu_Item* Create_Menu_Item(const std::string& caption, const std::string& hint, int32_t group_index,
                                     TCommand_Id command, bool visible, bool enabled) {
  TProgram_Menu_Item* item = New_Menu_Item();
  QAction* action = item->Action();
  if (caption == "-") {
    action->setSeparator(true);
  } else {
    // The key after a tab is the item's shortcut: the menu shows it beside the caption and the
    // main window takes it.
    const size_t tab = caption.find('\t');
    action->setText(platform::ui::toolkit_text(caption.substr(0, tab)));
    if (tab != std::string::npos)
      action->setShortcut(QKeySequence::fromString(QString::fromStdString(caption.substr(tab + 1)), QKeySequence::PortableText));
  }
  action->setStatusTip(platform::ui::toolkit_text(hint));
  Set_Menu_Item_Command(*item, command);
  item->Group_Index = group_index;
  action->setVisible(visible);
  item->Set_Is_Enabled(enabled);
  return item;
}

// Qt shows a check mark only on a checkable action, so the flag goes on before checking and comes
// off after unchecking. An unchecked item is therefore left as a plain one, without an empty box.
void Set_Menu_Item_Checked(QAction& action, bool checked) {
  if (checked) action.setCheckable(true);
  action.setChecked(checked);
  if (!checked) action.setCheckable(false);
}

TProgram_Menu_Item* Copy_Menu_Item(TProgram_Menu_Item& item) {
  TProgram_Menu_Item* copy = New_Menu_Item();
  copy->Assign(item);
  // The source keeps its parameter block; the copy only points at it.
  copy->Free_Parameters = false;
  // The recursion copies submenus to their full depth, so the new tree shares no item with the
  // source, though it does point at the source's parameter blocks and must not outlive them.
  for (TProgram_Menu_Item* sub : Sub_Items(item)) copy->Add_Item(Copy_Menu_Item(*sub));
  return copy;
}

void Append_Popup_Items(TProgram_Menu_Item* item) {
  if (item == nullptr) {
    Report_Application_Error(foundation::Msg_Appending_Nil_Menu_To_Property_398());
    return;
  }
  QMenu* popup = Command_Shell().Property_Popup();
  // Copies go in rather than the items themselves, because Rebuild_Context_Menu deletes whatever
  // actions the popup holds.
  for (TProgram_Menu_Item* sub : Sub_Items(*item)) popup->addAction(Copy_Menu_Item(*sub)->Action());
}

void Rebuild_Context_Menu(const std::string& class_name) {
  TCommand_Shell& shell = Command_Shell();
  QMenu* popup = shell.Property_Popup();
  // The list is a copy of its own, so taking actions out of the popup does not disturb the loop.
  const QList<QAction*> old = popup->actions();
  for (QAction* action : old) {
    popup->removeAction(action);
    delete action;
  }
  QMenu* source = shell.Context_Menu_Template();
  // The popup has been emptied by now, so without a template it stays empty rather than keeping
  // the items of the last object.
  if (source == nullptr) return;
  for (QAction* action : source->actions()) {
    TProgram_Menu_Item* item = As_Menu_Item(action);
    // Actions that are no program menu items are left out of the popup.
    if (item == nullptr) continue;
    TProgram_Menu_Item* copy = Copy_Menu_Item(*item);
    // The class name goes on the copy, so the template stays the same for the next rebuild.
    if (copy->Command.Number == 13) copy->Class_Name = class_name;
    popup->addAction(copy->Action());
  }
}

// An empty sub_caption asks for the item on the bar itself. Otherwise the search goes one level
// down, and a missing item at either level gives null.
TProgram_Menu_Item* Find_Menu_Item(const std::string& caption, const std::string& sub_caption) {
  QMenuBar* bar = Command_Shell().Main_Menu();
  if (bar == nullptr) return nullptr;
  TProgram_Menu_Item* item = find_by_caption(Menu_Bar_Items(*bar), caption);
  if (item == nullptr || sub_caption.empty()) return item;
  return find_by_caption(Sub_Items(*item), sub_caption);
}

TProgram_Menu_Item* Find_Menu_Item_By_Command(int32_t category, int32_t number) {
  QMenuBar* bar = Command_Shell().Main_Menu();
  if (bar == nullptr) return nullptr;
  const TCommand_Id wanted{category, number};
  // The order is a bar item, then its own sub items, then the next bar item. Commands in deeper
  // submenus are not found.
  for (TProgram_Menu_Item* item : Menu_Bar_Items(*bar)) {
    if (item->Command == wanted) return item;
    for (TProgram_Menu_Item* sub : Sub_Items(*item))
      if (sub->Command == wanted) return sub;
  }
  return nullptr;
}

}  // namespace app_core
