// The main window: its controls and menus, start, opening a store, the value list and the
// status bar.
#include "main_form.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

#include "shown_text.h"
#include "vakcommon/text_file.h"

namespace optedit {
namespace {

// Builds the main window around a key tree and a value list, and opens the store when the window
// is first shown. Menu actions and widget signals lead to the form's command methods, which work
// through one store client and report through the prompts object. Selecting a node fills the list
// with that key's values. The merging_ flag marks changes the program itself makes to the tree, so
// that its signals are not taken for the user's.
void log_path(VAK_Logger* logger, const char* path) {
  // The cast holds because the table with this function is installed by the TOptEdit_Logger
  // constructor, so the logger passed in is one of those.
  auto* self = static_cast<TOptEdit_Logger*>(logger);
  self->Form->Show_Status("Deleting " + Shown(path));
  // The deletion runs on the GUI thread, so without this the status bar would not repaint until it
  // was over.
  QCoreApplication::processEvents();
}

constexpr VAK_Logger_Operations kLoggerOperations = {log_path};

}  // namespace

TOptEdit_Logger::TOptEdit_Logger(TMain_Form* form) : Form(form) { ops = &kLoggerOperations; }

TMain_Form::TMain_Form(TPrompts& prompts, const QStringList& parameters, const QString& help_folder)
    : prompts_(prompts), parameters_(parameters), logger_(this) {
  setWindowTitle("OptEdit");
  auto* splitter = new QSplitter(this);
  TreeView1 = new QTreeWidget;
  TreeView1->setHeaderHidden(true);
  // Lets a key be renamed in the tree, by the edit key or a click on the selected node; the new
  // text arrives through itemChanged at label_edited.
  TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  ListBox1 = new QTreeWidget;
  ListBox1->setRootIsDecorated(false);
  ListBox1->setHeaderLabels({"Name", "Data"});
  ListBox1->setColumnWidth(0, 300);
  ListBox1->setColumnWidth(1, 450);
  splitter->addWidget(TreeView1);
  splitter->addWidget(ListBox1);
  splitter->setSizes({300, 750});
  setCentralWidget(splitter);
  statusBar();
  resize(1050, 560);

  // The dialogs are children of the form, which deletes them. They are reused for each command, so
  // the commands reset whatever must not carry over.
  New_Value_Dialog = new TNew_Value_Dialog(this);
  New_User_Dialog = new TNew_User_Dialog(this);
  Find_Dialog = new TFind_Dialog(this);
  Alarm_Form = new TAlarm_Form(this);
  Overwrite_Dialog = new TOverwrite_Dialog(this);
  About_Form = new TAbout_Form(this);
  Help_Window = new THelp_Window(this, help_folder);
  // Each dialog's Help button opens the dialog's topic.
  struct Dialog_Topic {
    QDialog* dialog;
    QPushButton* help;
    const char* topic;
  };
  const Dialog_Topic topics[] = {
      {New_Value_Dialog, New_Value_Dialog->Help_Button, "new_value.html"},
      {Find_Dialog, Find_Dialog->Help_Button, "find.html"},
      {Alarm_Form, Alarm_Form->Help_Button, "alarms.html"},
      {Overwrite_Dialog, Overwrite_Dialog->Help_Button, "import_export.html#overwrite"},
  };
  for (const Dialog_Topic& d : topics) {
    // The handler outlives this loop and its table, so it captures copies of the dialog pointer
    // and the topic.
    QDialog* dialog = d.dialog;
    const QString topic = d.topic;
    connect(d.help, &QPushButton::clicked, this, [this, dialog, topic] { Show_Help(dialog, topic); });
  }
  // Comes before the signals are connected, because the handlers below use Alarm1, which is made
  // here.
  make_menus();

  // While the program changes the tree the current node may move several times; the list is not
  // filled for those moves.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] {
    if (!merging_) fill_list();
  });
  connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    if (merging_) return;
    // merge changes nodes, which could signal again, so the flag is held while it runs.
    merging_ = true;
    merge(node);
    merging_ = false;
  });
  // itemChanged also fires when the program sets a node's text, so only changes made outside a
  // merge count as a rename.
  connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
    if (!merging_) label_edited(node);
  });
  connect(ListBox1, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* row) { Edit_Row(row); });
  connect(ListBox1, &QTreeWidget::itemSelectionChanged, this,
          [this] { Alarm1->setEnabled(selected_row() != nullptr); });
  // Delete and Rename act on the value list when it was the last of the two to have the focus.
  focus_watch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == ListBox1) list_has_focus_ = true;
    if (now == TreeView1) list_has_focus_ = false;
  });
}

