#include "main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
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
#include "foundation/message_table.h"
#include "make.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "texts.h"

namespace compiler {
namespace {

constexpr std::string_view kSource_Mask = "*.ktx";

QString shown(const std::string& bytes) { return QString::fromStdString(platform::cp1252_to_utf8(bytes)); }

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint) b->setToolTip(hint);
  return b;
}

// Clears the busy flag when the command ends, also by an exception.
class TBusy_Scope {
 public:
  explicit TBusy_Scope(bool& busy) : busy_(busy) { busy_ = true; }
  ~TBusy_Scope() { busy_ = false; }
  TBusy_Scope(const TBusy_Scope&) = delete;
  TBusy_Scope& operator=(const TBusy_Scope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

// ---- the file lists ----

TFile_ListBox::TFile_ListBox(QWidget* parent) : QListWidget(parent) {
  setSortingEnabled(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

void TFile_ListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (qobject_cast<QListWidget*>(event->source())) event->acceptProposedAction();
  else event->ignore();
}

void TFile_ListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (qobject_cast<QListWidget*>(event->source())) event->acceptProposedAction();
  else event->ignore();
}

void TFile_ListBox::dropEvent(QDropEvent* event) {
  auto* source = qobject_cast<QListWidget*>(event->source());
  event->ignore();  // the move is the form's, not the view's
  if (source && source != this && On_Drop) On_Drop(source);
}

void TFile_ListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier) && On_Shift_Enter) {
    On_Shift_Enter();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// ---- the form ----

TMainForm::TMainForm(TCompiler_Host& host, const std::string& work_directory) : host_(host) {
  setObjectName("MainForm");
  setWindowTitle("Compiler");
  Compiler_PageControl = new QTabWidget(this);
  Compiler_PageControl->setObjectName("Compiler_PageControl");
  setCentralWidget(Compiler_PageControl);
  Build_Auto_Sheet();
  Build_Manual_Sheet();
  Build_Status_Sheet();
  resize(640, 480);

  // FormCreate: the status display and the build logger; the hidden file list shows the folder
  // of the folder list, at first the current directory.
  status_ = std::make_unique<TStatus>(static_cast<TStatus_View&>(*this), work_directory);
  logger_ = std::make_unique<TCompiler_Logger>(*status_);
  Set_Folder(QDir::currentPath().toStdString());
}

TMainForm::~TMainForm() {
  // FormDestroy.
  logger_.reset();
  status_.reset();
  Unload_Engine();
}

void TMainForm::Build_Auto_Sheet() {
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
      const std::string name = item->text().toStdString();
      Set_Folder(name == ".." ? std::filesystem::path(folder_).parent_path().string()
                              : folder_ + (folder_.back() == '/' ? "" : "/") + name);
    });
  });
  connect(One_To_InUse, &QPushButton::clicked, this, [this] { One_To_InUseClick(); });
  connect(All_To_InUse, &QPushButton::clicked, this, [this] { All_To_InUseClick(); });
  connect(All_To_Available, &QPushButton::clicked, this, [this] { All_To_AvailableClick(); });
  connect(One_To_Available, &QPushButton::clicked, this, [this] { One_To_AvailableClick(); });
  connect(Available_ListBox, &QListWidget::itemDoubleClicked, this, [this] { One_To_InUseClick(); });
  connect(InUse_ListBox, &QListWidget::itemDoubleClicked, this, [this] { One_To_AvailableClick(); });
  connect(Available_ListBox, &QListWidget::itemSelectionChanged, this, [this] { Update_Buttons(); });
  connect(InUse_ListBox, &QListWidget::itemSelectionChanged, this, [this] { Update_Buttons(); });
  Available_ListBox->On_Shift_Enter = [this] { One_To_InUseClick(); };
  InUse_ListBox->On_Shift_Enter = [this] { One_To_AvailableClick(); };
  Available_ListBox->On_Drop = [this](QListWidget* source) { Move_Selected(source, Available_ListBox); };
  InUse_ListBox->On_Drop = [this](QListWidget* source) { Move_Selected(source, InUse_ListBox); };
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

  const std::pair<QPushButton*, void (TMainForm::*)()> handlers[] = {
      {Edit_Button, &TMainForm::Edit_ButtonClick},
      {MarkReferences_Button, &TMainForm::MarkReferences_ButtonClick},
      {ManualVerify_Button, &TMainForm::ManualVerify_ButtonClick},
      {ManualCompile_Button, &TMainForm::ManualCompile_ButtonClick},
      {ManualOptimize_Button, &TMainForm::ManualOptimize_ButtonClick},
      {ManualStatic_Button, &TMainForm::ManualStatic_ButtonClick},
      {ManualIndex_Button, &TMainForm::ManualIndex_ButtonClick}};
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

