// TStrongs_Number_Dialog ("Strong's Number").
#include "app_dialogs/strongs_number_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app_core/help.h"
#include "app_core/reference_texts.h"
#include "app_display/int_edit.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// The id is stored as a dynamic property on the widget, so the help context travels with the
// control and needs no lookup table here.
void set_help(QWidget* control, int32_t context) { control->setProperty(app_core::HELP_CONTEXT_PROPERTY, context); }

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

}  // namespace

// Widgets are built and given their starting values before any signal is connected, because
// Validate() dereferences Strongs_Number_OK, which is created near the end. The closing Validate()
// call then sets the first enabled state of OK.
TStrongs_Number_Dialog::TStrongs_Number_Dialog(QWidget* owner) : app_shell::TDialog(owner) {
  setObjectName("Strongs_Number_Dialog");
  setWindowTitle(text_of(foundation::Msg_Strongs_Number_223()));
  set_help(this, HELP_CONTEXT);
  resize(539, 339);
  auto* column = new QVBoxLayout(this);

  // The panel is a real widget, not a bare layout, so label and combo can be shown or hidden as
  // one. Zero margins keep it flush with the number row below.
  RW_Panel_Widget = new QWidget(this);
  RW_Panel_Widget->setObjectName("RW_Panel");
  auto* rw_row = new QHBoxLayout(RW_Panel_Widget);
  rw_row->setContentsMargins(0, 0, 0, 0);
  Label2 = new QLabel(text_of(foundation::Msg_Reference_Work_415()), RW_Panel_Widget);
  RefWorks = new QComboBox(RW_Panel_Widget);
  set_help(RefWorks, 5904);
  rw_row->addWidget(Label2);
  rw_row->addWidget(RefWorks, 1);
  column->addWidget(RW_Panel_Widget);

  auto* number_row = new QHBoxLayout;
  Label1 = new QLabel(text_of(foundation::Msg_Enter_Strongs_Number_276()), this);
  Strongs_Number = new display::TInt_Edit(this);
  Strongs_Number->setText("1");
  set_help(Strongs_Number, 5905);
  number_row->addWidget(Label1);
  number_row->addWidget(Strongs_Number, 1);
  column->addLayout(number_row);

  Testament = new QGroupBox(text_of(foundation::Msg_Testament_500()), this);
  set_help(Testament, 5906);
  auto* testament_column = new QVBoxLayout(Testament);
  Old_Testament_Button = new QRadioButton(text_of(foundation::Msg_Old_Testament_399()), Testament);
  New_Testament_Button = new QRadioButton(text_of(foundation::Msg_New_Testament_378()), Testament);
  // The group gives both radio buttons one shared click signal; its parent, Testament, owns it.
  auto* group = new QButtonGroup(Testament);
  group->addButton(Old_Testament_Button);
  group->addButton(New_Testament_Button);
  testament_column->addWidget(Old_Testament_Button);
  testament_column->addWidget(New_Testament_Button);
  New_Testament_Button->setChecked(true);
  column->addWidget(Testament);

  auto* buttons = new QHBoxLayout;
  Strongs_Number_OK = new QPushButton(text_of(foundation::Msg_OK_145()), this);
  Strongs_Number_OK->setDefault(true);
  set_help(Strongs_Number_OK, 5901);
  Strongs_Number_Cancel = new QPushButton(text_of(foundation::Msg_Cancel_128()), this);
  set_help(Strongs_Number_Cancel, 5902);
  Strongs_Number_Help = new QPushButton(text_of(foundation::Msg_Help_138()), this);
  set_help(Strongs_Number_Help, 5903);
  buttons->addStretch(1);
  for (QPushButton* button : {Strongs_Number_OK, Strongs_Number_Cancel, Strongs_Number_Help}) buttons->addWidget(button);
  column->addLayout(buttons);
  column->addStretch(1);

  // Only OK and Cancel end the dialog through done(); Help leaves it open with its input intact.
  connect(Strongs_Number_OK, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  connect(Strongs_Number_Cancel, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Strongs_Number_Help, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(HELP_CONTEXT, false); });
  // textChanged also fires for setText(), so a number set from code is checked too.
  connect(Strongs_Number, &QLineEdit::textChanged, this, [this] { Validate(); });
  // buttonClicked fires for clicks but not for setChecked(), so code that switches testament must
  // call Validate() itself.
  connect(group, &QButtonGroup::buttonClicked, this, [this] { Validate(); });
  Strongs_Number->setFocus();
  Validate();
}

// The prefix keeps equal numbers in the two testaments apart: the starting state gives "NT:1", and
// choosing the other button gives "OT:1". An empty field leaves just the prefix.
std::string TStrongs_Number_Dialog::Number_Text() const {
  return std::string(New_Testament_Button->isChecked() ? "NT:" : "OT:") +
         platform::ui::stored_text(Strongs_Number->text());
}

// Zero counts as a valid key; only a negative result disables OK.
void TStrongs_Number_Dialog::Validate() { Strongs_Number_OK->setEnabled(Strongs_Lookup(*this) >= 0); }

// The key is worked out afresh from the current controls on each call, so it follows later edits.
int32_t Strongs_Lookup(const TStrongs_Number_Dialog& dialog) { return app_core::Strongs_Number_Key(dialog.Number_Text()); }

}  // namespace app_dialogs
