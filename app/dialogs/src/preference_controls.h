#pragma once
// The makers of the Preferences dialog's named controls, shared by its pages.
#include <QString>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app_core/help.h"
#include "app_shell/vldr_dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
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

// A settings file holds some hundred short lines; a file far larger is no settings file.
constexpr size_t kLargest_Settings_File = 1 << 20;

enum class TSettings_Read { Read, Unreadable, Too_Large };

// The bytes of a settings file. Only a plain file is opened (a pipe or device could block or never
// end), and its size is looked at before anything is read: a file larger than a settings file
// can be is Too_Large and left unread, as is one that grew past it while it was read.
inline TSettings_Read Read_Settings_File(const std::string& file_name, std::string& bytes) {
  bytes.clear();
  struct stat status {};
  if (::stat(platform::resolve_path(file_name).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return TSettings_Read::Unreadable;
  platform::File file;
  if (!file.open(file_name, platform::ACCESS_READ, platform::SHARE_READ_WRITE, platform::OPEN_EXISTING))
    return TSettings_Read::Unreadable;
  const uint64_t size = file.size();
  if (size == UINT64_MAX) return TSettings_Read::Unreadable;
  if (size > kLargest_Settings_File) return TSettings_Read::Too_Large;
  // One byte more than a settings file may hold: a file that grew past it shows as too large.
  bytes.resize(kLargest_Settings_File + 1);
  size_t done = 0;
  if (!file.read_at(0, bytes.data(), bytes.size(), &done)) {
    bytes.clear();
    return TSettings_Read::Unreadable;
  }
  if (done > kLargest_Settings_File) {
    bytes.clear();
    return TSettings_Read::Too_Large;
  }
  bytes.resize(done);
  return TSettings_Read::Read;
}

}  // namespace app_dialogs::preference_controls
