/*
 * Lets the user pick one of seven print operations and, if wanted, make it the default. The
 * constructor builds the radio buttons, Run checks the starting option, shows the dialog and
 * returns the chosen code or -1. A click on an option goes through show_option, which refreshes
 * the hint and the default checkbox. Ticking that checkbox stores the preference at once, so Run
 * first notes the old default in shown_default_, and unticking or Cancel writes it back. One code,
 * 0 to 6, indexes the enabled flags, captions, object names, help pages and Options alike, so
 * their orders must agree.
 */
#include "app_dialogs/print_options_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "app_core/help.h"
#include "app_core/modal_watch.h"
#include "app_core/preferences.h"
#include "app_dialogs/guided_help.h"
#include "app_script/global_print_commands.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t kHelp_Print_Options = 7300;
constexpr int32_t kCodes = 7;

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

// A function-local static, empty until Set_Print_Options_Watcher fills it; Run hands it to
// Modal_May_Show.
std::function<void(TPrintOptionsDlg&)>& watcher() {
  static std::function<void(TPrintOptionsDlg&)> held;
  return held;
}

// A stored code past the last option counts as 0, since Run uses the result as an index into
// Options: a stored 6 stays 6, a stored 7 gives 0.
int32_t stored_default() {
  const int32_t code = app_core::Preferences().Default_Printing;
  return code < kCodes ? code : 0;
}

}  // namespace

// Code 3 gives POD_Reference_Work.htm; a code outside 0 to 6 gives an empty string instead of
// reading past the table.
const char* Print_Option_Page(int32_t code) {
  static const char* const pages[kCodes] = {"POD_Selection.htm", "POD_Page.htm",    "POD_Article.htm",
                                            "POD_Reference_Work.htm", "POD_Answers.htm", "POD_Questions.htm",
                                            "POD_Questions_And_Answers.htm"};
  return code >= 0 && code < kCodes ? pages[code] : "";
}

TPrintOptionsDlg::TPrintOptionsDlg(const std::array<bool, 7>& enabled, QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("PrintOptionsDlg");
  setWindowTitle(QStringLiteral("Print"));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Print_Options);
  auto* layout = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(text_of(foundation::Msg_Print_Options_1567()), this);
  GroupBox1->setObjectName("GroupBox1");
  auto* options = new QVBoxLayout(GroupBox1);
  const std::string captions[kCodes] = {foundation::Msg_Selection_1568(),     foundation::Msg_Page_1569(),
                                        foundation::Msg_Article_1570(),       foundation::Msg_Reference_Work_1571(),
                                        foundation::Msg_Answers_Only_1572(),  foundation::Msg_Questions_Only_1573(),
                                        foundation::Msg_Questions_And_Answers_1574()};
  const char* names[kCodes] = {"Selection",   "Page",          "Article",
                               "ReferenceWork", "AnswersOnly", "QuestionsOnly", "QuestionsAndAnswers"};
  for (int32_t code = 0; code < kCodes; ++code) {
    // The buttons share GroupBox1 as parent, which makes Qt treat them as exclusive: checking one
    // unchecks the rest.
    Options[code] = new QRadioButton(text_of(captions[code]), GroupBox1);
    Options[code]->setObjectName(names[code]);
    Options[code]->setEnabled(enabled[code]);
    options->addWidget(Options[code]);
    // The clicked signal comes from the user and not from setChecked, which is why Run has to call
    // show_option itself.
    QObject::connect(Options[code], &QRadioButton::clicked, this, [this] { show_option(); });
  }
  layout->addWidget(GroupBox1);
  Help_Hint = new QTextBrowser(this);
  Help_Hint->setObjectName("Help_Hint");
  Help_Hint->setFixedHeight(42);
  Help_Hint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Help_Hint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(Help_Hint);
  DefaultCheckBox = new QCheckBox(this);
  DefaultCheckBox->setObjectName("DefaultCheckBox");
  layout->addWidget(DefaultCheckBox);
  auto* buttons = new QHBoxLayout;
  Print_Button = new QPushButton(text_of(foundation::Msg_Print_1575()), this);
  Cancel_Button = new QPushButton(text_of(foundation::Msg_Cancel_128()), this);
  Help_Button = new QPushButton(text_of(foundation::Msg_Help_138()), this);
  Setup_Button = new QPushButton(text_of(foundation::Msg_Setup_1566()), this);
  Print_Button->setObjectName("Print_Button");
  Cancel_Button->setObjectName("Cancel_Button");
  Help_Button->setObjectName("Help_Button");
  Setup_Button->setObjectName("Setup_Button");
  Print_Button->setDefault(true);
  for (QPushButton* button : {Print_Button, Cancel_Button, Help_Button, Setup_Button}) buttons->addWidget(button);
  layout->addLayout(buttons);

  // With default 1 on opening, choosing 4 and ticking stores 4; unticking stores 1 again.
  QObject::connect(DefaultCheckBox, &QCheckBox::clicked, this,
                   [this](bool checked) { set_default(checked ? Chosen() : shown_default_); });
  QObject::connect(Print_Button, &QPushButton::clicked, this, [this] {
    if (DefaultCheckBox->isChecked()) set_default(Chosen());
    accept();
  });
  // A default stored by the checkbox while the dialog was open is undone here before the dialog
  // closes.
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, [this] {
    set_default(shown_default_);
    reject();
  });
  QObject::connect(Setup_Button, &QPushButton::clicked, this, [] { app_script::Run_Print_Command(248); });
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Print_Options, false); });
}