// ---- running commands ----

std::string TMainForm::Complete_Path(const std::string& file) const {
  if (platform::is_windows_path(file)) return platform::resolve_path(file);
  if (!file.empty() && file.front() == '/') return file;
  return folder_ + (folder_.empty() || folder_.back() == '/' ? "" : "/") + file;
}

void TMainForm::Call_Engine(TCommand command, const std::string& stem) {
  Tcreator& engine = Get_Engine();
  const uint64_t errors_before = status_->Error_Count();
  const char* path = stem.c_str();
  switch (command) {
    case CMD_MARK: engine.mark(path, status_.get()); break;
    case CMD_VERIFY: engine.verify(path, status_.get()); break;
    case CMD_COMPILE:
      if (engine.compile(path, status_.get(), logger_.get()).Code != 0) outcome_.errors = true;
      break;
    case CMD_OPTIMIZE: engine.optimize(path, status_.get()); break;
    case CMD_BUILD: engine.build(path, status_.get()); break;
    case CMD_INDEX: engine.presearch(path, status_.get(), reinterpret_cast<void*>(uintptr_t{1})); break;
  }
  if (status_->Error_Count() != errors_before) outcome_.errors = true;
}

bool TMainForm::Run_Command(const std::string& file, TCommand command) {
  const std::string path = Complete_Path(file);
  status_->Set_Log_File(path);
  Set_Status_Text(Progress_Word(command) + " " + path + "...");
  Compiler_PageControl->setCurrentWidget(Status_Sheet);
  FileLabel->setText(shown(path));
  show();
  if (command == CMD_COMPILE || Command_Kinds[command] == KIND_DYNAMIC) {
    const TDynamic_Extension dynamic = Dynamic_Extension();
    if (!dynamic.note.empty()) status_->warning(dynamic.note.c_str());
  }
  const std::string stem = Without_Extension(path);
  status_->Set_Abort(false);
  {
    TBusy_Scope busy(busy_);
    Call_Engine(command, stem);
  }
  status_->Raise_Log_Failure();
  const bool completed = !status_->abort_requested();
  if (!completed) outcome_.aborted = true;
  return completed;
}

