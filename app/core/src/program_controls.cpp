// The lists of live program speed buttons and menu items, and the registered command shell.
#include "app_core/program_controls.h"

#include <QPointer>
#include <QVariant>
#include <algorithm>

#include "app_core/menu_command_index.h"
#include "app_core/style_2_1_controls.h"

namespace app_core {

namespace {

// A local static, so that a button constructed during start-up finds the list ready.
std::vector<TProgram_Speed_Button*>& buttons() {
  static std::vector<TProgram_Speed_Button*> list;
  return list;
}

std::vector<TProgram_Speed_Button*>& style_2_1_buttons() {
  static std::vector<TProgram_Speed_Button*> list;
  return list;
}

// The controls of the "2.1 Style buttons" preference (0) and their counterparts (1).
std::vector<QPointer<QWidget>>& style_2_1_controls(bool counterparts) {
  // QPointer turns null by itself when its widget is destroyed, so these controls need no
  // destructor that signs them off, unlike the speed buttons and menu items.
  static std::vector<QPointer<QWidget>> lists[2];
  return lists[counterparts ? 1 : 0];
}

std::vector<TProgram_Menu_Item*>& items() {
  static std::vector<TProgram_Menu_Item*> list;
  return list;
}

// Takes out the first match and does nothing when the entry is absent. That lets the button's
// destructor call it for the 2.1 list without knowing whether the button was ever added there.
template <typename T>
void drop(std::vector<T*>& list, T* entry) {
  auto it = std::find(list.begin(), list.end(), entry);
  if (it != list.end()) list.erase(it);
}

// Held but not owned: nothing here deletes the shell.
TCommand_Shell* shell_ = nullptr;

}  // namespace

// Construction is the registration, so the list follows the order in which the buttons were made.
TProgram_Speed_Button::TProgram_Speed_Button() { buttons().push_back(this); }
TProgram_Speed_Button::~TProgram_Speed_Button() {
  drop(buttons(), this);
  drop(style_2_1_buttons(), this);
  // A menu item that this button mirrored no longer reaches it.
  for (TProgram_Menu_Item* item : items())
    if (item->Mirror_Button == this) item->Mirror_Button = nullptr;
}

TProgram_Menu_Item::TProgram_Menu_Item() { items().push_back(this); }

TProgram_Menu_Item::~TProgram_Menu_Item() {
  Unfile_Menu_Item(*this);
  drop(items(), this);
}

// The item and the button that mirrors it change together. The button's destructor clears
// Mirror_Button, so the pointer is either null or a living button.
void TProgram_Menu_Item::Set_Is_Enabled(bool enabled) {
  Action()->setEnabled(enabled);
  if (Mirror_Button != nullptr) Mirror_Button->Button()->setEnabled(enabled);
}

bool TProgram_Menu_Item::Is_Enabled() { return Action()->isEnabled(); }

// Gives null for an action of another class, which callers use to skip such actions.
TProgram_Menu_Item* As_Menu_Item(QAction* action) { return dynamic_cast<TProgram_Menu_Item*>(action); }

TProgram_Speed_Button* As_Speed_Button(QObject* control) {
  return dynamic_cast<TProgram_Speed_Button*>(control);
}

TProgram_Toolbar* As_Toolbar(QObject* control) { return dynamic_cast<TProgram_Toolbar*>(control); }

// Goes one level down only and leaves out actions that are not program menu items, so positions in
// the result can differ from positions in the menu. An item without a menu gives an empty list.
std::vector<TProgram_Menu_Item*> Sub_Items(TProgram_Menu_Item& item) {
  std::vector<TProgram_Menu_Item*> out;
  QMenu* menu = item.Action()->menu();
  if (menu == nullptr) return out;
  for (QAction* action : menu->actions())
    if (TProgram_Menu_Item* sub = As_Menu_Item(action)) out.push_back(sub);
  return out;
}

std::vector<TProgram_Menu_Item*> Menu_Bar_Items(QMenuBar& bar) {
  std::vector<TProgram_Menu_Item*> out;
  for (QAction* action : bar.actions())
    if (TProgram_Menu_Item* item = As_Menu_Item(action)) out.push_back(item);
  return out;
}

void Move_To_Parent(QWidget* control, QWidget* parent) {
  if (control == nullptr || control->parentWidget() == parent) return;
  // setParent hides a widget, so its state is noted beforehand. isHidden is used because it tells
  // whether the control itself was hidden; isVisible would also be false when merely an ancestor
  // is hidden, and the control would then stay hidden after the move.
  const bool hidden = control->isHidden();
  control->setParent(parent);
  if (!hidden) control->show();
}

int32_t Control_Tag(const QWidget* control) {
  if (control == nullptr) return 0;
  // A "tag" property takes precedence, even over a speed button's own tag; with neither, or with
  // no control, the answer is 0.
  const QVariant tag = control->property("tag");
  if (tag.isValid()) return tag.toInt();
  // A program speed button answers its own tag: several hundred of them keep no property for it.
  if (const auto* button = dynamic_cast<const TProgram_Speed_Button*>(control)) return button->Tag();
  return 0;
}

// This is the live list, not a copy: making or destroying a button while looping over it
// invalidates the loop.
const std::vector<TProgram_Speed_Button*>& Speed_Button_List() { return buttons(); }
const std::vector<TProgram_Menu_Item*>& Menu_Item_List() { return items(); }

void Add_Style_2_1_Button(TProgram_Speed_Button* button) {
  std::vector<TProgram_Speed_Button*>& list = style_2_1_buttons();
  // Null and repeated buttons are ignored, so adding is harmless to repeat.
  if (button != nullptr && std::find(list.begin(), list.end(), button) == list.end()) list.push_back(button);
}

const std::vector<TProgram_Speed_Button*>& Style_2_1_Button_List() { return style_2_1_buttons(); }

void Add_Style_2_1_Control(QWidget* control, bool counterpart) {
  if (control == nullptr) return;
  std::vector<QPointer<QWidget>>& list = style_2_1_controls(counterpart);
  // Controls gone meanwhile leave the list.
  std::erase_if(list, [](const QPointer<QWidget>& kept) { return kept.isNull(); });
  if (std::find(list.begin(), list.end(), control) == list.end()) list.emplace_back(control);
}

// Returns a fresh list of plain pointers to the controls alive now. A caller that keeps it longer
// has no warning when one of them is destroyed.
std::vector<QWidget*> Style_2_1_Controls(bool counterparts) {
  std::vector<QWidget*> out;
  for (const QPointer<QWidget>& control : style_2_1_controls(counterparts))
    if (!control.isNull()) out.push_back(control.data());
  return out;
}

// A null argument withdraws the shell, which must happen before the shell is destroyed.
void Set_Command_Shell(TCommand_Shell* shell) { shell_ = shell; }

TCommand_Shell& Command_Shell() {
  // Throws when no shell is registered; code that may run without one asks Has_Command_Shell
  // first.
  if (shell_ == nullptr) throw ENo_Command_Shell();
  return *shell_;
}

bool Has_Command_Shell() { return shell_ != nullptr; }

}  // namespace app_core