// Falls back to the stored default when no option is checked, so the result can be used as a code
// in either case.
int32_t TPrintOptionsDlg::Chosen() const {
  for (int32_t code = kCodes - 1; code >= 0; --code)
    if (Options[code]->isChecked()) return code;
  return stored_default();
}

// Compares with the corrected default, so an unchanged code causes no save and no log line. A
// failed save is caught and added to the log text, and the dialog carries on.
void TPrintOptionsDlg::set_default(int32_t code) {
  if (code == stored_default()) return;
  app_core::Preferences().Default_Printing = uint8_t(code);
  std::string line = "Print options: default print operation " + std::to_string(code);
  try {
    app_core::Preferences().Save_Options({"Default Printing"});
  } catch (const std::exception& error) {
    // The choice holds for this run; the log says that it was not stored.
    line += ", not stored: " + std::string(error.what());
  }
  foundation::Log_Message(line, foundation::LOG_Other);
  foundation::Log_Outdent();
}

void TPrintOptionsDlg::show_option() {
  const int32_t code = Chosen();
  const std::string page = Guided_Help_Page(Print_Option_Page(code));
  Help_Hint->setHtml(platform::ui::toolkit_text(page));
  // This caption stays only if no option is checked. Otherwise the checked option's text replaces
  // it, without the ampersand that marks its access key.
  QString caption = QStringLiteral("Error");
  for (QRadioButton* option : Options)
    if (option->isChecked()) caption = option->text().remove('&');
  DefaultCheckBox->setText(text_of(foundation::Substitute_1(foundation::Msg_Make_The_Default_Print_Operation_1577(),
                                                            platform::ui::stored_text(caption))));
  // The tick follows the option on show: moving from the default option to another clears it. As
  // setChecked emits no clicked signal, this stores nothing.
  DefaultCheckBox->setChecked(code == stored_default());
}

// Returns the chosen code after Print, and -1 when the dialog was cancelled or could not be shown.
int32_t TPrintOptionsDlg::Run() {
  // Must be set before the dialog shows, because the Cancel and checkbox handlers write this value
  // back.
  shown_default_ = stored_default();
  // The stored default is checked when the pane offers it; otherwise the first option it offers
  // (a disabled choice checked could be neither changed with the keys nor printed). The stored
  // default itself stays as it is. With nothing offered the stored default is shown.
  int32_t checked = shown_default_;
  // With default 2 disabled and options 1 and 4 enabled, option 1 is checked while shown_default_
  // stays 2.
  if (!Options[checked]->isEnabled())
    for (int32_t code = 0; code < kCodes; ++code)
      if (Options[code]->isEnabled()) {
        checked = code;
        break;
      }
  Options[checked]->setChecked(true);
  // The keyboard starts on the chosen option, so that the arrow keys choose another.
  if (Options[checked]->isEnabled()) Options[checked]->setFocus();
  // Fills the hint and the checkbox for the starting option, for which no click has arrived.
  show_option();
  if (!app_core::Modal_May_Show(*this, watcher(), "Print options dialog not shown: no screen")) return -1;
  return Show_Modal() == QDialog::Accepted ? Chosen() : -1;
}

void Set_Print_Options_Watcher(std::function<void(TPrintOptionsDlg&)> held) { watcher() = std::move(held); }

}  // namespace app_dialogs
