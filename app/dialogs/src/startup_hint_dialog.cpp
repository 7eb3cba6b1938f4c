/*
 * Shows numbered rich-text hints, 1.RTF, 2.RTF and so on, in a modal dialog, with optional
 * pictures on the four sides. The hint folder is looked up afresh on each use, and the number to
 * show next is kept in the program's options. Show_Hint does the main work, when the dialog
 * appears and on the browsing buttons, and leaves Current one past the hint on screen. A hint
 * fixed by Set_Fixed, which must be called before the dialog is shown, allows no browsing and
 * leaves the stored number alone. Offer_Startup_Hints chooses between these two forms at start.
 */
#include "app_dialogs/startup_hint_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <stdexcept>
#include <vector>

#include "app_core/modal_watch.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_dialogs/rich_text_reader.h"
#include "app_script/global_commands.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "foundation/utility_system.h"
#include "foundation/vak_access.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t HINT_DIALOG_HELP_CONTEXT = 26000;
constexpr int32_t TUTORIAL_HELP_CONTEXT = 26006;
constexpr int32_t TUTORIAL_CHECK_BOX_HELP_CONTEXT = 26007;
// The help contexts that name the preferences "Show tutorial hint" and "Show Startup Hints".
constexpr int32_t SHOW_TUTORIAL_HINT_PREFERENCE = 198;
constexpr int32_t SHOW_STARTUP_HINTS_PREFERENCE = 199;
constexpr const char* NEXT_STARTUP_HINT = "Next Startup Hint";
// A folder counts as the hint folder when it holds this file.
constexpr const char* FIRST_HINT = "1.RTF";
// The global command "View startup hints".
constexpr int32_t VIEW_STARTUP_HINTS_COMMAND = 265;

// The function-local static is built on first use, and the returned reference lets
// Set_Startup_Hint_Watcher assign through it.
std::function<void(TStartup_Hint_Dialog&)>& watcher() {
  static std::function<void(TStartup_Hint_Dialog&)> registered;
  return registered;
}

bool Exists(const std::string& file) { return foundation::utility::File_Exists_Quiet(file); }

std::string Hint_File(int32_t number) { return Find_Startup_Hint_Folder() + std::to_string(number) + ".RTF"; }

// "Next Startup Hint" of the program's options (an integer, low byte first); 1 when absent.
int32_t Stored_Next_Hint() {
  int32_t type = 0;
  std::string bytes;
  // A missing value, one of another type and an empty one all mean that browsing starts at hint 1.
  if (!app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK,
                                           NEXT_STARTUP_HINT, type, bytes) ||
      type != app_core::STORED_INTEGER || bytes.empty())
    return 1;
  uint32_t value = 0;
  // The bytes 2C 01 give 0x2C + 0x01 * 256 = 300. The cast to uint8_t keeps a byte of 0x80 or more
  // from spreading its sign into the higher bits, and bytes after the fourth are ignored.
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  return int32_t(value);
}

void Store_Next_Hint(int32_t number) {
  app_core::Option_Store().Write_Integer(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, NEXT_STARTUP_HINT,
                                         number);
}

// The folder with its separator at the end.
std::string With_Separator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// Splits at semicolons and drops empty pieces, so "A;;B" gives "A" and "B".
std::vector<std::string> Folders(const std::string& list) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// The text up to and including the last "\" or ":" before the folder's last character.
std::string Parent_Folder(const std::string& folder) {
  // Without this test, size() - 2 below would wrap round for a text of no or one character.
  if (folder.size() < 2) return std::string();
  // Starting at the last but one character passes over a separator at the end: "C:\Works\" and
  // "C:\Works" both give "C:\".
  const size_t at = folder.find_last_of("\\:/", folder.size() - 2);
  return at == std::string::npos ? std::string() : folder.substr(0, at + 1);
}

