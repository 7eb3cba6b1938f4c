/*
 * Asks for the repeat and shuffle options and also stores them: the music pane keeps the dialog
 * object and reads its two check boxes directly. A tick therefore counts as soon as it is made,
 * even while the dialog is still open. Each showing notes the states of the boxes, and closing
 * with anything but OK restores them.
 */
#include "app_dialogs/music_options_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_core/help.h"
#include "app_display/control_properties.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {
// Serves both as the dialog's own help context and as the page the Help button opens, so the two
// stay in step.
constexpr int32_t MUSIC_OPTIONS_HELP_CONTEXT = 28500;
}  // namespace

TMusic_Options_Dialog::TMusic_Options_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  using platform::ui::toolkit_text;
  setObjectName(QStringLiteral("Music_Options_Dialog"));
  setWindowTitle(QStringLiteral("Music playback options"));
  display::Set_Control_Help_Context(this, MUSIC_OPTIONS_HELP_CONTEXT);
  // A QCheckBox starts unticked, so both options are off until the user turns them on.
  Repeat_Mode = new QCheckBox(QStringLiteral("Repeat mode"), this);
  Repeat_Mode->setObjectName(QStringLiteral("Repeat_Mode"));
  Shuffle = new QCheckBox(QStringLiteral("Shuffle"), this);
  Shuffle->setObjectName(QStringLiteral("Shuffle"));
  OK_Button = new QPushButton(toolkit_text(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName(QStringLiteral("OK_Button"));
  OK_Button->setDefault(true);
  Cancel_Button = new QPushButton(toolkit_text(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
  Help_Button = new QPushButton(toolkit_text(foundation::Msg_Help_138()), this);
  Help_Button->setObjectName(QStringLiteral("Help_Button"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {OK_Button, Cancel_Button, Help_Button}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Repeat_Mode);
  layout->addWidget(Shuffle);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Help_Button, &QPushButton::clicked, this,
          [] { app_core::Show_Help_Context(MUSIC_OPTIONS_HELP_CONTEXT, false); });
  resize(sizeHint());
}

// Noted at each showing and not in the constructor, because the dialog is reused: once Shuffle was
// ticked and accepted, a later Cancel has to return to ticked.
void TMusic_Options_Dialog::showEvent(QShowEvent* event) {
  app_shell::TDialog::showEvent(event);
  shown_repeat_ = Repeat_Mode->isChecked();
  shown_shuffle_ = Shuffle->isChecked();
}

void TMusic_Options_Dialog::done(int result) {
  // Anything but OK (Cancel, Escape, the window's close box) puts the shown states back.
  if (result != app_shell::mrOk) {
    Repeat_Mode->setChecked(shown_repeat_);
    Shuffle->setChecked(shown_shuffle_);
  }
  app_shell::TDialog::done(result);
}

}  // namespace app_dialogs
