// The compiler's window: its pages and controls, its events, and what the status display shows.
#include "main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "engine_binding.h"
#include "exception_form.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"
#include "texts.h"

namespace compiler {
namespace {

// The parent owns the button. A null hint leaves it without a tooltip.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint) b->setToolTip(hint);
  return b;
}

}  // namespace

TMainForm::TMainForm(TCompiler_Host& host, const std::string& work_directory) : host_(host) {
  setObjectName("MainForm");
  setWindowTitle("Compiler");
  Compiler_PageControl = new QTabWidget(this);
  Compiler_PageControl->setObjectName("Compiler_PageControl");
  setCentralWidget(Compiler_PageControl);
  // The calls give the tabs their order. They come before the status display is made, because the
  // view methods it is given write to the labels, the bar and the memo of the Status page.
  Build_Auto_Sheet();
  Build_Manual_Sheet();
  Build_Status_Sheet();
  resize(640, 480);

  // FormCreate: the status display and the build logger; the hidden file list shows the folder
  // of the folder list, at first the current directory.
  status_ = std::make_unique<TStatus>(static_cast<TStatus_View&>(*this), work_directory);
  // Keeps a reference to *status_, so the display must be made first and must outlive the logger.
  logger_ = std::make_unique<TCompiler_Logger>(*status_);
  // Comes last because it fills the lists and ends in Update_Buttons, which uses the widgets of
  // the Auto page.
  Set_Folder(QDir::currentPath().toStdString());
}

TMainForm::~TMainForm() {
  // FormDestroy.
  logger_.reset();
  // The logger went first, as it refers to this object. Left to the members' own destruction, both
  // would go only after the body, and so after Unload_Engine.
  status_.reset();
  Unload_Engine();
}