// Shows the dialog modally (the watcher answers it in tests); without a screen and without a
// watcher it is not shown. Answers whether it was shown.
bool Run_Modal(TStartup_Hint_Dialog& dialog) {
  if (!app_core::Modal_May_Show(dialog, watcher(), "Start-up hints not shown: no screen")) return false;
  dialog.Show_Modal();
  return true;
}

}  // namespace

// The first folder holding 1.RTF wins: those of the hint path, then the parents of the reference
// work folders, then "Hints/" beside the program. The last is returned without a look inside, so
// callers must still test for the file they want. The answer ends with a separator, and Hint_File
// and Show_Picture append names to it directly.
std::string Find_Startup_Hint_Folder() {
  for (const std::string& folder : Folders(foundation::Hint_Path()))
    if (Exists(With_Separator(folder) + FIRST_HINT)) return With_Separator(folder);
  for (const std::string& folder : Folders(foundation::Reference_Work_Path())) {
    const std::string parent = With_Separator(Parent_Folder(folder));
    // The size test passes over a folder without a parent and a parent that is just a separator.
    if (parent.size() > 1 && Exists(parent + FIRST_HINT)) return parent;
  }
  return foundation::Program_Directory() + "Hints/";
}

bool Has_Startup_Hints() { return Exists(Find_Startup_Hint_Folder() + FIRST_HINT); }

// After the last hint has been shown the stored number is one past it, so this turns false until a
// file with that number is added.
bool Startup_Hint_Available() { return Exists(Hint_File(Stored_Next_Hint())); }

TStartup_Hint_Dialog::TStartup_Hint_Dialog(QWidget* owner) : app_shell::TDialog(owner) {
  setObjectName(QStringLiteral("Startup_Hint_Dialog"));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, HINT_DIALOG_HELP_CONTEXT);
  resize(560, 380);
  Main_Panel = new QWidget(this);
  RichEdit1 = new QTextBrowser(Main_Panel);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setFrameShape(QFrame::NoFrame);
  // A click on a link would otherwise make the text browser load the target in place of the hint.
  RichEdit1->setOpenLinks(false);
  RichEdit1->installEventFilter(this);
  Top_Image = new QLabel(Main_Panel);
  Bottom_Image = new QLabel(Main_Panel);
  Left_Image = new QLabel(Main_Panel);
  Right_Image = new QLabel(Main_Panel);
  auto* grid = new QGridLayout(Main_Panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Top_Image, 0, 0, 1, 3, Qt::AlignHCenter);
  grid->addWidget(Left_Image, 1, 0);
  grid->addWidget(RichEdit1, 1, 1);
  grid->addWidget(Right_Image, 1, 2);
  grid->addWidget(Bottom_Image, 2, 0, 1, 3, Qt::AlignHCenter);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  BitBtn1 = new QPushButton(this);
  Show_Next_Button = new QPushButton(this);
  Previous_Hint = new QPushButton(this);
  Help_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_137()), this);
  Dont_Show_Again = new QCheckBox(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Dont_Show_Again);
  buttons->addStretch(1);
  for (QPushButton* button : {Previous_Hint, Show_Next_Button, BitBtn1, Help_Button}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Main_Panel, 1);
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  // Current already stands one past the hint on screen, so showing the next one needs no change of
  // number here.
  connect(Show_Next_Button, &QPushButton::clicked, this, [this] { Show_Hint(); });
  connect(Previous_Hint, &QPushButton::clicked, this, [this] { Previous_Hint_Click(); });
  connect(Dont_Show_Again, &QCheckBox::clicked, this, [this] { Dont_Show_Again_Click(); });
  connect(Help_Button, &QPushButton::clicked, this, [this] {
    // The property is read at the click, so the context that Set_Fixed puts in place later is the
    // one used.
    app_core::Show_Help_Context(property(app_core::HELP_CONTEXT_PROPERTY).toInt(), false);
  });
}

