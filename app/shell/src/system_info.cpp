/*
 * Shows a modal dialog with memory, running times, versions and free resources, and can write the
 * same facts to a text file. The constructor builds the rows and sets the values that do not
 * change while the program runs; Collect_Information fills in the others at each show and before
 * each report. Report_Text copies most values from the labels, so the labels must be filled before
 * it is called.
 */
#include "app_shell/system_info.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <cstdio>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_core/current_pane.h"
#include "app_core/engine_accessor.h"
#include "app_core/help.h"
#include "app_display/control_properties.h"
#include "foundation/free_resources.h"
#include "foundation/message_table.h"
#include "foundation/os_interface.h"
#include "foundation/startup.h"
#include "foundation/utility_numbers.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t kHelp_Context = 16;
constexpr const char* kReport_File = "C:\\LARKHOLM.INF";

std::string message(int32_t number, const char* english) { return foundation::Get_Text(number, english); }
QString qmessage(int32_t number, const char* english) { return platform::ui::toolkit_text(message(number, english)); }
std::string plain(const QLabel* label) { return platform::ui::stored_text(label->text()); }

// The amount is formatted as a signed number. Anything above INT64_MAX is held at that limit,
// since a plain cast would make it negative.
std::string bytes_text(uint64_t bytes) {
  const int64_t shown = bytes > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(bytes);
  return foundation::Substitute_1(message(168, "$1 bytes"), foundation::utility::Thousands_Text(shown));
}

// The doubled percent sign prints one, so 73 gives "73% free". The longest int takes 11
// characters, which with " free", the sign and the terminator fits well within 32.
std::string percent_free(int percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%d%% free", percent);
  return text;
}

uint64_t system_running_ms() { return platform::system_uptime_ms(); }

// With a start of 0xFFFFFF00 and a count now of 0x00000100, the unsigned difference is 0x200, or
// 512 ms. This holds for runs shorter than 2^32 ms, about 49.7 days.
uint32_t program_running_ms() {
  // Both tick counts are 32-bit: the difference is right across a wrap of the counter.
  return static_cast<uint32_t>(platform::tick_count_ms()) - foundation::Start_Tick_Count();
}

}  // namespace