TMain_Form::~TMain_Form() {
  // The widgets below hand their focus on while they go; the form is gone by then.
  disconnect(focus_watch_);
  // vak_ is null if the window was never shown or the interface could not be made. The store is
  // closed first, since the client works through the interface freed next.
  if (vak_) {
    store_.Close_Store();
    Free_VAK_Interface(vak_);
  }
}

void TMain_Form::make_menus() {
  QMenu* file = menuBar()->addMenu("&File");
  connect(file->addAction("&Open..."), &QAction::triggered, this, [this] { Open1Click(); });
  connect(file->addAction("&Import"), &QAction::triggered, this, [this] { Import1Click(); });
  connect(file->addAction("&Export"), &QAction::triggered, this, [this] { Export1Click(); });
  file->addSeparator();
  connect(file->addAction("E&xit"), &QAction::triggered, this, [this] { close(); });

  QMenu* edit = menuBar()->addMenu("&Edit");
  QMenu* new_menu = edit->addMenu("New");
  connect(new_menu->addAction("&Key"), &QAction::triggered, this, [this] { New_KeyClick(); });
  connect(new_menu->addAction("&Value"), &QAction::triggered, this, [this] { New_ValueClick(); });
  connect(new_menu->addAction("&User"), &QAction::triggered, this, [this] { New_UserClick(); });
  connect(new_menu->addAction("&Group"), &QAction::triggered, this, [this] { New_GroupClick(); });
  QAction* del = edit->addAction("&Delete");
  del->setShortcut(QKeySequence::Delete);
  connect(del, &QAction::triggered, this, [this] { Delete1Click(); });
  connect(edit->addAction("&Rename"), &QAction::triggered, this, [this] { Rename1Click(); });
  Alarm1 = edit->addAction("&Alarm...");
  // Starts disabled because no value is selected yet; the list's selection handler and fill_list
  // switch it from then on.
  Alarm1->setEnabled(false);
  connect(Alarm1, &QAction::triggered, this, [this] { Alarm1Click(); });
  connect(edit->addAction("&Copy"), &QAction::triggered, this, [this] { Copy1Click(); });
  QAction* find = edit->addAction("&Find");
  find->setShortcut(QKeySequence("Ctrl+F"));
  connect(find, &QAction::triggered, this, [this] { Find1Click(); });
  Findnext1 = edit->addAction("Find ne&xt");
  Findnext1->setShortcut(QKeySequence("F3"));
  // Enabled by a search that finds something and disabled again by one that runs out.
  Findnext1->setEnabled(false);
  connect(Findnext1, &QAction::triggered, this, [this] { Findnext1Click(); });

  QMenu* view = menuBar()->addMenu("&View");
  Status_Bar1 = view->addAction("Status Bar");
  Status_Bar1->setCheckable(true);
  Status_Bar1->setChecked(true);
  connect(Status_Bar1, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  QAction* refresh_action = view->addAction("Refresh");
  refresh_action->setShortcut(QKeySequence("F5"));
  connect(refresh_action, &QAction::triggered, this, [this] { Refresh1Click(); });

  QMenu* help = menuBar()->addMenu("&Help");
  QAction* contents = help->addAction("Help");
  contents->setShortcut(QKeySequence("F1"));
  connect(contents, &QAction::triggered, this, [this] { Help1Click(); });
  connect(help->addAction("About"), &QAction::triggered, this, [this] { prompts_.Run(*About_Form); });
}

void TMain_Form::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events also come when a hidden window is shown again, but the store must be opened once.
  // The flag is set before the call, so a show event that arrives during a message box in
  // first_show does not start it again.
  if (!shown_before_) {
    shown_before_ = true;
    first_show();
  }
}

// The name is also kept as the starting point for the next Open dialog.
void TMain_Form::set_caption(const QString& file_name) {
  store_file_ = file_name;
  setWindowTitle("OptEdit - " + file_name);
}

