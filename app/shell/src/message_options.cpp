/*
 * Lets the user choose what the message log records and tells the log about the program. One
 * dialog holds a switch for each log category, and opens a second one with a box for each named
 * window message. Category boxes act as soon as they are toggled; OK only adds saving them to a
 * file. The second dialog is made on first demand, and from then on its boxes decide which window
 * messages are logged. The log host creates the first dialog as the log's switches, and the dialog
 * releases itself from the log when destroyed.
 */
#include "app_shell/message_options.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app_shell/main_form.h"
#include "foundation/startup.h"
#include "foundation/utility_texts.h"
#include "platform/files.h"

namespace app_shell {

namespace {

constexpr const char* kSwitches_File = "VLDRMO.CFG";

// The numbers whose logging floods the log: WM_PAINT, WM_NCMOUSEMOVE, the caret-blink timer and
// WM_MOUSEMOVE.
bool Quiet_By_Default(int64_t number) { return number == 15 || number == 160 || number == 280 || number == 512; }

}  // namespace

TWindows_Options_Dialog::TWindows_Options_Dialog(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("Windows_Options_Dialog"));
  setWindowTitle(QStringLiteral("Windows Messages"));
  Dialog_Style = false;
  // The boxes stand one under the other, 2 pixels apart, in a list that scrolls.
  auto* scroll = new QScrollArea(this);
  auto* list = new QWidget;
  // One box for each number from 0 to LAST_NAMED_MESSAGE, and a last one for all other numbers.
  const int32_t count = LAST_NAMED_MESSAGE + 2;
  const int32_t width = 320;
  int32_t top = 2;
  for (int32_t i = 0; i < count; ++i) {
    const QString caption = i <= LAST_NAMED_MESSAGE
                                ? QString::fromStdString(foundation::Window_Message_Name(uint32_t(i)))
                                : QStringLiteral("All others");
    auto* box = new QCheckBox(caption, list);
    const int32_t height = box->sizeHint().height();
    box->setGeometry(10, top, width - height - 2, height);
    top += height + 2;
    const bool checked = !Quiet_By_Default(i);
    box->setChecked(checked);
    // checked_ runs parallel to Boxes, with the same index for the same message. The entry has to
    // exist before the box can be toggled, as the handler writes to it by index.
    checked_.push_back(checked);
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) { checked_[size_t(i)] = on; });
    Boxes.push_back(box);
  }
  list->resize(width, top);
  scroll->setWidget(list);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  resize(width + 40, 400);
}

// Negative numbers and those above LAST_NAMED_MESSAGE share the last box, "All others". Checked
// uses the same rule on checked_, and the two must stay in step.
QCheckBox* TWindows_Options_Dialog::Box_Of(int64_t number) const {
  return number < 0 || number > LAST_NAMED_MESSAGE ? Boxes.back() : Boxes[size_t(number)];
}

bool TWindows_Options_Dialog::Checked(int64_t number) const {
  return number < 0 || number > LAST_NAMED_MESSAGE ? checked_.back() : checked_[size_t(number)];
}

void TWindows_Options_Dialog::Uncheck_All() {
  // Goes through the boxes so that their toggled handlers clear checked_ as well.
  for (QCheckBox* box : Boxes) box->setChecked(false);
}

