/*
 * Fills a menu with entries for the open windows and keeps the active one checked. The entries
 * carry their command number as a property, and a later rebuild finds and deletes them by it,
 * leaving the menu's other actions alone.
 */
#include "app_shell/window_menu_list.h"

#include <QAction>
#include <QMenu>

#include "app_core/help.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Window_More = 192, kScript_Window_1 = 193, kWindow_Entries = 9;

// -1 stands for an action without the property, one that this list did not add.
int32_t command_of(const QAction* action) {
  const QVariant value = action->property(WINDOW_LIST_COMMAND_PROPERTY);
  return value.isValid() ? value.toInt() : -1;
}

}  // namespace

void Rebuild_Window_List(QMenu& menu, const std::vector<QString>& captions, int32_t active,
                         const std::function<void(int32_t number)>& run) {
  // actions() returns a copy of the list, so removing while looping is sound.
  for (QAction* action : menu.actions())
    if (command_of(action) >= 0) {
      menu.removeAction(action);
      delete action;
    }
  if (captions.empty()) return;
  QAction* separator = menu.addSeparator();
  // Number 0 marks the separator as the list's own, so the next rebuild removes it too.
  separator->setProperty(WINDOW_LIST_COMMAND_PROPERTY, 0);
  auto add = [&](int32_t number, const QString& text, const QString& hint, int32_t help_context) {
    QAction* action = menu.addAction(text);
    action->setProperty(WINDOW_LIST_COMMAND_PROPERTY, number);
    action->setProperty(app_core::HELP_CONTEXT_PROPERTY, help_context);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    // run is copied into the connection because the entries outlive this call.
    QObject::connect(action, &QAction::triggered, &menu, [run, number] {
      if (run) run(number);
    });
    return action;
  };
  for (int32_t i = 0; i < int32_t(captions.size()); ++i) {
    if (i == kWindow_Entries) {
      add(kScript_Window_More, platform::ui::toolkit_text(foundation::Msg_More_Windows_826()),
          QStringLiteral("Choose from all children windows"), 1650);
      break;
    }
    QAction* entry = add(kScript_Window_1 + i, QStringLiteral("&%1 %2").arg(i + 1).arg(captions[size_t(i)]),
                         QStringLiteral("Go to %1").arg(captions[size_t(i)]), 1651);
    entry->setCheckable(true);
    entry->setChecked(i == active);
  }
}

void Check_Window_List(QMenu& menu, int32_t active) {
  for (QAction* action : menu.actions()) {
    const int32_t number = command_of(action);
    // Window entries are 193 to 201; the separator (0) and the 192 entry are passed over.
    if (number >= kScript_Window_1 && number < kScript_Window_1 + kWindow_Entries)
      action->setChecked(number - kScript_Window_1 == active);
  }
}

}  // namespace app_shell