void TMainForm::Build_Auto_Sheet() {
  // Made without a parent: addTab below puts the page into the page control, which then owns it
  // together with its children.
  Auto_Sheet = new QWidget;
  Auto_Sheet->setObjectName("Auto_Sheet");
  Folder_Label = new QLabel(Auto_Sheet);
  Folder_Label->setObjectName("Folder_Label");
  Folder_Label->setWordWrap(true);
  Directory_ListBox = new QListWidget(Auto_Sheet);
  Directory_ListBox->setObjectName("Directory_ListBox");
  Directory_ListBox->setToolTip("List of available directories");
  Available_ListBox = new TFile_ListBox(Auto_Sheet);
  Available_ListBox->setObjectName("Available_ListBox");
  Available_ListBox->setToolTip("Available text (*.ktx) files for processing");
  InUse_ListBox = new TFile_ListBox(Auto_Sheet);
  InUse_ListBox->setObjectName("InUse_ListBox");
  InUse_ListBox->setToolTip("Kavrel text files selected for processing");
  // An ampersand makes the next character the Alt shortcut, so the single moves answer to Alt+>
  // and Alt+<, while the moves of all names have no shortcut.
  One_To_InUse = button(Auto_Sheet, "One_To_InUse", "&>", nullptr);
  All_To_InUse = button(Auto_Sheet, "All_To_InUse", ">>", nullptr);
  All_To_Available = button(Auto_Sheet, "All_To_Available", "<<", nullptr);
  One_To_Available = button(Auto_Sheet, "One_To_Available", "&<", nullptr);
  Verify_Button = button(Auto_Sheet, "Verify_Button", "&Verify",
                         "Verify the embeddings in the \"In Use\" file list");
  Dynamic_Button = button(Auto_Sheet, "Dynamic_Button", "&Dynamic",
                          "Build dynamic reference work(s) using \"In Use\" list");
  Static_Button = button(Auto_Sheet, "Static_Button", "&Static",
                         "Build static reference works from \"In Use\" list");
  Indexed_Button = button(Auto_Sheet, "Indexed_Button", "Static (&Indexed)",
                          "Build index files from \"In Use\" list");

  auto* available_label = new QLabel("Fi&les Available", Auto_Sheet);
  // A label cannot take the focus itself; its shortcut, Alt+L here, goes to the buddy list.
  available_label->setBuddy(Available_ListBox);
  auto* in_use_label = new QLabel("Files In &Use", Auto_Sheet);
  in_use_label->setBuddy(InUse_ListBox);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {One_To_InUse, All_To_InUse, All_To_Available, One_To_Available}) moves->addWidget(b);
  moves->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(Folder_Label, 0, 0);
  lists->addWidget(Directory_ListBox, 1, 0);
  lists->addWidget(available_label, 0, 1);
  lists->addWidget(Available_ListBox, 1, 1);
  lists->addLayout(moves, 1, 2);
  lists->addWidget(in_use_label, 0, 3);
  lists->addWidget(InUse_ListBox, 1, 3);
  auto* builds = new QHBoxLayout;
  for (QPushButton* b : {Verify_Button, Dynamic_Button, Static_Button, Indexed_Button}) builds->addWidget(b);
  auto* layout = new QVBoxLayout(Auto_Sheet);
  layout->addLayout(lists);
  layout->addLayout(builds);
  Compiler_PageControl->addTab(Auto_Sheet, "Auto");

  connect(Directory_ListBox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Guarded([&] {
      // The name is copied out first, because Set_Folder clears the list and so deletes the item.
      const std::string name = item->text().toStdString();
      // From "/works", "hymns" gives "/works/hymns"; from "/", which already ends in a slash, it
      // gives "/hymns". ".." in "/works/hymns" gives "/works".
      Set_Folder(name == ".." ? std::filesystem::path(folder_).parent_path().string()
                              : folder_ + (folder_.back() == '/' ? "" : "/") + name);
    });
  });
  connect(One_To_InUse, &QPushButton::clicked, this, [this] { One_To_InUseClick(); });
  connect(All_To_InUse, &QPushButton::clicked, this, [this] { All_To_InUseClick(); });
  connect(All_To_Available, &QPushButton::clicked, this, [this] { All_To_AvailableClick(); });
  connect(One_To_Available, &QPushButton::clicked, this, [this] { One_To_AvailableClick(); });
  // A double click selects the name with its first press, so the handler of the single move finds
  // it as the selection.
  connect(Available_ListBox, &QListWidget::itemDoubleClicked, this, [this] { One_To_InUseClick(); });
  connect(InUse_ListBox, &QListWidget::itemDoubleClicked, this, [this] { One_To_AvailableClick(); });
  connect(Available_ListBox, &QListWidget::itemSelectionChanged, this, [this] { Update_Buttons(); });
  connect(InUse_ListBox, &QListWidget::itemSelectionChanged, this, [this] { Update_Buttons(); });
  Available_ListBox->On_Shift_Enter = [this] { One_To_InUseClick(); };
  InUse_ListBox->On_Shift_Enter = [this] { One_To_AvailableClick(); };
  // The target is fixed for each list and the source comes with the drop, so both directions share
  // Move_Selected with the buttons.
  Available_ListBox->On_Drop = [this](QListWidget* source) { Move_Selected(source, Available_ListBox); };
  InUse_ListBox->On_Drop = [this](QListWidget* source) { Move_Selected(source, InUse_ListBox); };
  // The build buttons go through Guarded, since a command may raise from the engine binding or the
  // log file and an exception must not travel back through Qt's signal code.
  connect(Verify_Button, &QPushButton::clicked, this, [this] { Guarded([this] { Verify_ButtonClick(); }); });
  connect(Dynamic_Button, &QPushButton::clicked, this, [this] { Guarded([this] { Dynamic_ButtonClick(); }); });
  connect(Static_Button, &QPushButton::clicked, this, [this] { Guarded([this] { Static_ButtonClick(); }); });
  connect(Indexed_Button, &QPushButton::clicked, this, [this] { Guarded([this] { Indexed_ButtonClick(); }); });
}

