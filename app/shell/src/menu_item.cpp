// The program's menu item.
#include "app_shell/menu_item.h"

#include "foundation/utility_numbers.h"

namespace app_shell {

TVLDR_Menu_Item::TVLDR_Menu_Item(QObject* owner) : QAction(owner), serial_(foundation::utility::Next_Serial_Number()) {}

TVLDR_Menu_Item::~TVLDR_Menu_Item() {
  setMenu(static_cast<QMenu*>(nullptr));
  menu_.reset();
}

void TVLDR_Menu_Item::Add_Item(app_core::TProgram_Menu_Item* item) {
  if (item == nullptr) return;
  if (!menu_) {
    menu_ = std::make_unique<QMenu>();
    menu_->setTitle(text());
    setMenu(menu_.get());
  }
  // The item owns its sub-items, as a menu owns its entries.
  item->Action()->setParent(this);
  menu_->addAction(item->Action());
}

void TVLDR_Menu_Item::Assign(const app_core::TProgram_Menu_Item& source) {
  auto& from = const_cast<app_core::TProgram_Menu_Item&>(source);
  QAction* action = from.Action();
  setText(action->text());
  setStatusTip(action->statusTip());
  setToolTip(action->toolTip());
  setCheckable(action->isCheckable());
  setChecked(action->isChecked());
  setEnabled(action->isEnabled());
  setVisible(action->isVisible());
  setShortcut(action->shortcut());
  setData(action->data());
  setProperty("helpContext", action->property("helpContext"));
  Class_Name = source.Class_Name;
  Group_Index = source.Group_Index;
  Mirror_Button = source.Mirror_Button;
  app_core::Set_Menu_Item_Command(*this, source.Command);
  Toggle_Command = source.Toggle_Command;
  Free_Parameters = source.Free_Parameters;
}

}  // namespace app_shell
