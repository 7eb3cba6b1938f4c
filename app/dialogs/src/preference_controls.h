#pragma once
// The makers of the Preferences dialog's named controls, shared by its pages.
#include <QString>
#include <string>

#include "app_core/help.h"
#include "app_shell/vldr_dialog.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs::preference_controls {

inline QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

// A control named as the preference table names it, with its help context (none for 0).
template <typename Control>
Control* named(Control* control, const std::string& name, int32_t help_context) {
  control->setObjectName(QString::fromStdString(name));
  if (help_context != 0) control->setProperty(app_core::HELP_CONTEXT_PROPERTY, help_context);
  return control;
}

// A captioned group of a page.
inline app_shell::TVLDR_Group* new_group(QWidget* parent, const char* name, const std::string& title,
                                         int32_t help_context) {
  auto* group = named(new app_shell::TVLDR_Group(parent), name, help_context);
  group->setTitle(text_of(title));
  return group;
}

template <typename Button>
Button* new_button(QWidget* group, const std::string& name, const std::string& caption, int32_t help_context) {
  return named(new Button(text_of(caption), group), name, help_context);
}

}  // namespace app_dialogs::preference_controls
