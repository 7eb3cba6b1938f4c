// The program's menu item and popup menu.
#include "app_shell/menu_item.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QShortcutEvent>
#include <algorithm>
#include <stdexcept>

#include "app_core/button_commands.h"
#include "app_core/help.h"
#include "app_core/menu_command_index.h"
#include "app_core/menu_factories.h"
#include "app_core/open_requests.h"
#include "app_core/program_flags.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_shell/command_controls.h"
#include "app_shell/context_help.h"
#include "foundation/utility_numbers.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// work_item compares this with a command number modulo 500, so 7, 507 and 1007 all count as the
// same kind of command.
constexpr int32_t kScriptOpen = 7;
constexpr int32_t kScriptToolProperties = 271;
constexpr int32_t kRightButton = 2;

// Null while there is no command shell, so a caller has to test the result before using the bar.
QMenuBar* main_menu_bar() {
  if (!app_core::Has_Command_Shell()) return nullptr;
  return app_core::Command_Shell().Main_Menu();
}

// The caption as the comparisons take it: up to a tab, without "&", in upper case.
std::string caption_key(const QString& caption) {
  // "&Open\tCtrl+O" gives "OPEN": the key text after the tab and the mnemonic mark take no part in
  // a comparison.
  QString text = caption.section('\t', 0, 0);
  text.remove('&');
  return platform::ui::stored_text(text.toUpper());
}

// Applies the parent rule of an item with Modify_Parent set.
void apply_modify_parent(TVLDR_Menu_Item& item) { item.Set_Modify_Parent(item.Modify_Parent()); }

}  // namespace

namespace {

// Before the toolkit looks for a shortcut it offers the key to the focused control
// (ShortcutOverride): the menus' keys take the context they work in at that moment.
class Tmenu_key_watch final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The contexts are set here, before the toolkit matches the key, because the panes or the
    // items' state may have changed since the last key. The event itself is passed on untouched.
    if (event->type() == QEvent::ShortcutOverride) Update_Menu_Keys();
    return QObject::eventFilter(watched, event);
  }
};

void watch_menu_keys() {
  // The application owns the watch. The guarded pointer turns null when the watch is destroyed
  // with it, so a new application gets a new one. With no application yet nothing is installed,
  // and the next item constructed tries again.
  static QPointer<QObject> watch;
  if (watch || QCoreApplication::instance() == nullptr) return;
  watch = new Tmenu_key_watch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watch);
}

// The popup menus the main window keeps, whose keys work as the menu bar's do.
std::vector<QPointer<QAction>>& key_menus() {
  // Guarded pointers: the entry of a destroyed menu turns null and stays in the list. It does no
  // harm in key_reach, which compares entries with an item that is never null.
  static std::vector<QPointer<QAction>> menus;
  return menus;
}

// Where the item's key can be reached from the current pane (Button_Command_Reach); -1 when it
// cannot be reached at all.
int32_t key_reach(TVLDR_Menu_Item& item) {
  // Climbs from the item to its outermost parent. One hidden or disabled step on the way gives -1,
  // since a user could not open the menus down to the item either. The outermost item must then
  // stand on the menu bar or be one of key_menus(); an item of any other menu has no working key.
  if (item.isSeparator() || !item.isVisible() || !item.isEnabled()) return -1;
  TVLDR_Menu_Item* top = &item;
  for (TVLDR_Menu_Item* parent = item.Parent_Item(); parent != nullptr; parent = parent->Parent_Item()) {
    if (!parent->isVisible() || !parent->isEnabled()) return -1;
    top = parent;
  }
  QMenuBar* bar = main_menu_bar();
  bool rooted = bar != nullptr && bar->actions().contains(top);
  for (const QPointer<QAction>& menu : key_menus()) rooted = rooted || menu == top;
  if (!rooted) return -1;
  try {
    return app_core::Button_Command_Reach(item.Class_Name);
  } catch (const std::exception&) {
    // Without the panes' framework no pane runs a template.
    return -1;
  }
}