void TMainForm::Run_Command_Line_Command(const std::string& file, TCommand command) {
  if (!Check_Extension(file, Command_Kinds[command])) {
    outcome_.extension_refused = true;
    return;
  }
  status_->Clear_Messages();
  try {
    Append_Status_Text(Text(Run_Command(file, command) ? MSG_DONE : MSG_ABORTED));
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

void TMainForm::Queue_Command(TCommand command, const std::string& file) {
  pending_ = true;
  pending_command_ = command;
  pending_file_ = file;
}

bool TMainForm::Take_Pending_Command(TCommand& command, std::string& file) {
  if (!pending_) return false;
  pending_ = false;
  command = pending_command_;
  file = pending_file_;
  return true;
}

bool TMainForm::Make_Target(const std::string& file, TFile_Kind target) {
  if (target == KIND_SOURCE) return true;
  const TFile_Kind input = TFile_Kind(target - 1);
  if (!Make_Target(file, input)) return false;
  if (!Needs_Rebuild(Complete_Path(file), input, target)) {
    Compiler_PageControl->setCurrentWidget(Status_Sheet);
    return true;
  }
  switch (target) {
    case KIND_DYNAMIC: return Run_Command(file, CMD_COMPILE);
    case KIND_STATIC: return Run_Command(file, CMD_OPTIMIZE) && Run_Command(file, CMD_BUILD);
    default: return Run_Command(file, CMD_INDEX);
  }
}

void TMainForm::Make_In_Use(TFile_Kind target) {
  status_->Clear_Messages();
  try {
    // The names as they stand when the make starts: the lists stay usable while it runs.
    for (const std::string& file : Names(InUse_ListBox)) {
      if (!Make_Target(file, target)) {
        Append_Status_Text(Text(MSG_ABORTED));
        Compiler_PageControl->setCurrentWidget(Status_Sheet);
        return;
      }
    }
    Set_Status_Text(Text(MSG_MAKE_COMPLETE));
    QApplication::beep();
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

bool TMainForm::Choose_Files(TFile_Kind kind, const std::string& description,
                             const std::string& pattern, std::vector<std::string>& files) {
  files = host_.Choose_Files(this, description, pattern, folder_);
  if (files.empty()) return false;
  for (const std::string& file : files)
    if (!Check_Extension(file, kind)) return false;
  return true;
}

void TMainForm::Run_Batch(TCommand command, TBatch_Source source) {
  std::vector<std::string> files;
  if (source == TBatch_Source::In_Use) {
    files = Names(InUse_ListBox);
    if (files.empty()) return;
  } else {
    const TFile_Kind kind = Command_Kinds[command];
    const std::string pattern = kind == KIND_DYNAMIC ? "*" + Dynamic_Extension().extension
                                                     : "*" + File_Kinds()[kind].extension;
    if (!Choose_Files(kind, Text(MSG_FIRST_KIND + kind), pattern, files)) return;
  }
  status_->Clear_Messages();
  try {
    for (const std::string& file : files) {
      if (!Run_Command(file, command)) {
        Append_Status_Text(Text(MSG_ABORTED));
        return;
      }
    }
    Append_Status_Text(Text(MSG_DONE));
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

bool TMainForm::Refuse_While_Busy() {
  if (!busy_) return false;
  platform::message_box(Text(MSG_COMMAND_RUNNING).c_str(), "Veldaro Compiler", platform::MB_OK);
  return true;
}

void TMainForm::Verify_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(shown(Text(MSG_STARTING)));
  Run_Batch(CMD_VERIFY, TBatch_Source::In_Use);
}

void TMainForm::Dynamic_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(shown(Text(MSG_STARTING)));
  Make_In_Use(KIND_DYNAMIC);
}

void TMainForm::Static_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(shown(Text(MSG_STARTING)));
  Make_In_Use(KIND_STATIC);
}

void TMainForm::Indexed_ButtonClick() {
  if (Refuse_While_Busy()) return;
  FileLabel->setText(shown(Text(MSG_STARTING)));
  Make_In_Use(KIND_INDEX);
}

void TMainForm::Run_Manual(TCommand command, TFile_Kind) {
  if (Refuse_While_Busy()) return;
  Run_Batch(command, TBatch_Source::Chosen);
}

void TMainForm::MarkReferences_ButtonClick() { Run_Manual(CMD_MARK, KIND_SOURCE); }
void TMainForm::ManualVerify_ButtonClick() { Run_Manual(CMD_VERIFY, KIND_SOURCE); }
void TMainForm::ManualCompile_ButtonClick() { Run_Manual(CMD_COMPILE, KIND_SOURCE); }
void TMainForm::ManualOptimize_ButtonClick() { Run_Manual(CMD_OPTIMIZE, KIND_DYNAMIC); }
void TMainForm::ManualStatic_ButtonClick() { Run_Manual(CMD_BUILD, KIND_DYNAMIC); }
void TMainForm::ManualIndex_ButtonClick() { Run_Manual(CMD_INDEX, KIND_STATIC); }

void TMainForm::Edit_ButtonClick() {
  if (Refuse_While_Busy()) return;
  std::vector<std::string> files;
  if (!Choose_Files(KIND_SOURCE, Text(MSG_FIRST_KIND + KIND_SOURCE), "*.ktx", files)) return;
  status_->Clear_Messages();
  try {
    for (const std::string& file : files) {
      const int result = host_.Shell_Open(file);
      if (result <= 32) {
        platform::message_box(Shell_Open_Error_Text(result).c_str(), Text(MSG_ERROR).c_str(),
                              platform::MB_OK);
        return;
      }
    }
  } catch (...) {
    Append_Status_Text(Text(MSG_EXCEPTION));
    throw;
  }
}

// ---- folders and lists ----

void TMainForm::Set_Folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
  std::string text = path.string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  QDir::setCurrent(QString::fromStdString(text));
  folder_ = text;
  Folder_Label->setText(QString::fromStdString(folder_));
  Directory_ListBox->clear();
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
    if (entry.is_directory(error)) folders.push_back(entry.path().filename().string());
  std::sort(folders.begin(), folders.end());
  if (folder_ != "/") Directory_ListBox->addItem("..");
  for (const std::string& name : folders) Directory_ListBox->addItem(QString::fromStdString(name));
  Directory_ListBoxChange();
}

void TMainForm::Directory_ListBoxChange() {
  files_hidden_.clear();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && platform::wildcard_match(kSource_Mask, name))
      files_hidden_.push_back(name);
  }
  std::sort(files_hidden_.begin(), files_hidden_.end());
  Files_HiddenListBoxChange();
}

void TMainForm::Files_HiddenListBoxChange() {
  Available_ListBox->clear();
  for (const std::string& name : files_hidden_) Available_ListBox->addItem(QString::fromStdString(name));
  InUse_ListBox->clear();
  Update_Buttons();
}

