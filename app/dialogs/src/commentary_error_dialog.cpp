/*
 * Puts up a modal question with Yes, No, Cancel and Help buttons and a check box that stops it
 * being asked. The constructor builds the labels and buttons but leaves Message_Label empty, so
 * the caller has to set its text before showing the dialog. Yes, No and Cancel each end the dialog
 * with their own result code, while Help and the check box act at once and leave it open. A plain
 * Esc is answered as No.
 */
#include "app_dialogs/commentary_error_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_core/help.h"
#include "app_core/preferences.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t COMMENTARY_ERROR_HELP_CONTEXT = 27;
// The help context that names the preference "Commentary\Warning".
constexpr int32_t COMMENTARY_WARNING_PREFERENCE = 222;

}  // namespace

TCommentary_Error_Dialog::TCommentary_Error_Dialog() {
  setObjectName(QStringLiteral("Commentary_Error_Dialog"));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, COMMENTARY_ERROR_HELP_CONTEXT);
  // A starting title only; Ask_Commentary_Question replaces it with the caption it is given.
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Error_188()));
  Message_Label = new QLabel(this);
  Message_Label->setWordWrap(true);
  Question_Label = new QLabel(platform::ui::toolkit_text(foundation::Msg_Do_You_Wish_To_Go_273()), this);
  Commentary_Error_Yes = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Yes_161()), this);
  Commentary_Error_No = new QPushButton(platform::ui::toolkit_text(foundation::Msg_No_142()), this);
  Commentary_Error_Cancel = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_127()), this);
  Commentary_Error_Help = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_137()), this);
  Do_Not_Ask_Box = new QCheckBox(platform::ui::toolkit_text(foundation::Msg_Dont_Ask_This_Question_Again_271()), this);
  Commentary_Error_Yes->setDefault(true);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {Commentary_Error_Yes, Commentary_Error_No, Commentary_Error_Cancel, Commentary_Error_Help})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Message_Label);
  layout->addWidget(Question_Label);
  layout->addLayout(buttons);
  layout->addWidget(Do_Not_Ask_Box);

  connect(Commentary_Error_Yes, &QPushButton::clicked, this, [this] { done(app_shell::mrYes); });
  connect(Commentary_Error_No, &QPushButton::clicked, this, [this] { done(app_shell::mrNo); });
  connect(Commentary_Error_Cancel, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Commentary_Error_Help, &QPushButton::clicked, this,
          [] { app_core::Show_Help_Context(COMMENTARY_ERROR_HELP_CONTEXT, false); });
  // The preference is saved on the click itself, so it holds even if the dialog is then cancelled.
  // The box is the negative of the preference: a checked box stores Commentary_Warning as false.
  connect(Do_Not_Ask_Box, &QCheckBox::clicked, this, [this](bool checked) {
    app_core::Preferences().Commentary_Warning = !checked;
    app_core::Preferences().Save_Preference(COMMENTARY_WARNING_PREFERENCE);
  });
}

void TCommentary_Error_Dialog::keyPressEvent(QKeyEvent* event) {
  // No and Cancel both take Esc; No stands first and answers it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // The click runs the button's own handler, so Esc ends with mrNo just as the mouse does.
    // Returning here keeps the base class from handling the key as well.
    Commentary_Error_No->click();
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

}  // namespace app_dialogs