TSystem_Info::TSystem_Info(QWidget* parent) : TDialog(parent) {
  setObjectName(QStringLiteral("System_Info"));
  setWindowTitle(qmessage(226, "System Information"));
  display::Set_Control_Help_Context(this, kHelp_Context);
  auto* grid = new QGridLayout;
  int row = 0;
  // Adds one row and stores both labels in the members passed by reference. The row counter is
  // shared, so the order of the calls is the order on screen. The values can be selected with the
  // mouse for copying; the captions cannot.
  auto pair = [&](const char* name, const QString& caption, const char* value_name, QLabel*& label, QLabel*& value) {
    label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(value_name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  };
  pair("PM_Available_Label", qmessage(409, "Physical memory available: "), "PM_Available", PM_Available_Label,
       PM_Available);
  pair("VM_Available_Label", qmessage(532, "Virtual memory available: "), "VM_Available", VM_Available_Label,
       VM_Available);
  pair("Running_Label", qmessage(540, "Windows has been running for "), "Tick_Label", Running_Label, Tick_Label);
  pair("Label3", qmessage(246, "Veldaro has been running for "), "VLDR_Time", Label3, VLDR_Time);
  pair("Label1", qmessage(1097, "Version: "), "Label2", Label1, Label2);
  pair("DLL_Ver_Label", qmessage(270, "DLL Version:"), "DLL_Ver", DLL_Ver_Label, DLL_Ver);
  pair("System_Resources_Label", qmessage(485, "System Resources"), "System_Resources_Percent_Label",
       System_Resources_Label, System_Resources_Percent_Label);
  // Stands until Collect_Information either replaces it with a percentage or hides the whole row.
  System_Resources_Percent_Label->setText(qmessage(396, "Not available"));
  pair("Application_Label", qmessage(1265, "Application:"), "Application_Filename", Application_Label,
       Application_Filename);
  // Version and file name are set once here; Collect_Information does not touch them, though
  // Report_Text reads the version from this label.
  Label2->setText(QString::fromLatin1((foundation::Version_Text + "-" + foundation::Build_Number).c_str()));
  Application_Filename->setText(QString::fromStdString(foundation::Program_File_Name()));

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption) {
    auto* made = new QPushButton(caption, this);
    made->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(made);
    return made;
  };
  Update_Information_Button = button("Update_Information_Button", qmessage(160, "&Update Information"));
  System_Info_OK_Button = button("System_Info_OK_Button", qmessage(145, "&OK"));
  System_Info_Help_Button = button("System_Info_Help_Button", qmessage(138, "&Help"));
  // Enter presses OK, so it closes the dialog without writing a report.
  System_Info_OK_Button->setDefault(true);
  connect(Update_Information_Button, &QPushButton::clicked, this, [this] { Update_Information_Button_Click(); });
  connect(System_Info_OK_Button, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(System_Info_Help_Button, &QPushButton::clicked, this,
          [] { app_core::Show_Help_Context(kHelp_Context, false); });

  // Installed on the dialog, this layout takes ownership of the two inner ones, which were made
  // without a parent. The labels and buttons already belong to the dialog.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

// The values are filled in before the base class handles the event, so the dialog does not appear
// with empty or old ones. Show events also come when the window is restored, which refreshes them
// again.
void TSystem_Info::showEvent(QShowEvent* event) {
  Collect_Information();
  TDialog::showEvent(event);
}

void TSystem_Info::Collect_Information() {
  platform::MemoryStatus memory;
  platform::memory_status(memory);
  VM_Available->setText(QString::fromStdString(bytes_text(memory.virtual_available)));
  PM_Available->setText(QString::fromStdString(bytes_text(memory.physical_available)));
  Tick_Label->setText(QString::fromStdString(foundation::utility::Elapsed_Text(system_running_ms())));
  VLDR_Time->setText(QString::fromStdString(foundation::utility::Elapsed_Text(program_running_ms())));
  // Asked anew on each refresh, and caption and value are shown or hidden together, so a caption
  // does not stand without its value.
  const bool resources = foundation::Resource_Percentages_Available();
  System_Resources_Label->setVisible(resources);
  System_Resources_Percent_Label->setVisible(resources);
  if (resources)
    System_Resources_Percent_Label->setText(QString::fromStdString(percent_free(foundation::Free_System_Resources())));
  // Both paths set the label, so a failed call cannot leave an earlier version standing. Numbers
  // 3, 1 and 20 show as "3.1.20".
  try {
    uint32_t major = 0, minor = 0, build = 0;
    app_core::Get_Kavrel_Interface().Dll_Version(major, minor, build);
    DLL_Ver->setText(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build));
  } catch (const std::exception&) {
    // Without an engine there is no version to show.
    DLL_Ver->setText(qmessage(396, "Not available"));
  }
}

// Memory, times and versions are taken from the labels, so the report agrees with what the dialog
// shows. Resource percentages and the window count are read at the time of the call. The line
// captions are fixed English, while the copied values keep the wording of the dialog.
std::string TSystem_Info::Report_Text() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale;
  const std::string when = (locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
                            locale.toString(now.time(), QLocale::LongFormat))
                               .toStdString();
  std::string text = "Veldaro Version " + plain(Label2) + " technical support information on " + when + "\n";
  text += "\n";
  text += "Available virtual memory: " + plain(VM_Available) + "\n";
  text += "Physical memory: " + plain(PM_Available) + "\n";
  text += "Windows has been running for " + plain(Tick_Label) + "\n";
  text += "Veldaro has been running for " + plain(VLDR_Time) + "\n";
  text += "DLL Version: " + plain(DLL_Ver) + "\n";
  if (foundation::Resource_Percentages_Available()) {
    text += "System resources: " + percent_free(foundation::Free_System_Resources()) + "\n";
    text += "User resources: " + percent_free(foundation::Free_User_Resources()) + "\n";
    text += "GDI resources: " + percent_free(foundation::Free_GDI_Resources()) + "\n";
  }
  // Stays 0 if the count throws, so the report is still completed.
  int32_t windows = 0;
  try {
    windows = app_core::Document_Window_Count();
  } catch (const std::exception&) {
    // No window framework yet: no document windows.
  }
  text += "Child window count: " + std::to_string(windows) + "\n";
  return text;
}

// The labels are refreshed first because Report_Text copies them; in the other order the file
// would hold the values of the previous refresh.
void TSystem_Info::Update_Information_Button_Click() {
  Collect_Information();
  // The report is written whole, never through a symbolic link at its name.
  uint32_t error = 0;
  // Success is silent and the refreshed labels are the visible sign. On failure the code in error
  // takes the place of $1, so 5 gives "Error writing to file: 5" in the English text, and the
  // dialog stays open.
  if (!platform::write_log_file(platform::resolve_path(kReport_File), Report_Text(), platform::LOG_CREATE_EMPTY,
                                &error)) {
    const std::string text = foundation::Substitute_1(message(1102, "Error writing to file: $1"), std::to_string(error));
    platform::message_box(text.c_str(), "", platform::MB_OK);
  }
}

// The dialog lives on the stack, so Show_Modal must not return before it is closed. No values need
// to be collected here, as showEvent does that.
void Show_System_Info(QWidget* owner) {
  TSystem_Info dialog(owner);
  dialog.Show_Modal();
}

}  // namespace app_shell