void TMainForm::Build_Manual_Sheet() {
  Manual_Sheet = new QWidget;
  Manual_Sheet->setObjectName("Manual_Sheet");
  Edit_Button = button(Manual_Sheet, "Edit_Button", "&Edit", "Edit \"In Use\" files");
  MarkReferences_Button = button(Manual_Sheet, "MarkReferences_Button", "&Mark References",
                                 "Mark References in reference work data file");
  ManualVerify_Button = button(Manual_Sheet, "ManualVerify_Button", "Verify Embeddings",
                               "Verify embeddings within reference work data file");
  ManualCompile_Button = button(Manual_Sheet, "ManualCompile_Button", "Compile...",
                                "Create dynamic reference work(s)");
  ManualOptimize_Button = button(Manual_Sheet, "ManualOptimize_Button", "Optimize...",
                                 "Optimize dynamic reference work(s)");
  ManualStatic_Button = button(Manual_Sheet, "ManualStatic_Button", "Build Static...",
                               "Build a static reference work");
  ManualIndex_Button = button(Manual_Sheet, "ManualIndex_Button", "Index...",
                              "Create indexed file for static reference work");
  auto* layout = new QVBoxLayout(Manual_Sheet);
  for (QPushButton* b : {Edit_Button, MarkReferences_Button, ManualVerify_Button, ManualCompile_Button,
                         ManualOptimize_Button, ManualStatic_Button, ManualIndex_Button})
    layout->addWidget(b);
  layout->addStretch();
  Compiler_PageControl->addTab(Manual_Sheet, "Manual");

  // Pairs each button with its method, so that the loop below gives all of them the same guarded
  // connection. A new button of this page needs an entry here and one in the layout loop above.
  const std::pair<QPushButton*, void (TMainForm::*)()> handlers[] = {
      {Edit_Button, &TMainForm::Edit_ButtonClick},
      {MarkReferences_Button, &TMainForm::MarkReferences_ButtonClick},
      {ManualVerify_Button, &TMainForm::ManualVerify_ButtonClick},
      {ManualCompile_Button, &TMainForm::ManualCompile_ButtonClick},
      {ManualOptimize_Button, &TMainForm::ManualOptimize_ButtonClick},
      {ManualStatic_Button, &TMainForm::ManualStatic_ButtonClick},
      {ManualIndex_Button, &TMainForm::ManualIndex_ButtonClick}};
  // The outer lambda copies the method pointer, because the table is local and gone by the time of
  // a click. The inner one may capture by reference, as Guarded calls it before it returns.
  for (const auto& [b, handler] : handlers)
    connect(b, &QPushButton::clicked, this, [this, handler = handler] { Guarded([&] { (this->*handler)(); }); });
}

void TMainForm::Build_Status_Sheet() {
  Status_Sheet = new QWidget;
  Status_Sheet->setObjectName("Status_Sheet");
  FileLabel = new QLabel(Status_Sheet);
  FileLabel->setObjectName("FileLabel");
  FileLabel->setWordWrap(true);
  QFont large = FileLabel->font();
  // Scales the font the label already has, so the heading follows the desktop's setting: 10 points
  // become 14.
  large.setPointSizeF(large.pointSizeF() * 1.4);
  large.setBold(true);
  FileLabel->setFont(large);
  FileLabel->setStyleSheet("color: navy");
  MajorLabel = new QLabel(Status_Sheet);
  MajorLabel->setObjectName("MajorLabel");
  MinorLabel = new QLabel(Status_Sheet);
  MinorLabel->setObjectName("MinorLabel");
  MinorStatusLabel = new QLabel(Status_Sheet);
  MinorStatusLabel->setObjectName("MinorStatusLabel");
  MinorProgress = new QProgressBar(Status_Sheet);
  MinorProgress->setObjectName("MinorProgress");
  MinorProgress->setRange(0, 100);
  MinorProgress->setValue(0);
  // Shares its row with MinorStatusLabel; Show_Progress_Bar later shows one of the two and hides
  // the other.
  MinorProgress->hide();
  MessageMemo = new QPlainTextEdit(Status_Sheet);
  MessageMemo->setObjectName("MessageMemo");
  MessageMemo->setReadOnly(true);
  MessageMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StatusBar = new QStatusBar(Status_Sheet);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  // A label of its own instead of the status bar's temporary messages: the text stays until it is
  // replaced, and Status_Text can read it back.
  status_text_ = new QLabel(StatusBar);
  StatusBar->addWidget(status_text_, 1);
  auto* progress = new QHBoxLayout;
  progress->addWidget(MinorStatusLabel);
  progress->addWidget(MinorProgress, 1);
  auto* layout = new QVBoxLayout(Status_Sheet);
  layout->addWidget(FileLabel);
  layout->addWidget(MajorLabel);
  layout->addWidget(MinorLabel);
  layout->addLayout(progress);
  layout->addWidget(MessageMemo, 1);
  layout->addWidget(StatusBar);
  Compiler_PageControl->addTab(Status_Sheet, "Status");
}

