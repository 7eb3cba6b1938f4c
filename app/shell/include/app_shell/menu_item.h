#pragma once
// The program's menu item: an action that carries a command, optionally a second command that
// flips its check mark, the window template it is meant for and the speed button that mirrors
// it. Its sub-items are the actions of its menu, made on the first Add_Item; it owns them.
#include <QAction>
#include <QMenu>
#include <memory>

#include "app_core/program_controls.h"

namespace app_shell {

class TVLDR_Menu_Item : public QAction, public app_core::TProgram_Menu_Item {
 public:
  explicit TVLDR_Menu_Item(QObject* owner = nullptr);
  ~TVLDR_Menu_Item() override;

  QAction* Action() override { return this; }
  void Add_Item(app_core::TProgram_Menu_Item* item) override;
  void Assign(const app_core::TProgram_Menu_Item& source) override;
  int32_t Serial() const { return serial_; }

 private:
  std::unique_ptr<QMenu> menu_;
  int32_t serial_ = 0;
};

}  // namespace app_shell