// Looks at the first key of the sequence only. Shift alone does not count: Ctrl+F and Alt+F3 give
// true, F5 and Shift+F5 give false.
bool modifier_key(const QKeySequence& key) {
  return !key.isEmpty() && (key[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

void Take_Menu_Keys(app_core::TProgram_Menu_Item& menu, QWidget& window) {
  // The window holds the menu's head, so that the toolkit looks for its items' keys there.
  window.addAction(menu.Action());
  // Taking the same menu twice keeps a single entry for it.
  for (const QPointer<QAction>& kept : key_menus())
    if (kept == menu.Action()) return;
  key_menus().emplace_back(menu.Action());
}

// Sorts the items with a key into three contexts by what key_reach says now. A reachable item with
// Ctrl+F works in the whole application, and one with F5 only in its window, so that a plain key
// does not act from other windows. An unreachable item loses its key until a later pass finds it
// reachable again.
void Update_Menu_Keys() {
  for (app_core::TProgram_Menu_Item* entry : app_core::Menu_Item_List()) {
    auto* item = dynamic_cast<TVLDR_Menu_Item*>(entry);
    if (item == nullptr || item->shortcut().isEmpty()) continue;
    // A context that never matches an item of a menu takes the key away from an item that cannot
    // be reached.
    const Qt::ShortcutContext context = key_reach(*item) < 0 ? Qt::WidgetShortcut
                                        : modifier_key(item->shortcut()) ? Qt::ApplicationShortcut
                                                                          : Qt::WindowShortcut;
    if (item->shortcutContext() != context) item->setShortcutContext(context);
  }
}

// Decides between items that share a key: the lowest reach from the current pane wins, and of
// equal reaches the first in the list. With reaches 2, 1, 1 and -1 the second item is returned.
// Null when no item with the key can be reached.
TVLDR_Menu_Item* Menu_Key_Item(const QKeySequence& key) {
  TVLDR_Menu_Item* best = nullptr;
  int32_t best_reach = -1;
  for (app_core::TProgram_Menu_Item* entry : app_core::Menu_Item_List()) {
    auto* item = dynamic_cast<TVLDR_Menu_Item*>(entry);
    if (item == nullptr || key.isEmpty() || item->shortcut() != key) continue;
    const int32_t reach = key_reach(*item);
    if (reach >= 0 && (best == nullptr || reach < best_reach)) {
      best = item;
      best_reach = reach;
    }
  }
  return best;
}

// The toolkit delivers a shortcut to one action, which need not be the one that fits the current
// pane, and it does not trigger an action when the key is ambiguous. The key is therefore looked
// up again in Menu_Key_Item, and the item found there is triggered. The event counts as handled
// even when none is found.
bool TVLDR_Menu_Item::event(QEvent* event) {
  if (event->type() != QEvent::Shortcut) return QAction::event(event);
  const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
  // A key is no right click: the item's tool properties do not come first.
  Clear_Last_Released_Input();
  if (TVLDR_Menu_Item* item = Menu_Key_Item(key)) item->trigger();
  return true;
}

TVLDR_Menu_Item::TVLDR_Menu_Item(QObject* owner) : QAction(owner), serial_(foundation::utility::Next_Serial_Number()) {
  Register_Command_Controls();
  watch_menu_keys();
  // A number of -1 means no command; Click does nothing for an item whose two commands both have
  // it.
  Command = app_core::TCommand_Id{0, -1};
  connect(this, &QAction::triggered, this, [this]() {
    // The toolkit flips a checkable action before it reports the click; the click handler
    // flips the check mark itself.
    if (isCheckable()) {
      // Blocked so that undoing the flip sends no signals. Traced for an unchecked item with a
      // toggle command: the toolkit checks it, this unchecks it, and Click checks it again, so one
      // click makes one change. Without a toggle command the mark ends as it was. The earlier
      // blocking state is put back, not simply switched off.
      const bool blocked = blockSignals(true);
      setChecked(!isChecked());
      blockSignals(blocked);
    }
    Click();
  });
}

TVLDR_Menu_Item::~TVLDR_Menu_Item() {
  // Unfiled first, so that a lookup by command or a walk of the item list no longer meets an item
  // that is half destroyed. The menu is then detached from the action before it is deleted.
  app_core::Unfile_Menu_Item(*this);
  setMenu(static_cast<QMenu*>(nullptr));
  menu_.reset();
}

void TVLDR_Menu_Item::Add_Item(app_core::TProgram_Menu_Item* item) {
  if (item == nullptr) return;
  // The menu is made with the first sub-item, so an item without sub-items stays a plain entry.
  if (!menu_) {
    menu_ = std::make_unique<QMenu>();
    menu_->setTitle(text());
    setMenu(menu_.get());
  }
  // The item owns its sub-items, as a menu owns its entries.
  item->Action()->setParent(this);
  menu_->addAction(item->Action());
}

// Takes over the look, the state and the commands of another item. Sub-items, the bitmap and the
// parent rule are not copied here. The fields that only this class has are copied when the source
// is of this class too.
void TVLDR_Menu_Item::Assign(const app_core::TProgram_Menu_Item& source) {
  auto& from = const_cast<app_core::TProgram_Menu_Item&>(source);
  QAction* action = from.Action();
  setSeparator(action->isSeparator());
  setText(action->text());
  setStatusTip(action->statusTip());
  setToolTip(action->toolTip());
  setCheckable(action->isCheckable());
  setChecked(action->isChecked());
  setEnabled(action->isEnabled());
  setVisible(action->isVisible());
  setShortcut(action->shortcut());
  setData(action->data());
  setProperty(app_core::HELP_CONTEXT_PROPERTY, action->property(app_core::HELP_CONTEXT_PROPERTY));
  Class_Name = source.Class_Name;
  Group_Index = source.Group_Index;
  Mirror_Button = source.Mirror_Button;
  if (auto* item = dynamic_cast<const TVLDR_Menu_Item*>(&source)) {
    Category = item->Category;
    Long_Caption = item->Long_Caption;
    Short_Caption = item->Short_Caption;
    is_visible_ = item->is_visible_;
  }
  // The parameter block is the same one, held by both.
  app_core::Share_Open_Request(action, this);
  // The commands are set through app_core's functions and not by plain assignment, because
  // Set_Commands_Enabled and its siblings find items by the number they are filed under.
  app_core::Set_Menu_Item_Command(*this, source.Command);
  app_core::Set_Menu_Item_Toggle_Command(*this, source.Toggle_Command);
  Free_Parameters = source.Free_Parameters;
}

void TVLDR_Menu_Item::Set_Toggle_Command(app_core::TCommand_Id command) {
  app_core::Set_Menu_Item_Toggle_Command(*this, command);
}

// Finds the popup menus that show this action, then searches the whole item list for the item that
// opens one of them. An entry of the menu bar gives null, as the bar is no QMenu. Each step up a
// menu costs such a search.
TVLDR_Menu_Item* TVLDR_Menu_Item::Parent_Item() const {
  for (QObject* holder : associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder))
      for (app_core::TProgram_Menu_Item* item : app_core::Menu_Item_List())
        if (item->Action()->menu() == menu) return dynamic_cast<TVLDR_Menu_Item*>(item);
  return nullptr;
}

// A null image removes the icon. For an item without a parent the icon is also set on the first
// bar entry with the same caption.
void TVLDR_Menu_Item::Set_Bitmap(const QImage& bitmap) {
  bitmap_ = bitmap;
  const QIcon icon = bitmap.isNull() ? QIcon() : QIcon(QPixmap::fromImage(bitmap));
  setIcon(icon);
  QMenuBar* bar = main_menu_bar();
  if (bar == nullptr || Parent_Item() != nullptr) return;
  for (QAction* entry : bar->actions())
    if (entry->text() == text()) {
      entry->setIcon(icon);
      app_core::Menu_Bar_Redraw_Pending = true;
      bar->update();
      return;
    }
}

// More than a setter: each call with true applies the rule again, even if the value is unchanged,
// and apply_modify_parent relies on that. If the last usable sub-item becomes disabled or hidden,
// the parent is disabled but stays visible. While one usable sub-item is left, the parent is
// enabled and shown.
void TVLDR_Menu_Item::Set_Modify_Parent(bool value) {
  modify_parent_ = value;
  if (!value) return;
  TVLDR_Menu_Item* parent = Parent_Item();
  if (parent == nullptr || parent->menu() == nullptr) return;
  if (!isEnabled() || !isVisible()) {
    bool any = false;
    for (QAction* child : parent->menu()->actions())
      if (child->isVisible() && child->isEnabled()) any = true;
    if (!any) {
      parent->setEnabled(false);
      return;
    }
  }
  parent->setEnabled(true);
  parent->setVisible(true);
}

void TVLDR_Menu_Item::Set_Is_Enabled(bool value) {
  setEnabled(value);
  if (Mirror_Button != nullptr) {
    Mirror_Button->Button()->setEnabled(value);
    apply_modify_parent(*this);
  }
}

void TVLDR_Menu_Item::Set_Is_Visible(bool value) {
  QMenuBar* bar = main_menu_bar();
  if (bar == nullptr) {
    setVisible(value);
    is_visible_ = value;
    apply_modify_parent(*this);
    return;
  }
  const QList<QAction*> entries = bar->actions();
  // With a bar, only its direct entries are handled, and a value equal to the present one changes
  // nothing.
  if (!entries.contains(this) || value == is_visible_) return;
  is_visible_ = value;
  apply_modify_parent(*this);
  // The program's own items count by their is_visible_ flag, other actions by the toolkit's state.
  // The item being placed never counts, so it cannot be put before itself.
  auto counted = [&](QAction* entry) {
    if (entry == this) return false;
    if (auto* item = dynamic_cast<TVLDR_Menu_Item*>(entry)) return item->is_visible_;
    return entry->isVisible();
  };
  // Puts the item before the first shown entry with a higher Group_Index. With groups 1, 4 and 5
  // on the bar, an item of group 4 lands between the 4 and the 5, after its equal. If no group is
  // higher, before stays null and the item goes to the end.
  if (value) {
    QAction* before = nullptr;
    for (QAction* entry : entries) {
      if (!counted(entry)) continue;
      const auto* item = dynamic_cast<TVLDR_Menu_Item*>(entry);
      if (item != nullptr && item->Group_Index > Group_Index) {
        before = entry;
        break;
      }
    }
    bar->removeAction(this);
    bar->insertAction(before, this);
    setVisible(true);
  } else {
    for (QAction* entry : entries)
      if (entry->text() == text()) {
        entry->setVisible(false);
        break;
      }
  }
  // The idle pass lays out a maximised document window again, whose menu merges into the bar.
  app_core::Menu_Bar_Redraw_Pending = true;
  bar->update();
}

void TVLDR_Menu_Item::Click() {
  if (!isVisible()) return;
  // A right click shows the item's tool properties first; the click then goes on.
  if (Last_Released_Input() == kRightButton)
    app_core::Execute_Button_Command(app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, kScriptToolProperties}, "", this,
                                     nullptr);
  // Set before the parents are checked, so it names this item even when a hidden parent stops the
  // click.
  app_core::Set_Invoking_Control(this);
  for (TVLDR_Menu_Item* parent = Parent_Item(); parent != nullptr; parent = parent->Parent_Item())
    if (!parent->isVisible()) return;
  app_core::TCommand_Id command;
  // The toggle command goes before the plain one when an item has both. The check mark is flipped
  // before the command runs, so the command finds the new state.
  if (Toggle_Command.Number != -1) {
    app_core::Set_Menu_Item_Checked(*this, !isChecked());
    command = Toggle_Command;
  } else if (Command.Number != -1) {
    command = Command;
  } else {
    return;
  }
  // The widget under the mouse goes along with the command; it is null when the mouse is over none
  // of the program's windows.
  QWidget* window = QApplication::widgetAt(QCursor::pos());
  app_core::Execute_Button_Command(command, Class_Name, this, window);
}

namespace {

template <typename F>
void each_filed(app_core::TCommand_Id command, F&& f) {
  // Items are filed by number alone, so one number may bring items of several categories. An item
  // passes when either of its two commands has the wanted category.
  for (app_core::TProgram_Menu_Item* item : app_core::Menu_Items_Filed_Under(command.Number))
    if (item->Command.Category == command.Category || item->Toggle_Command.Category == command.Category) f(*item);
}

}  // namespace

void Set_Commands_Enabled(app_core::TCommand_Id command, bool value) {
  each_filed(command, [&](app_core::TProgram_Menu_Item& item) {
    // The item changes first and the parent rule follows, since the rule reads the item's new
    // state.
    item.Action()->setEnabled(value);
    if (auto* own = dynamic_cast<TVLDR_Menu_Item*>(&item)) apply_modify_parent(*own);
  });
}

void Set_Commands_Checked(app_core::TCommand_Id command, bool value) {
  each_filed(command, [&](app_core::TProgram_Menu_Item& item) { app_core::Set_Menu_Item_Checked(*item.Action(), value); });
}

void Set_Commands_Visible(app_core::TCommand_Id command, bool value) {
  // Changes the toolkit's visibility only; neither the parent rule nor is_visible_ is touched.
  each_filed(command, [&](app_core::TProgram_Menu_Item& item) { item.Action()->setVisible(value); });
}

namespace {

// An item belongs to a work if its command's category is the work's index, or if its number leaves
// 7 modulo 500 and its open request names the work. An item of the second kind without a request
// belongs to none.
bool work_item(app_core::TProgram_Menu_Item& item, int32_t work) {
  if (item.Command.Category == work) return true;
  if (item.Command.Number % 500 != kScriptOpen) return false;
  const app_core::TOpen_Request* request = app_core::Open_Request_Of(item.Action());
  return request != nullptr && request->Work == work;
}

}  // namespace

void Show_Work_Items(int32_t work) {
  const std::vector<app_core::TProgram_Menu_Item*> items = app_core::Menu_Item_List();
  for (app_core::TProgram_Menu_Item* item : items)
    if (work_item(*item, work)) item->Action()->setVisible(true);
}

void Hide_Work_Items(int32_t work) {
  const app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  // An index outside the list gives no entry; matching items are then hidden and not deleted.
  const app_core::TReference_Work_Info* entry = work >= 0 && work < works.Count() ? works.Get_Item(work) : nullptr;
  const bool discarded = entry != nullptr && entry->Excluded();
  // Guarded: freeing an item frees its sub-items too, which may come later in the walk.
  std::vector<QPointer<QAction>> items;
  for (app_core::TProgram_Menu_Item* item : app_core::Menu_Item_List()) items.emplace_back(item->Action());
  // Walks a copy of the list backwards, because deleting an item also takes it out of the filed
  // items. A sub-item deleted along with its owner shows up as a null pointer and is skipped.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->isNull()) continue;
    app_core::TProgram_Menu_Item* item = app_core::As_Menu_Item(it->data());
    if (item == nullptr || !work_item(*item, work)) continue;
    if (discarded) delete it->data();
    else (*it)->setVisible(false);
  }
}