// Calls the handler at once, on the caller's stack. The outcome is marked before the report, which
// may be a modal dialog, so the exit status knows of the exception while the report is still open.
// The second branch takes thrown values that are not a std::exception and so carry no text.
void TMainForm::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    outcome_.exception = true;
    Application_Exception(e.what());
  } catch (...) {
    outcome_.exception = true;
    Application_Exception("Unknown exception");
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A close can arrive during a command because Pump delivers events while the command is still on
  // the stack.
  if (busy_) {
    const int answer = platform::message_box(Text(MSG_ABORT_PROCESS).c_str(), "Veldaro Compiler",
                                             platform::MB_YESNO | platform::MB_ICONQUESTION);
    // Any answer but Yes keeps the window open and leaves the command running.
    if (answer != platform::IDYES) {
      event->ignore();
      return;
    }
    // The engine stops at its next check; the program ends when the command has returned.
    status_->Set_Abort(true);
    outcome_.closed_while_busy = true;
  }
  event->accept();
  // This asks the event loop to end but does not unwind the stack, so a command in progress still
  // returns through its own handler.
  QCoreApplication::quit();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window shown with the Status page in front turns to Auto; if Auto or Manual is in front, it
  // stays.
  if (Compiler_PageControl->currentWidget() == Status_Sheet)
    Compiler_PageControl->setCurrentWidget(Auto_Sheet);
  Update_Buttons();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Goes through closeEvent, so Escape during a command asks the same question as closing the
    // window.
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// The inverse of Set_Status_Text: stored_text turns the toolkit's string back into the program's
// own bytes. Texts for the other labels and the memo pass through toolkit_text in the same way.
std::string TMainForm::Status_Text() const { return platform::ui::stored_text(status_text_->text()); }

void TMainForm::Set_Status_Text(const std::string& text) { status_text_->setText(platform::ui::toolkit_text(text)); }

// Reads the label and writes it back longer, so "Verify " followed by "Aborted" shows "Verify
// Aborted". A separator has to be part of one of the two texts.
void TMainForm::Append_Status_Text(const std::string& text) { Set_Status_Text(Status_Text() + text); }

void TMainForm::Set_Major_Section(const std::string& text) { MajorLabel->setText(platform::ui::toolkit_text(text)); }

void TMainForm::Set_Minor_Section(const std::string& text) { MinorLabel->setText(platform::ui::toolkit_text(text)); }

void TMainForm::Set_Count_Text(const std::string& text) { MinorStatusLabel->setText(platform::ui::toolkit_text(text)); }

// QProgressBar ignores a value outside its range and would stay where it was; clamped, 130 shows
// as 100 and -5 as 0.
void TMainForm::Set_Progress(int32_t percent) { MinorProgress->setValue(std::clamp(percent, 0, 100)); }

// Exactly one of the two is made visible: the bar for a percentage, the label for a count text.
void TMainForm::Show_Progress_Bar(bool bar) {
  MinorProgress->setVisible(bar);
  MinorStatusLabel->setVisible(!bar);
}

void TMainForm::Clear_Message_List() { MessageMemo->clear(); }

// Each call starts a new line in the memo. Being read-only stops the user's typing, not this call.
void TMainForm::Add_Message_List_Line(const std::string& line) { MessageMemo->appendPlainText(platform::ui::toolkit_text(line)); }

// Handles the events that are waiting and returns. Clicks and a close are thus delivered in the
// middle of a command, so handlers can run while one is still on the stack; busy_ is what
// closeEvent goes by to notice this.
void TMainForm::Pump() { QCoreApplication::processEvents(); }

}  // namespace compiler