void TStartup_Hint_Dialog::Set_Fixed(int32_t hint) {
  Fixed = hint;
  setProperty(app_core::HELP_CONTEXT_PROPERTY, TUTORIAL_HELP_CONTEXT);
  Dont_Show_Again->setProperty(app_core::HELP_CONTEXT_PROPERTY, TUTORIAL_CHECK_BOX_HELP_CONTEXT);
  Show_Next_Button->hide();
  Previous_Hint->hide();
}

void TStartup_Hint_Dialog::showEvent(QShowEvent* event) {
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Hints_1279()));
  BitBtn1->setText(platform::ui::toolkit_text(foundation::Msg_Close_130()));
  Show_Next_Button->setText(platform::ui::toolkit_text(foundation::Msg_See_Next_Hint_1225()));
  Dont_Show_Again->setText(platform::ui::toolkit_text(foundation::Msg_Dont_Show_This_Again_1224()));
  Previous_Hint->setText(platform::ui::toolkit_text(foundation::Msg_See_Previous_Hint_1226()));
  app_shell::TDialog::showEvent(event);
  Show_Hint();
}

void TStartup_Hint_Dialog::Show_Hint() {
  // Current is 0 before the first hint; the start is then Highest if it is set, else the stored
  // number. With 3 stored, 3.RTF is shown, and Current, Highest and the stored number become 4.
  if (Fixed != 0)
    Current = Fixed;
  else if (Current == 0)
    Current = Highest >= 1 ? Highest : Stored_Next_Hint();
  std::string file = Hint_File(Current);
  // Past the last hint the dialog starts again at 1. Highest keeps the number that was reached: if
  // 8.RTF is missing, Highest is 8 and Current becomes 2 after hint 1, so the stored 8 is not
  // overwritten. A missing hint 1 is not caught here and ends in the exception below.
  if (!Exists(file) && Current > 1) {
    if (Fixed != 0) return;
    Highest = Current;
    Current = 1;
    file = Hint_File(Current);
  }
  QFile text(QString::fromStdString(platform::resolve_path(file)));
  if (!text.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot open file \"" + file + "\"");
  const QByteArray bytes = text.readAll();
  Read_Rich_Text(bytes.toStdString(), *RichEdit1->document());
  // The pictures are found by Current, so they must be loaded before it is advanced.
  Show_Picture(Left_Image, "LEFT", true);
  Show_Picture(Right_Image, "RIGHT", true);
  Show_Picture(Top_Image, "Top", false);
  Show_Picture(Bottom_Image, "BOTTOM", false);
  Previous_Hint->setEnabled(Current > 1);
  ++Current;
  if (Fixed == 0) {
    // Going back and forth among hints already seen leaves the stored number as it is; it moves
    // when a new highest is reached.
    if (Highest < Current) {
      Highest = Current;
      Store_Next_Hint(Current);
    }
    if (!Exists(Hint_File(Current))) Show_Next_Button->setEnabled(false);
  }
  foundation::Log_Message("Start-up hint " + std::to_string(Current - 1) + " shown", foundation::LOG_Other);
  foundation::Log_Outdent();
  // The pictures and the buttons' states take their places now, not at the next event.
  Main_Panel->layout()->activate();
  layout()->activate();
  update();
  RichEdit1->viewport()->update();
}

// Looks for a file such as "3LEFT.BMP" in the hint folder, then "3LEFT.JPG"; the BMP wins when
// both exist. A missing picture hides its label so that it takes no room, while one that is there
// but cannot be loaded throws.
void TStartup_Hint_Dialog::Show_Picture(QLabel* image, const std::string& side, bool sets_width) {
  const std::string stem = Find_Startup_Hint_Folder() + std::to_string(Current) + side;
  std::string file;
  for (const char* extension : {".BMP", ".JPG"})
    if (file.empty() && Exists(stem + extension)) file = stem + extension;
  if (file.empty()) {
    image->hide();
    return;
  }
  QPixmap picture;
  if (!picture.load(QString::fromStdString(platform::resolve_path(file))))
    throw std::runtime_error("Cannot load the picture \"" + file + "\"");
  image->setPixmap(picture);
  if (sets_width)
    image->setFixedWidth(picture.width());
  else
    image->setFixedHeight(picture.height());
  image->show();
}