void Insert_Menu_Item_Sorted(QMenu* menu, QAction* item, bool after_separator) {
  if (menu == nullptr || item == nullptr) return;
  const QList<QAction*> children = menu->actions();
  // The first separator splits the menu, and only one side of it is searched. For Alpha, Delta,
  // separator, Zeta the range is 0 to 2 before the separator and 3 to 4 after it. Without a
  // separator it is the whole menu.
  qsizetype begin = 0, end = children.size();
  for (qsizetype i = 0; i < children.size(); ++i)
    if (children[i]->text() == "-" || children[i]->isSeparator()) {
      if (after_separator) begin = i + 1;
      else end = i;
      break;
    }
  // The entries in the range are taken to be sorted already. In the menu above "&Beta" goes before
  // Delta, and "Echo" passes Delta and lands just before the separator. A caption equal to an
  // existing one goes after it.
  const std::string key = caption_key(item->text());
  for (qsizetype i = begin; i < end; ++i)
    if (caption_key(children[i]->text()) > key) {
      menu->insertAction(children[i], item);
      return;
    }
  // After the range's last child: before the entry that follows the range, if any.
  menu->insertAction(end < children.size() ? children[end] : nullptr, item);
}

// Captions are cut at the tab but the text sought is not, so it must be given without its key:
// "open" finds "&Open\tCtrl+O". The first match is returned, null if there is none.
QAction* Find_Menu_Item_By_Caption(QMenu* menu, const std::string& text) {
  if (menu == nullptr) return nullptr;
  std::string key = text;
  key.erase(std::remove(key.begin(), key.end(), '&'), key.end());
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (QAction* child : menu->actions())
    if (caption_key(child->text()) == key) return child;
  return nullptr;
}

void Free_Menu_Items(QMenu* menu) {
  if (menu == nullptr) return;
  // Works on a copy of the list, since each removal changes the menu's own. The menu itself stays,
  // empty; sub-items of a deleted item go with it.
  const QList<QAction*> children = menu->actions();
  for (qsizetype i = children.size(); i-- > 0;) {
    menu->removeAction(children[i]);
    delete children[i];
  }
}

TVLDR_Popup_Menu::TVLDR_Popup_Menu(QWidget* owner) : QMenu(owner) {}

void TVLDR_Popup_Menu::Popup(int32_t x, int32_t y) {
  // The right click that opens the menu must not be remembered: Click would take the choice of an
  // entry for a right click and show the tool properties first. The position is in screen
  // coordinates, and the call returns while the menu is still open.
  Clear_Last_Released_Input();
  popup(QPoint(x, y));
}

}  // namespace app_shell