// Makes the interface, then the client on top of it, then opens the store named by the first
// parameter or the default one. Each failure is reported and ends the start before refresh, so the
// tree is not filled.
void TMain_Form::first_show() {
  vak_ = Create_VAK_Interface();
  if (!vak_) return message(QString("VAK initialization error"));
  store_ = vaktools::Store_Client(vak_);
  vaktools::Register_Store_Error_Texts();
  VAK_Status status;
  if (!parameters_.isEmpty()) {
    QString name = parameters_.first();
    // A bare name gets the extension: "options" becomes "options.dat", while a name that has one
    // is left alone.
    if (!vaktools::Has_Extension(name.toStdString())) name += ".dat";
    status = store_.Open_Store_File(name.toStdString());
    set_caption(name);
  } else {
    status = store_.Open_Default_Store();
  }
  if (!vaktools::Succeeded(status))
    return message("VAK initialization error: " + vaktools::Status_Text(status));
  refresh();
}

// The current store is closed before the new one is tried. If the new one will not open, the
// default store is opened in its place, and if that fails too the window closes.
void TMain_Form::Open1Click() {
  const QString name = prompts_.File_Name(this, File_Dialog::Open_Store, store_file_);
  if (name.isEmpty()) return;
  store_.Close_Store();
  VAK_Status status = store_.Open_Store_File(name.toStdString());
  if (!vaktools::Succeeded(status)) {
    message("VAK initialization error: " + vaktools::Status_Text(status));
    if (!vaktools::Succeeded(store_.Open_Default_Store())) close();
    return;
  }
  set_caption(name);
  // Nodes of the old store must not remain, and clearing them moves the current node, so the
  // handlers are held off until the tree is empty.
  merging_ = true;
  TreeView1->clear();
  merging_ = false;
  refresh();
}

void TMain_Form::Refresh1Click() { refresh(); }

void TMain_Form::Help1Click() { Show_Help(this, kHelpContents); }

// A topic whose file is missing gives a message with its path instead of an empty browser. The
// help window is moved over the widget given, which lets it take input while a dialog is open.
void TMain_Form::Show_Help(QWidget* over, const QString& topic) {
  const QString file = Help_Window->Topic_File(topic);
  if (!QFileInfo(file).isFile()) return message("Help not available: " + file);
  Help_Window->Show_Topic(over, topic);
}

void TMain_Form::message(const QString& text) { prompts_.Message(this, text); }
void TMain_Form::message(const std::string& text) { message(Shown(text)); }

void TMain_Form::Show_Status(const QString& text) { statusBar()->showMessage(text); }

QTreeWidgetItem* TMain_Form::selected_row() const {
  const QList<QTreeWidgetItem*> rows = ListBox1->selectedItems();
  return rows.isEmpty() ? nullptr : rows.first();
}

// Holds only while the list shows the values of the selected key. With the root selected, value
// "x" gives "\x"; under key "A" it gives "A\x".
std::string TMain_Form::row_path(const QTreeWidgetItem* row) const {
  return Selected_Path() + "\\" + row->data(0, Qt::UserRole).toByteArray().toStdString();
}

// Rebuilds the list from the store for the selected key, so callers use it after each change to a
// value. Rows are made anew, and row pointers taken before the call are no longer valid.
void TMain_Form::fill_list() {
  ListBox1->clear();
  const std::string path = Selected_Path();
  // Key "A\B" gives "\A\B\", and the root gives a single backslash rather than two.
  const std::string prefix = path.empty() ? "\\" : "\\" + path + "\\";
  for (auto match = store_.Enumerate(prefix + "*.*", VAK_SELECT_VALUES); match;
       match = store_.Enumerate("", VAK_SELECT_VALUES)) {
    // Cuts the prefix off: "\A\B\x" loses five characters and leaves "x". The min keeps substr
    // from throwing on a match shorter than the prefix.
    const std::string name = match->substr(std::min(prefix.size(), match->size()));
    const int32_t type = store_.Entry_Type(*match);
    std::string data;
    store_.Read_Value(*match, data);
    auto* row = new QTreeWidgetItem(ListBox1, {Shown(name), Data_Text(type, data)});
    // The stored bytes are kept beside the shown text, and paths are built from them, so a name
    // need not survive the conversion for display.
    row->setData(0, Qt::UserRole, QByteArray::fromStdString(name));
  }
  // The old selection went with the old rows, so the action is set again here from the new list.
  Alarm1->setEnabled(selected_row() != nullptr);
  Show_Status(Shown(path));
}

}  // namespace optedit