void TStartup_Hint_Dialog::Previous_Hint_Click() {
  // With hint 5 on screen Current is 6, so the previous hint is 6 - 2 = 4.
  Current -= 2;
  if (Current > 0) {
    Show_Next_Button->setEnabled(true);
    Dont_Show_Again_Click();
  }
  Show_Hint();
}

void TStartup_Hint_Dialog::Dont_Show_Again_Click() {
  // For a fixed hint the box concerns the tutorial preference, which Offer_Startup_Hints saves
  // after the dialog closes.
  if (Fixed != 0) return;
  app_core::TPreferences& preferences = app_core::Preferences();
  const bool ticked = Dont_Show_Again->isChecked();
  // The box means the opposite of the preference, so unequal values already agree and nothing is
  // saved. Ticked with the preference true are equal, and the preference becomes false.
  if (ticked != preferences.Show_Startup_Hints) return;
  preferences.Show_Startup_Hints = !ticked;
  preferences.Save_Preference(SHOW_STARTUP_HINTS_PREFERENCE);
}

void TStartup_Hint_Dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

// With the focus in the text, Return and Enter reach the text browser first; they are taken here
// to close the dialog as its close button does.
bool TStartup_Hint_Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      done(app_shell::mrOk);
      return true;
    }
  }
  return app_shell::TDialog::eventFilter(watched, event);
}

void Show_Startup_Hints(const QString& caption) {
  TStartup_Hint_Dialog dialog;
  dialog.setWindowTitle(caption);
  Run_Modal(dialog);
}

void Start_Startup_Hints_Command() {
  app_script::Set_Global_Command_Handler(VIEW_STARTUP_HINTS_COMMAND, [](app_script::TScript_Control*, app_script::TScript_Cell&) {
    // The main window is looked up when the command runs, not when it is registered; without one
    // the caption is empty.
    const QWidget* main_window = app_core::Main_Window();
    Show_Startup_Hints(main_window ? main_window->windowTitle() : QString());
  });
}

void Finish_Startup_Hints_Command() { app_script::Set_Global_Command_Handler(VIEW_STARTUP_HINTS_COMMAND, nullptr); }

// An unclean start offers hint 1 as a tutorial if the preference and the hint folder allow it. If
// that dialog cannot be shown, control goes on to the ordinary offer below.
TStartup_Hint_Offer Offer_Startup_Hints(bool unclean_start, const QString& caption) {
  if (unclean_start) {
    bool tutorial = false;
    // Preferences that cannot be read count as "no tutorial" and do not stop the start.
    try {
      tutorial = app_core::Preferences().Show_Tutorial_Hint;
    } catch (const app_core::EPreferences&) {
    }
    if (tutorial && Has_Startup_Hints()) {
      TStartup_Hint_Dialog dialog;
      dialog.Set_Fixed(1);
      dialog.setWindowTitle(caption);
      if (Run_Modal(dialog)) {
        if (dialog.Dont_Show_Again->isChecked()) {
          app_core::Preferences().Show_Tutorial_Hint = false;
          app_core::Preferences().Save_Preference(SHOW_TUTORIAL_HINT_PREFERENCE);
        }
        return TStartup_Hint_Offer::Tutorial;
      }
    }
  }
  if (!Startup_Hint_Available()) return TStartup_Hint_Offer::None;
  TStartup_Hint_Dialog dialog;
  dialog.setWindowTitle(caption);
  return Run_Modal(dialog) ? TStartup_Hint_Offer::Browsing : TStartup_Hint_Offer::None;
}

void Set_Startup_Hint_Watcher(std::function<void(TStartup_Hint_Dialog&)> set) { watcher() = std::move(set); }

}  // namespace app_dialogs