void TMainForm::All_To_InUseClick() {
  Available_ListBox->clear();
  InUse_ListBox->clear();
  for (const std::string& name : files_hidden_) InUse_ListBox->addItem(QString::fromStdString(name));
  Update_Buttons();
}

void TMainForm::All_To_AvailableClick() {
  Available_ListBox->clear();
  InUse_ListBox->clear();
  for (const std::string& name : files_hidden_) Available_ListBox->addItem(QString::fromStdString(name));
  Update_Buttons();
}

void TMainForm::One_To_InUseClick() { Move_Selected(Available_ListBox, InUse_ListBox); }

void TMainForm::One_To_AvailableClick() { Move_Selected(InUse_ListBox, Available_ListBox); }

void TMainForm::Move_Selected(QListWidget* from, QListWidget* to) {
  const QList<QListWidgetItem*> selected = from->selectedItems();
  if (!selected.isEmpty()) {
    to->addItem(selected.front()->text());
    delete from->takeItem(from->row(selected.front()));
  }
  Update_Buttons();
}

void TMainForm::Update_Buttons() {
  const bool in_use = InUse_ListBox->count() > 0;
  for (QPushButton* b : {Verify_Button, Dynamic_Button, Static_Button, Indexed_Button, All_To_Available})
    b->setEnabled(in_use);
  All_To_InUse->setEnabled(Available_ListBox->count() > 0);
  One_To_InUse->setEnabled(!Available_ListBox->selectedItems().isEmpty());
  One_To_Available->setEnabled(!InUse_ListBox->selectedItems().isEmpty());
}

std::vector<std::string> TMainForm::Names(const QListWidget* list) {
  std::vector<std::string> names;
  for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
  return names;
}

// ---- form events ----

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
  if (busy_) {
    const int answer = platform::message_box(Text(MSG_ABORT_PROCESS).c_str(), "Veldaro Compiler",
                                             platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES) {
      event->ignore();
      return;
    }
    // The engine stops at its next check; the program ends when the command has returned.
    status_->Set_Abort(true);
    outcome_.closed_while_busy = true;
  }
  event->accept();
  QCoreApplication::quit();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (Compiler_PageControl->currentWidget() == Status_Sheet)
    Compiler_PageControl->setCurrentWidget(Auto_Sheet);
  Update_Buttons();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

std::string TMainForm::Status_Text() const { return platform::utf8_to_cp1252(status_text_->text().toStdString()); }

void TMainForm::Set_Status_Text(const std::string& text) { status_text_->setText(shown(text)); }

void TMainForm::Append_Status_Text(const std::string& text) { Set_Status_Text(Status_Text() + text); }

// ---- the status display's view ----

void TMainForm::Set_Major_Section(const std::string& text) { MajorLabel->setText(shown(text)); }

void TMainForm::Set_Minor_Section(const std::string& text) { MinorLabel->setText(shown(text)); }

void TMainForm::Set_Count_Text(const std::string& text) { MinorStatusLabel->setText(shown(text)); }

void TMainForm::Set_Progress(int32_t percent) { MinorProgress->setValue(std::clamp(percent, 0, 100)); }

void TMainForm::Show_Progress_Bar(bool bar) {
  MinorProgress->setVisible(bar);
  MinorStatusLabel->setVisible(!bar);
}

void TMainForm::Clear_Message_List() { MessageMemo->clear(); }

void TMainForm::Add_Message_List_Line(const std::string& line) { MessageMemo->appendPlainText(shown(line)); }

void TMainForm::Pump() { QCoreApplication::processEvents(); }

// ---- free functions ----

bool Check_Extension(const std::string& file, TFile_Kind kind) {
  const std::string& expected = File_Kinds()[kind].extension;
  if (platform::ascii_iequals(File_Extension(file), expected)) return true;
  QApplication::beep();
  platform::message_box(foundation::Substitute_2(Text(MSG_EXPECTED_EXTENSION), expected, file).c_str(),
                        Text(MSG_INVALID_EXTENSION).c_str(), platform::MB_OK);
  return false;
}

std::string Shell_Open_Error_Text(int code) {
  static const std::pair<int, int32_t> kTexts[] = {{0, 47},  {2, 48},  {3, 49},  {11, 50}, {5, 51},
                                                    {27, 52}, {30, 53}, {29, 54}, {28, 55}, {32, 56},
                                                    {31, 58}, {8, 59},  {26, 61}};
  for (const auto& [error, message] : kTexts)
    if (error == code) return Text(message);
  return Text(62);
}

}  // namespace compiler