TMessage_Options::TMessage_Options(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("Message_Options"));
  setWindowTitle(QStringLiteral("Message Window Options"));
  auto* boxes = new QGridLayout;
  int32_t row = 0;
  // The base has read VLDRMO.CFG: each box starts from its switch and sets it when toggled.
  auto category = [&](const char* name, const char* caption, foundation::TLog_Category number) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    // Set before the handler is connected, so that showing the starting state does not write it
    // back.
    box->setChecked(Category_Checked(number));
    connect(box, &QCheckBox::toggled, this, [this, number](bool on) { Set_Category(number, on); });
    // Fills columns of five: boxes 0 to 4 stand in the first column, 5 to 9 in the second. The
    // log-to-file box is number 8, so it gets row 3 of column 1.
    boxes->addWidget(box, row % 5, row / 5);
    ++row;
    return box;
  };
  Dispatches = category("Dispatches", "Dispatches", foundation::LOG_Dispatches);
  Errors = category("Errors", "Errors", foundation::LOG_Errors);
  Scripts = category("Scripts", "Scripts", foundation::LOG_Scripts);
  Windows = category("Windows", "Windows", foundation::LOG_Windows);
  Render = category("Render", "Render calls", foundation::LOG_Render);
  Other = category("Other", "Other", foundation::LOG_Other);
  Traces = category("Traces", "Traces", foundation::LOG_Traces);
  Interfaces = category("Interfaces", "Interface", foundation::LOG_Interfaces);
  Logging = new QCheckBox(QStringLiteral("Log to file"), this);
  Logging->setObjectName(QStringLiteral("Logging"));
  Logging->setChecked(Log_To_File());
  connect(Logging, &QCheckBox::toggled, this, [this](bool on) { Set_Log_To_File(on); });
  boxes->addWidget(Logging, row % 5, row / 5);
  ++row;
  Save_Settings = new QCheckBox(QStringLiteral("Save settings"), this);
  Save_Settings->setObjectName(QStringLiteral("Save_Settings"));
  Save_Settings->setChecked(true);
  boxes->addWidget(Save_Settings, row % 5, row / 5);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption) {
    auto* made = new QPushButton(QString::fromLatin1(caption), this);
    made->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default by themselves. With that off, Enter keeps pressing
    // OK whichever button was last used.
    made->setAutoDefault(false);
    buttons->addWidget(made);
    return made;
  };
  OK_Button = button("OK_Button", "OK");
  Cancel_Button = button("Cancel_Button", "Cancel");
  Help_Button = button("Help_Button", "Help");
  Windows_Options = button("Windows_Options", "...");
  Clear_Button = button("Clear_Button", "Clear");
  OK_Button->setDefault(true);
  connect(OK_Button, &QPushButton::clicked, this, [this] { OK_Button_Click(); });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { reject(); });
  connect(Windows_Options, &QPushButton::clicked, this, [this] { Windows_Options_Click(); });
  connect(Clear_Button, &QPushButton::clicked, this, [this] { Clear_Button_Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addLayout(buttons);
  resize(sizeHint());
}

TMessage_Options::~TMessage_Options() {
  // The log must not keep a form that is gone.
  foundation::Release_Message_Log_Switches(this);
}

// Until the window message dialog has been made, the base class answers. Afterwards the boxes do,
// even if the dialog is closed.
bool TMessage_Options::Log_Window_Message(uint32_t number) const {
  if (windows_dialog_) return windows_dialog_->Checked(number);
  return TMessage_Log_Switches::Log_Window_Message(number);
}

void TMessage_Options::OK_Button_Click() {
  // The switches already took effect when they were toggled, so OK has nothing to apply, and
  // cancelling does not undo them.
  done(mrOk);
  if (!Save_Settings->isChecked()) return;
  std::string text;
  // The file holds nine lines without names, told apart by their position alone. The order is not
  // that of the boxes on the form, and whatever reads the file depends on it.
  for (const QCheckBox* box : {Dispatches, Errors, Scripts, Windows, Render, Other, Logging, Traces, Interfaces})
    text += foundation::utility::Boolean_Text(box->isChecked()) + "\n";
  // Written beside and renamed over the old file: a failed save leaves the old one whole.
  platform::write_whole_file(foundation::Program_Directory() + kSwitches_File, text);
}

TWindows_Options_Dialog* TMessage_Options::windows_dialog() {
  // Made once and owned by this form, so the boxes keep their state between two openings.
  if (!windows_dialog_) windows_dialog_ = new TWindows_Options_Dialog(this);
  return windows_dialog_;
}

void TMessage_Options::Windows_Options_Click() { windows_dialog()->Show_Modal(); }

// Makes the dialog if needed. From then on Log_Window_Message reads its cleared boxes, so no
// window message passes until one is checked again.
void TMessage_Options::Clear_Button_Click() { windows_dialog()->Uncheck_All(); }

// The toolkit calls this for Escape too, so that key and the Cancel button both end with mrCancel.
void TMessage_Options::reject() { done(mrCancel); }

bool TProgram_Message_Log_Host::Program_Closing() const {
  const TVLDR_Main_Form* form = Main_Form();
  // Without a main form the program does not count as closing.
  return form != nullptr && form->Closing();
}

foundation::TMessage_Log_Switches* TProgram_Message_Log_Host::Create_Switches() { return new TMessage_Options; }

// The program registers no window messages of its own and passes commands by its own calls, not
// by window messages: the log names every message by its number alone.
bool TProgram_Message_Log_Host::Program_Message_Name(uint32_t, std::string&) const { return false; }
bool TProgram_Message_Log_Host::Is_Child_Command_Notification(uint32_t) const { return false; }
std::string TProgram_Message_Log_Host::Command_Name(intptr_t) const { return {}; }
std::string TProgram_Message_Log_Host::Control_Description(uintptr_t) const { return {}; }

}  // namespace app_shell
