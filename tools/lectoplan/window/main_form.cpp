/*
 * Runs the main window: five tab pages, the menu, and the key, drag and focus handling around one
 * plan_ and one context_. Plan_From_Controls copies the controls into the plan before it is saved,
 * made, recalculated or printed, and Show_Plan puts a loaded plan back into them. Refresh_Status
 * then derives the gauge, the selected line and the print range. While updating_ is set, the day
 * count, end date and plan line handlers ignore changes the form makes itself. Requests to the
 * main program go through client_, and printing goes through the text held by preview_.
 */
#include "main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "about_box.h"
#include "bus_channel.h"
#include "form_text.h"
#include "lectoplan/bible_books.h"
#include "lectoplan/generator.h"
#include "lectoplan/plan_file.h"
#include "lectoplan/plan_line.h"
#include "lectoplan/print_text.h"
#include "platform/print/print_job.h"
#include "lectoplan/progress.h"
#include "lectoplan/settings_file.h"
#include "lectoplan/texts.h"

namespace lectoplan_window {

using lectoplan::Text;
using lectoplan::THint_Control;

namespace {

constexpr const char* kDefault_Extension = "pln";
constexpr int kItem_Number = Qt::UserRole;

// TDate counts days from 1 January 1970, which is day 0; 2 January 1970 is day 1 and earlier dates
// are negative. T_Date below is the inverse, so a date survives the way into a control and back.
QDate Q_Date(lectoplan::TDate date) { return QDate(1970, 1, 1).addDays(date.day); }
lectoplan::TDate T_Date(const QDate& date) { return lectoplan::TDate{int32_t(QDate(1970, 1, 1).daysTo(date))}; }

// True on the Qt platforms without a screen, where nobody could answer a modal dialog. The callers
// then skip the page setup, font and print dialogs, and the preview is shown without waiting for
// it to close.
bool Unattended() {
  const QString name = QGuiApplication::platformName();
  return name == "offscreen" || name == "minimal";
}

// The full-window picture behind the pages, stretched over the client area.
class TBackdrop final : public QWidget {
 public:
  TBackdrop(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.drawPixmap(rect(), picture_);
  }

 private:
  // Held by reference, so the pixmap passed in has to live as long as the backdrop can paint; the
  // form passes its own background_.
  const QPixmap& picture_;
};

// Sets the widget's hint from the hint lookup.
void Hint(QWidget* widget, THint_Control control) {
  // The table is fetched on the first call and kept for the rest of the run. A control without an
  // entry keeps the tooltip it had.
  static const std::map<THint_Control, std::string> hints = lectoplan::Control_Hints();
  // A hint breaks its lines with carriage returns.
  if (auto found = hints.find(control); found != hints.end()) widget->setToolTip(Q(found->second).replace(QChar('\r'), QChar('\n')));
}

QPushButton* Button(int message, QWidget* parent) { return new QPushButton(Q(Text(message)), parent); }
QLabel* Label(int message, QWidget* parent) { return new QLabel(Q(Text(message)), parent); }

}  // namespace

TMain_Form::TMain_Form(TForm_Prompts& prompts, lectoplan::TMain_Program_Channel* channel,
                       const std::string& program_folder)
    : prompts_(prompts),
      context_(lectoplan::Plan_Context(lectoplan::TShort_Date_Format::User())),
      background_(":/lectoplan/background.xpm"),
      printer_(QPrinter::HighResolution) {
  // A channel given by the caller stays the caller's and has to remain valid while client_ uses
  // it. Without one the form makes its own and keeps it in own_channel_. The host is made before
  // the client, which is handed a reference to it.
  if (!channel) {
    own_channel_ = std::make_unique<TBus_Channel>();
    channel = own_channel_.get();
  }
  host_ = std::make_unique<TProgram_Host>([this](const std::string& text) { prompts_.Show_Error(text); },
                                          program_folder);
  client_ = std::make_unique<lectoplan::TMain_Program_Client>(*channel, *host_);

  // The preview and the cue card live as long as the form.
  preview_ = new TPreview_Form(this);
  preview_->on_print = [this] { Print_On_Printer(); };
  cue_card_ = new TCue_Card_Form(this);

  backdrop_ = new TBackdrop(background_, this);
  setCentralWidget(backdrop_);
  title_ = new QLabel(Q(Text(lectoplan::MSG_LECTOPLAN)), backdrop_);
  title_->setAlignment(Qt::AlignCenter);
  title_->setStyleSheet("color: #F4E9C8;");
  pages_ = new QTabWidget(backdrop_);
  // The tabs are added in the order of the PAGE_ constants, which serve as tab indexes right
  // below; a new page needs its place in both. Entry 0 is not looked up, since the first tab has a
  // literal title.
  const int page_titles[] = {0, 81, 83, 78, 82};
  for (int i = 0; i < 5; ++i) {
    auto* page = new QWidget;
    pages_->addTab(page, i == 0 ? QString("Book") : Q(Text(page_titles[i])));
  }
  Build_Book_Page(pages_->widget(PAGE_BOOK));
  Build_Plan_Page(pages_->widget(PAGE_READING_PLAN));
  Build_Status_Page(pages_->widget(PAGE_STATUS));
  Build_Print_Page(pages_->widget(PAGE_PRINT));
  Build_Read_Page(pages_->widget(PAGE_READ));
  Build_Menu();
  // Opening the reading page with nothing in the memo puts the cursor in the reference edit, the
  // place to start from. With a text already there the focus is left alone.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == PAGE_READ && reading_memo_->toPlainText().isEmpty()) ref_->setFocus();
  });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] {
    switch (pages_->currentIndex()) {
      case PAGE_BOOK: return Show_Cue_Card(TCue_Card::Book);
      case PAGE_READING_PLAN: return Show_Cue_Card(TCue_Card::Reading_Plan);
      case PAGE_PRINT: return Show_Cue_Card(TCue_Card::Print);
      case PAGE_READ: return Show_Cue_Card(TCue_Card::Read);
      default: return;
    }
  });

  // The start: today's dates, 365 days, the texts, the settings and the last plan.
  updating_ = true;
  const QDate today = Q_Date(lectoplan::Today());
  start_date_->setDate(today);
  num_of_days_->setValue(365);
  // Both ends count, so 365 days end 364 days after the start. In the same way the print range of
  // today to today + 6 covers seven days.
  end_date_->setDate(today.addDays(364));
  print_start_->setText(Q(context_.dates.Text(lectoplan::Today())));
  print_end_->setText(Q(context_.dates.Text(lectoplan::Today() + 6)));
  updating_ = false;
  Sync_Print_Font();
  setWindowTitle(Q(Text(lectoplan::MSG_LECTOPLAN)));
  Set_Hints();
  resize(800, 600);
  Read_Settings_At_Start();
  // Filling the controls and opening the last plan can mark the plan as modified. The flag is
  // cleared here so that Save_Prompt does not ask about a plan the user has not touched yet.
  plan_.modified = false;
  plan_.progress_marked = false;
  plan_.ot_start_chapter = plan_.nt_start_chapter = 1;
  outline_->expandAll();
  started_ = true;
}

// Reads the settings file again before writing it, so that values the form does not set itself are
// carried over instead of being replaced by defaults. The window bounds and the name of the
// current plan are then put in; the name is empty for a plan that was never saved.
TMain_Form::~TMain_Form() {
  lectoplan::TLectoplan_Settings settings;
  lectoplan::Read_Settings(lectoplan::Settings_File_Name(), settings);
  const QRect at = geometry();
  settings.top = at.top();
  settings.left = at.left();
  settings.height = at.height();
  settings.width = at.width();
  settings.last = file_name_;
  lectoplan::Write_Settings(lectoplan::Settings_File_Name(), settings);
}

// A failed read is reported on stderr and does not stop the start: the bounds are applied from
// whatever settings then holds. If the last plan opens, the status page comes to the front.
// Otherwise the Create and Recalculate buttons are off, since there are no chosen books yet.
void TMain_Form::Read_Settings_At_Start() {
  lectoplan::TLectoplan_Settings settings;
  const lectoplan::TSettings_Result read = lectoplan::Read_Settings(lectoplan::Settings_File_Name(), settings);
  if (!read.ok) std::fprintf(stderr, "lectoplan: %s\n", read.message.c_str());
  setGeometry(settings.left, settings.top, settings.width, settings.height);
  const std::string last = lectoplan::Last_Plan_File(settings);
  if (!last.empty() && Open_Plan(last)) {
    pages_->setCurrentIndex(PAGE_STATUS);
  } else {
    Set_Read_Buttons(false, false);
    plan_.recalc_offered = false;
  }
}

// ---- pages

void TMain_Form::Build_Book_Page(QWidget* page) {
  outline_ = new QTreeWidget(page);
  outline_->setHeaderHidden(true);
  std::vector<QTreeWidgetItem*> items;
  const auto& tree = lectoplan::Book_Tree();
  for (size_t i = 0; i < tree.size(); ++i) {
    // A parent is given as a number counted from 1, with 0 for a top entry, so parent 3 is
    // items[2]. A parent has to come before its children in the table, because its item must
    // already exist here. The same number is stored with the item, and Add_Click passes it to
    // Is_Under_Node.
    QTreeWidgetItem* parent = tree[i].parent > 0 ? items[size_t(tree[i].parent - 1)] : nullptr;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(outline_);
    item->setText(0, Q(tree[i].text));
    item->setData(0, kItem_Number, int(i + 1));
    items.push_back(item);
  }
  book_list_ = new QListWidget(page);
  book_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* add = new QToolButton(page);
  auto* del = new QToolButton(page);
  auto* up = new QToolButton(page);
  auto* down = new QToolButton(page);
  auto* cue = new QToolButton(page);
  add->setArrowType(Qt::RightArrow);
  del->setArrowType(Qt::LeftArrow);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  cue->setText("?");
  connect(add, &QToolButton::clicked, this, &TMain_Form::Add_Click);
  connect(del, &QToolButton::clicked, this, &TMain_Form::Delete_Click);
  connect(up, &QToolButton::clicked, this, [this] { Move_Click(-1); });
  connect(down, &QToolButton::clicked, this, [this] { Move_Click(1); });
  connect(cue, &QToolButton::clicked, this, [this] { Show_Cue_Card(TCue_Card::Book); });
  connect(book_list_, &QListWidget::itemDoubleClicked, this, [this] { Delete_Click(); });
  // Key presses reach the view itself, while drag and drop events reach its viewport. That is why
  // the filter is installed on both, here and in the loop below.
  outline_->installEventFilter(this);
  book_list_->installEventFilter(this);
  // Dragging a tree item onto the list adds it, a list entry onto the tree deletes it; each
  // accepts drags from the other only.
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(outline_), static_cast<QAbstractItemView*>(book_list_)}) {
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(this);
  }
  Hint(add, THint_Control::Add_Button);
  Hint(del, THint_Control::Delete_Button);
  Hint(up, THint_Control::Up_Button);
  Hint(down, THint_Control::Down_Button);
  Hint(cue, THint_Control::Book_Cue_Button);

  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  for (QToolButton* b : {add, del, up, down, cue}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QGridLayout(page);
  layout->addWidget(Label(47, page), 0, 0);
  layout->addWidget(Label(48, page), 0, 2);
  layout->addWidget(outline_, 1, 0);
  layout->addLayout(buttons, 1, 1);
  layout->addWidget(book_list_, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(2, 1);
}

void TMain_Form::Build_Plan_Page(QWidget* page) {
  start_date_ = new QDateEdit(page);
  end_date_ = new QDateEdit(page);
  for (QDateEdit* edit : {start_date_, end_date_}) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QString::fromStdString(context_.dates.Pattern()));
  }
  num_of_days_ = new QSpinBox(page);
  num_of_days_->setRange(lectoplan::kMin_Days, lectoplan::kMax_Days);
  days_label_ = Label(77, page);
  auto* weekday_row = new QHBoxLayout;
  for (int i = 0; i < 7; ++i) {
    // Button i carries message 60 + i and stands for read_days[i]. Index 0 is Sunday, as the count
    // in Weekday_Click shows, so the messages, the buttons and the array have to keep the same
    // order.
    weekdays_[size_t(i)] = new QToolButton(page);
    weekdays_[size_t(i)]->setText(Q(Text(60 + i)));
    weekdays_[size_t(i)]->setCheckable(true);
    weekdays_[size_t(i)]->setChecked(true);
    weekday_row->addWidget(weekdays_[size_t(i)]);
    connect(weekdays_[size_t(i)], &QToolButton::clicked, this, [this, i] { Weekday_Click(i); });
  }
  every_day_ = new QCheckBox(Q(Text(50)), page);
  every_day_->setChecked(true);
  day_based_ = new QCheckBox(Q(Text(58)), page);
  whole_chapters_ = new QCheckBox(Q(Text(84)), page);
  whole_chapters_->setChecked(true);
  combine_ = new QCheckBox(Q(Text(57)), page);
  create_ = Button(49, page);
  create_->setDefault(true);
  recalc_ = Button(74, page);
  auto* cue = new QToolButton(page);
  cue->setText("?");
  processing_ = new QProgressBar(page);
  processing_->hide();
  Hint(cue, THint_Control::Plan_Cue_Button);
  for (QToolButton* day : weekdays_) Hint(day, THint_Control::Weekday_Frame);

  // valueChanged and dateChanged are also sent when the code sets a value, which is why their
  // handlers look at updating_. clicked comes from the user alone: after a setChecked in code, the
  // matching handler has to be called by hand, as New_Plan and Day_Based_Click do.
  connect(num_of_days_, &QSpinBox::valueChanged, this, &TMain_Form::Days_Changed);
  connect(end_date_, &QDateEdit::dateChanged, this, &TMain_Form::End_Date_Changed);
  connect(start_date_, &QDateEdit::editingFinished, this, &TMain_Form::Start_Date_Exit);
  connect(end_date_, &QDateEdit::editingFinished, this, &TMain_Form::End_Date_Exit);
  connect(every_day_, &QCheckBox::clicked, this, &TMain_Form::Every_Day_Click);
  connect(day_based_, &QCheckBox::clicked, this, &TMain_Form::Day_Based_Click);
  connect(whole_chapters_, &QCheckBox::clicked, this, &TMain_Form::Generator_Switch_Click);
  connect(combine_, &QCheckBox::clicked, this, &TMain_Form::Generator_Switch_Click);
  connect(create_, &QPushButton::clicked, this, &TMain_Form::Create_Click);
  connect(recalc_, &QPushButton::clicked, this, &TMain_Form::Recalculate_Click);
  connect(cue, &QToolButton::clicked, this, [this] { Show_Cue_Card(TCue_Card::Reading_Plan); });

  auto* layout = new QGridLayout(page);
  layout->addWidget(Label(44, page), 0, 0);
  layout->addWidget(start_date_, 0, 1);
  layout->addWidget(Label(43, page), 1, 0);
  layout->addWidget(end_date_, 1, 1);
  layout->addWidget(days_label_, 2, 0);
  layout->addWidget(num_of_days_, 2, 1);
  layout->addWidget(Label(59, page), 3, 0);
  layout->addLayout(weekday_row, 3, 1);
  layout->addWidget(every_day_, 4, 1);
  layout->addWidget(day_based_, 5, 1);
  layout->addWidget(whole_chapters_, 6, 1);
  layout->addWidget(combine_, 7, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(create_);
  row->addWidget(recalc_);
  row->addWidget(cue);
  layout->addLayout(row, 8, 1);
  layout->addWidget(processing_, 9, 0, 1, 2);
  layout->setRowStretch(10, 1);
}

void TMain_Form::Build_Status_Page(QWidget* page) {
  plan_list_ = new QListWidget(page);
  plan_list_->setFont(QFont("Arial", 10, QFont::Bold));
  status_gauge_ = new QProgressBar(page);
  status_gauge_->setOrientation(Qt::Vertical);
  status_gauge_->setValue(0);
  verse_per_day_ = new QLabel(page);
  auto* veldaro = Button(46, page);
  auto* read_here = Button(82, page);
  // Refresh_Status selects a row itself. Without the updating_ check that selection would come
  // back through Plan_Line_Click and start another refresh. The row is -1 when the list is
  // emptied.
  connect(plan_list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!updating_ && row >= 0) Plan_Line_Click(row);
  });
  connect(plan_list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Toggle_Line(plan_list_->row(item)); });
  plan_list_->installEventFilter(this);
  connect(veldaro, &QPushButton::clicked, this, &TMain_Form::Veldaro_Click);
  connect(read_here, &QPushButton::clicked, this, &TMain_Form::Read_Here_Click);
  Hint(veldaro, THint_Control::Veldaro_Button);
  Hint(read_here, THint_Control::Read_Button);

  auto* layout = new QGridLayout(page);
  layout->addWidget(plan_list_, 0, 0, 1, 3);
  layout->addWidget(status_gauge_, 0, 3);
  layout->addWidget(verse_per_day_, 1, 0);
  layout->addWidget(veldaro, 1, 1);
  layout->addWidget(read_here, 1, 2);
  layout->setColumnStretch(0, 1);
}

void TMain_Form::Build_Print_Page(QWidget* page) {
  whole_plan_ = new QCheckBox(Q(Text(85)), page);
  print_start_label_ = Label(39, page);
  print_end_label_ = Label(23, page);
  print_start_ = new QLineEdit(page);
  print_end_ = new QLineEdit(page);
  heading_ = new QPlainTextEdit(page);
  // The filter watches for the focus leaving these three edits: the heading then rebuilds the
  // print text, and the two range edits are checked.
  heading_->installEventFilter(this);
  print_start_->installEventFilter(this);
  print_end_->installEventFilter(this);
  // The order is print, printer setup, font, preview. The connections below and Set_Hints address
  // the buttons by these positions.
  print_buttons_ = {Button(53, page), Button(56, page), Button(71, page), new QPushButton("Pre&view", page)};
  auto* cue = new QToolButton(page);
  cue->setText("?");
  connect(whole_plan_, &QCheckBox::clicked, this, [this](bool checked) {
    print_start_->setEnabled(!checked);
    print_end_->setEnabled(!checked);
  });
  connect(heading_, &QPlainTextEdit::textChanged, this, [this] { Set_Modified(); });
  connect(print_buttons_[0], &QPushButton::clicked, this, &TMain_Form::Print_Click);
  connect(print_buttons_[1], &QPushButton::clicked, this, [this] {
    if (!Unattended()) QPageSetupDialog(&printer_, this).exec();
    Sync_Print_Font();
  });
  connect(print_buttons_[2], &QPushButton::clicked, this, [this] {
    bool chosen = false;
    // When unattended, chosen stays false and the handler returns without touching the font. A
    // chosen font goes to the preview for drawing and to plan_.font as well, from which Show_Plan
    // sets it again.
    const QFont font = Unattended() ? preview_->Print_Font() : QFontDialog::getFont(&chosen, preview_->Print_Font(), this);
    if (!chosen) return;
    preview_->Set_Print_Font(font);
    plan_.font.name = C(font.family());
    plan_.font.size = font.pointSize();
    plan_.font.bold = font.bold();
    plan_.font.italic = font.italic();
    plan_.font.underline = font.underline();
    plan_.font.strike_out = font.strikeOut();
    Sync_Print_Font();
  });
  connect(print_buttons_[3], &QPushButton::clicked, this, &TMain_Form::Preview_Click);
  connect(cue, &QToolButton::clicked, this, [this] { Show_Cue_Card(TCue_Card::Print); });
  Hint(cue, THint_Control::Print_Cue_Button);

  auto* layout = new QGridLayout(page);
  layout->addWidget(Label(80, page), 0, 0);
  layout->addWidget(whole_plan_, 0, 1);
  layout->addWidget(print_start_label_, 1, 0);
  layout->addWidget(print_start_, 1, 1);
  layout->addWidget(print_end_label_, 2, 0);
  layout->addWidget(print_end_, 2, 1);
  layout->addWidget(Label(67, page), 3, 0);
  layout->addWidget(heading_, 3, 1, 1, 2);
  auto* row = new QHBoxLayout;
  for (QPushButton* b : print_buttons_) row->addWidget(b);
  row->addWidget(cue);
  layout->addLayout(row, 4, 1, 1, 2);
}

void TMain_Form::Build_Read_Page(QWidget* page) {
  reading_memo_ = new QPlainTextEdit(page);
  reading_memo_->setReadOnly(true);
  topic_ = new QLineEdit(page);
  ref_ = new QLineEdit(page);
  topic_get_ = Button(52, page);
  topic_set_ = Button(55, page);
  ref_get_ = Button(51, page);
  ref_set_ = Button(54, page);
  // Both edits start empty. Reference_Changed and Topic_Changed turn the buttons on once there is
  // something to ask for.
  for (QPushButton* b : {topic_get_, topic_set_, ref_get_, ref_set_}) b->setEnabled(false);
  auto* clear = new QToolButton(page);
  clear->setText("Clear");
  auto* cue = new QToolButton(page);
  cue->setText("?");
  connect(ref_, &QLineEdit::textChanged, this, &TMain_Form::Reference_Changed);
  connect(topic_, &QLineEdit::textChanged, this, &TMain_Form::Topic_Changed);
  connect(ref_get_, &QPushButton::clicked, this, &TMain_Form::Get_Scripture_Click);
  connect(ref_set_, &QPushButton::clicked, this, &TMain_Form::Set_Scripture_Click);
  connect(topic_get_, &QPushButton::clicked, this, &TMain_Form::Get_Topic_Click);
  connect(topic_set_, &QPushButton::clicked, this, &TMain_Form::Set_Topic_Click);
  connect(clear, &QToolButton::clicked, reading_memo_, &QPlainTextEdit::clear);
  connect(cue, &QToolButton::clicked, this, [this] { Show_Cue_Card(TCue_Card::Read); });
  Hint(clear, THint_Control::Clear_Button);
  Hint(cue, THint_Control::Read_Cue_Button);

  auto* layout = new QGridLayout(page);
  layout->addWidget(reading_memo_, 0, 0, 1, 4);
  layout->addWidget(ref_, 1, 0);
  layout->addWidget(ref_get_, 1, 1);
  layout->addWidget(ref_set_, 1, 2);
  layout->addWidget(clear, 1, 3);
  layout->addWidget(topic_, 2, 0);
  layout->addWidget(topic_get_, 2, 1);
  layout->addWidget(topic_set_, 2, 2);
  layout->addWidget(cue, 2, 3);
}

void TMain_Form::Build_Menu() {
  QMenu* file = menuBar()->addMenu(Q(Text(70)));
  // Adds one entry to the file menu. The local names are captured by reference, which holds
  // because item is used only while Build_Menu runs; the handler itself is copied into the
  // connection.
  auto item = [&](int message, auto handler) {
    QAction* action = file->addAction(Q(Text(message)));
    connect(action, &QAction::triggered, this, handler);
  };
  item(72, [this] { New_Plan(); });
  item(73, [this] { Open_Click(); });
  item(75, [this] { Save_Click(); });
  item(76, [this] {
    // The filter is a description, a bar and a pattern, here ending in |*.pln. An empty result
    // means that no name was chosen, and nothing is saved.
    const std::string name = prompts_.Save_File_Name(Text(lectoplan::MSG_READING_PLAN_FILTER) + "|*." + kDefault_Extension);
    if (!name.empty()) Save_As(name);
  });
  file->addSeparator();
  item(68, [this] { About_Click(); });
  item(69, [this] { Exit_Click(); });
}

void TMain_Form::Set_Hints() {
  const auto hint = &Hint;
  hint(outline_, THint_Control::Book_Tree);
  hint(book_list_, THint_Control::Book_List);
  hint(plan_list_, THint_Control::Plan_List);
  hint(ref_, THint_Control::Reference_Edit);
  hint(topic_, THint_Control::Topic_Edit);
  hint(heading_, THint_Control::Heading_Memo);
  hint(create_, THint_Control::Create_Button);
  hint(recalc_, THint_Control::Recalculate_Button);
  hint(combine_, THint_Control::Combine_Check);
  hint(whole_chapters_, THint_Control::Whole_Chapters_Check);
  hint(day_based_, THint_Control::Day_Based_Check);
  hint(print_buttons_[0], THint_Control::Print_Button);
  hint(print_buttons_[1], THint_Control::Printer_Setup_Button);
  hint(print_buttons_[2], THint_Control::Font_Button);
  hint(print_buttons_[3], THint_Control::Preview_Button);
  hint(topic_get_, THint_Control::Get_Topic_Button);
  hint(topic_set_, THint_Control::Set_Topic_Button);
  hint(ref_get_, THint_Control::Get_Reference_Button);
  hint(ref_set_, THint_Control::Set_Reference_Button);
}

// ---- layout and keys

void TMain_Form::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const QSize client = backdrop_->size();
  const int top = int(std::lround(client.height() * 0.14));
  const int left = int(std::lround(client.width() * 0.11));
  const int width = client.width() - left - int(std::lround(client.width() * 0.12));
  pages_->setGeometry(left, top, std::max(50, width), std::max(50, client.height() - top - left));
  QFont font("Times New Roman");
  font.setBold(true);
  font.setPointSize(std::max(1, int(std::lround(top / 2.5))));
  title_->setFont(font);
  title_->setGeometry(left, 0, std::max(50, width), std::max(1, top - 7));
}

bool TMain_Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes the key, so the view does not act on it as well. Insert, Delete and
    // Enter lead to the same methods as the buttons and the double click.
    if (watched == outline_ && key == Qt::Key_Insert) return Add_Click(), true;
    if (watched == book_list_ && key == Qt::Key_Delete) return Delete_Click(), true;
    if (watched == plan_list_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      Toggle_Line(plan_list_->currentRow());
      return true;
    }
  }
  const QEvent::Type type = event->type();
  if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
    if (watched == outline_->viewport() || watched == book_list_->viewport()) {
      auto* drop = static_cast<QDropEvent*>(event);
      const bool onto_list = watched == book_list_->viewport();
      if (drop->source() != (onto_list ? static_cast<QObject*>(outline_) : static_cast<QObject*>(book_list_))) {
        drop->ignore();
        return true;
      }
      // Consuming the event keeps the view's own drop code from inserting the dragged data. The
      // drop calls the button handlers instead, which work on the current tree item or the
      // selected list entries and so apply the same checks as a click.
      drop->acceptProposedAction();
      if (type == QEvent::Drop) onto_list ? Add_Click() : Delete_Click();
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut) {
    if (watched == heading_) Build_Print_Text();
    if (watched == print_start_ && !refocusing_) Print_Start_Exit();
    if (watched == print_end_ && !refocusing_) Print_End_Exit();
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- files

bool TMain_Form::Save_Prompt() {
  if (!plan_.modified) return true;
  switch (prompts_.Ask(Text(lectoplan::MSG_SAVE_PLAN))) {
    case TForm_Prompts::Yes: return Save_Click();
    case TForm_Prompts::No: return true;
    default: return false;
  }
}

void TMain_Form::Set_Caption() { setWindowTitle(QString::fromStdString(file_name_)); }

bool TMain_Form::Save_Click() {
  if (file_name_.empty()) {
    const std::string name = prompts_.Save_File_Name(Text(lectoplan::MSG_READING_PLAN_FILTER) + "|*." + kDefault_Extension);
    if (name.empty()) return false;
    return Save_As(name);
  }
  return Save_As(file_name_);
}

// Takes the controls into the plan first, so the file holds what is on the screen. The path
// becomes the current name only after a successful write; after a failure the earlier name and
// caption stay.
bool TMain_Form::Save_As(const std::string& path) {
  Plan_From_Controls();
  const lectoplan::TFile_Result saved = lectoplan::Save_Plan(path, plan_, context_.dates);
  if (!saved.ok) {
    prompts_.Show_Error(platform::utf8_to_cp1252(saved.message));
    return false;
  }
  file_name_ = path;
  Set_Caption();
  return true;
}

bool TMain_Form::Open_Plan(const std::string& path) {
  // The file is loaded into a copy, so a failed read leaves the current plan, its name and the
  // controls as they were.
  lectoplan::TPlan loaded = plan_;
  const lectoplan::TFile_Result read = lectoplan::Load_Plan(path, loaded, context_.dates);
  if (!read.ok) {
    prompts_.Show_Error(platform::utf8_to_cp1252(read.message));
    return false;
  }
  plan_ = loaded;
  file_name_ = path;
  Show_Plan();
  Set_Caption();
  // Cleared after Show_Plan, because filling the heading edit sends textChanged, which calls
  // Set_Modified.
  plan_.modified = false;
  plan_.progress_marked = false;
  Refresh_Status();
  return true;
}

void TMain_Form::Open_Click() {
  if (!Save_Prompt()) return;
  const std::string name = prompts_.Open_File_Name(Text(lectoplan::MSG_READING_PLAN_FILTER) + "|*." + kDefault_Extension);
  if (!name.empty()) Open_Plan(name);
}

// Resets the plan and the controls after the save question. The order matters in several places:
// the handlers called here turn buttons on and mark the plan modified, so the flag and the buttons
// are put right after them.
void TMain_Form::New_Plan() {
  if (!Save_Prompt()) return;
  book_list_->clear();
  plan_.books.clear();
  plan_.lines.clear();
  plan_.heading.clear();
  plan_list_->clear();
  preview_->Clear_Text();
  heading_->clear();
  if (day_based_->isChecked()) {
    day_based_->setChecked(false);
    // setChecked sends no clicked signal, so the handler is called here to bring back the date
    // labels, the date edits and the weekday buttons.
    Day_Based_Click();
  }
  combine_->setChecked(false);
  if (!whole_chapters_->isChecked()) whole_chapters_->setChecked(true);
  Generator_Switch_Click();
  file_name_.clear();
  setWindowTitle(Q(Text(lectoplan::MSG_LECTOPLAN)));
  const QDate today = Q_Date(lectoplan::Today());
  start_date_->setDate(today);
  print_start_->setText(Q(context_.dates.Text(lectoplan::Today())));
  print_end_->setText(Q(context_.dates.Text(lectoplan::Today() + 6)));
  every_day_->setChecked(true);
  num_of_days_->setValue(365);
  end_date_->setDate(today.addDays(364));
  Every_Day_Click();
  plan_.modified = false;
  // Has to follow Every_Day_Click, which enables Create; with an empty book list there is nothing
  // to make a plan from.
  Set_Read_Buttons(false, false);
  Refresh_Status();
  pages_->setCurrentIndex(PAGE_BOOK);
  plan_.current_entry = 0;
}

void TMain_Form::Exit_Click() {
  if (!Save_Prompt()) return;
  // Ends at once, without the closing steps; the form's destruction still writes the settings.
  QApplication::exit(0);
}

// Ignoring the event keeps the form open when the save question is cancelled. The client closes
// its windows only once the form is really going to close.
void TMain_Form::closeEvent(QCloseEvent* event) {
  if (!Save_Prompt()) {
    event->ignore();
    return;
  }
  client_->Close_All_Windows();
  event->accept();
}

void TMain_Form::About_Click() {
  TAbout_Box box(background_, this);
  box.Explode().Set_Source_Point(QCursor::pos());
  box.exec();
}

// ---- the plan and its controls

void TMain_Form::Plan_From_Controls() {
  plan_.books.clear();
  for (int i = 0; i < book_list_->count(); ++i) plan_.books.push_back(C(book_list_->item(i)->text()));
  plan_.start_date = T_Date(start_date_->date());
  plan_.end_date = T_Date(end_date_->date());
  plan_.days = num_of_days_->value();
  plan_.day_based = day_based_->isChecked();
  plan_.combine = combine_->isChecked();
  plan_.whole_chapters = whole_chapters_->isChecked();
  plan_.every_day = every_day_->isChecked();
  for (size_t i = 0; i < 7; ++i) plan_.read_days[i] = weekdays_[i]->isChecked();
  plan_.heading.clear();
  const QString heading = heading_->toPlainText();
  // Splitting an empty text would give one empty line, so an empty heading is kept as no lines at
  // all. A text of "a" and a line break gives two lines, the second one empty.
  if (!heading.isEmpty())
    for (const QString& line : heading.split('\n')) plan_.heading.push_back(C(line));
}

// Fills the controls from plan_ with updating_ set. Otherwise setting the end date would recompute
// the day count, and setting the count would move the end date, before the plan's own values were
// all in place.
void TMain_Form::Show_Plan() {
  updating_ = true;
  book_list_->clear();
  for (const std::string& book : plan_.books) book_list_->addItem(Q(book));
  start_date_->setDate(Q_Date(plan_.start_date));
  end_date_->setDate(Q_Date(plan_.end_date));
  num_of_days_->setValue(plan_.days);
  day_based_->setChecked(plan_.day_based);
  combine_->setChecked(plan_.combine);
  whole_chapters_->setChecked(plan_.whole_chapters);
  every_day_->setChecked(plan_.every_day);
  for (size_t i = 0; i < 7; ++i) {
    weekdays_[i]->setChecked(plan_.read_days[i]);
    weekdays_[i]->setEnabled(!plan_.day_based);
  }
  start_date_->setEnabled(!plan_.day_based);
  end_date_->setEnabled(!plan_.day_based);
  // With chosen weekdays the count follows from the dates and the weekdays, so it can be typed
  // only in a plan for every day.
  num_of_days_->setEnabled(plan_.every_day);
  QStringList heading;
  for (const std::string& line : plan_.heading) heading << Q(line);
  heading_->setPlainText(heading.join('\n'));
  QFont font(Q(plan_.font.name), plan_.font.size > 0 ? plan_.font.size : 12);
  font.setBold(plan_.font.bold);
  font.setItalic(plan_.font.italic);
  font.setUnderline(plan_.font.underline);
  font.setStrikeOut(plan_.font.strike_out);
  preview_->Set_Print_Font(font);
  print_start_label_->setText(Q(Text(plan_.day_based ? lectoplan::MSG_START_DAY : lectoplan::MSG_START_DATE)));
  print_end_label_->setText(Q(Text(plan_.day_based ? lectoplan::MSG_END_DAY : lectoplan::MSG_END_DATE)));
  // updating_ is a flag, not a counter, and Show_Plan_Lines clears it at its end. It is therefore
  // called after this block; a call inside it would switch the handlers back on too early.
  updating_ = false;
  Show_Plan_Lines();
  Sync_Print_Font();
  Set_Read_Buttons(!plan_.books.empty(), plan_.recalc_offered);
}

void TMain_Form::Show_Plan_Lines() {
  updating_ = true;
  plan_list_->clear();
  for (const std::string& line : plan_.lines) plan_list_->addItem(Q(line));
  verse_per_day_->setText(Q(plan_.average_text));
  updating_ = false;
}

// Brings the status page and the print range in line with the plan. Update_Status works out the
// values, and the controls take them under updating_, so selecting the current row does not count
// as a click. An empty plan resets the gauge, clears the preview and switches Recalculate off.
void TMain_Form::Refresh_Status() {
  const lectoplan::TPlan_Status status = lectoplan::Update_Status(plan_, context_);
  updating_ = true;
  if (!status.empty) {
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so the maximum
    // is kept at 1 or more.
    status_gauge_->setRange(0, std::max(1, status.gauge_maximum));
    status_gauge_->setValue(status.gauge_position);
    recalc_->setEnabled(status.recalculate_enabled);
    plan_list_->setCurrentRow(status.selected);
    if (QListWidgetItem* top = plan_list_->item(status.top))
      plan_list_->scrollToItem(top, QAbstractItemView::PositionAtTop);
    print_start_->setText(Q(status.print_start));
    print_end_->setText(Q(status.print_end));
  } else {
    status_gauge_->setRange(0, 1);
    status_gauge_->setValue(0);
    preview_->Clear_Text();
    recalc_->setEnabled(false);
  }
  updating_ = false;
  // The cue card comes after the form at start: a finished plan loaded then is not congratulated.
  if (!status.empty && status.completed && started_) Show_Cue_Card(TCue_Card::Completion);
}

void TMain_Form::Set_Read_Buttons(bool create, bool recalc) {
  create_->setEnabled(create);
  recalc_->setEnabled(recalc);
}

// Searches the whole tree for an exact text and selects the first match. Without a match the
// selection stays and the result is false.
bool TMain_Form::Select_Tree_Item(const QString& text) {
  const QList<QTreeWidgetItem*> found = outline_->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return false;
  outline_->setCurrentItem(found.front());
  return true;
}

// ---- book choice

void TMain_Form::Add_Click() {
  QTreeWidgetItem* selected = outline_->currentItem();
  if (!selected) return;
  const QString text = selected->text(0);
  QStringList path;
  for (QTreeWidgetItem* at = selected; at; at = at->parent()) path.prepend(at->text(0));
  const QString full_path = path.join('\\');
  for (int i = 0; i < book_list_->count(); ++i) {
    const QString entry = book_list_->item(i)->text();
    // The path ends with the item's own text, so an entry found in that text must not count as a
    // category above it. With "John" in the list, "1 John" contains it and is skipped here;
    // otherwise the path check below would refuse the book. With "Gospels" in the list, a path
    // "Gospels\Mark" does contain a category, and Mark is refused.
    if (text.contains(entry)) continue;
    if (full_path.contains(entry)) return;  // it lies under a chosen category
  }
  if (selected->childCount() > 0) {
    const int item = selected->data(0, kItem_Number).toInt();
    for (int i = 0; i < book_list_->count(); ++i)
      if (lectoplan::Is_Under_Node(C(book_list_->item(i)->text()), item)) return;
  }
  if (book_list_->findItems(text, Qt::MatchExactly).isEmpty()) {
    book_list_->addItem(text);
    if (selected->childCount() > 0) selected->setExpanded(false);
  }
  create_->setEnabled(book_list_->count() > 0);
  Set_Modified();
  recalc_->setEnabled(false);
}

void TMain_Form::Delete_Click() {
  // selectedItems() returns a list of its own, so deleting an item, which also takes it out of the
  // widget, does not disturb the loop.
  for (QListWidgetItem* item : book_list_->selectedItems()) delete item;
  if (book_list_->count() > 0) book_list_->setCurrentRow(0);
  if (book_list_->count() == 0) create_->setEnabled(false);
  Set_Modified();
  recalc_->setEnabled(false);
}

// Moves the current entry by one place, with -1 for up and 1 for down. Nothing happens without a
// current entry or at either end of the list. takeItem hands the item over to this method and
// insertItem gives it back to the list. The selection is cleared because several entries may be
// selected, and only the moved one should be afterwards.
void TMain_Form::Move_Click(int by) {
  const int row = book_list_->currentRow();
  const int to = row + by;
  if (row < 0 || to < 0 || to >= book_list_->count()) return;
  QListWidgetItem* item = book_list_->takeItem(row);
  book_list_->insertItem(to, item);
  book_list_->clearSelection();
  book_list_->setCurrentRow(to);
  Set_Modified();
  recalc_->setEnabled(false);
}

// ---- plan settings

void TMain_Form::Days_Changed() {
  if (updating_ || !every_day_->isChecked()) return;
  Set_Modified();
  if (!end_date_->hasFocus()) {
    updating_ = true;
    end_date_->setDate(start_date_->date().addDays(num_of_days_->value() - 1));
    updating_ = false;
  }
}

// The counterpart of Days_Changed. With chosen weekdays the days are counted again by
// Weekday_Click; otherwise the count is the distance plus one, so 1 to 31 January gives 31. An end
// before the start gives 0 or less and is raised to kMin_Days. The clamp works on 64 bits, before
// the value is narrowed to int.
void TMain_Form::End_Date_Changed() {
  if (updating_) return;
  if (!every_day_->isChecked()) {
    Weekday_Click(-1);
  } else if (!num_of_days_->hasFocus()) {
    updating_ = true;
    const qint64 days = start_date_->date().daysTo(end_date_->date()) + 1;
    num_of_days_->setValue(int(std::clamp<qint64>(days, lectoplan::kMin_Days, lectoplan::kMax_Days)));
    updating_ = false;
  }
  Set_Modified();
}

// Keeps the day count and moves the end: a start on 1 March with 10 days gives 10 March. updating_
// keeps End_Date_Changed from computing the count again.
void TMain_Form::Start_Date_Exit() {
  updating_ = true;
  end_date_->setDate(start_date_->date().addDays(num_of_days_->value() - 1));
  updating_ = false;
}

void TMain_Form::End_Date_Exit() {
  // An end before the start becomes the day after the start; an equal end is accepted. updating_
  // is not set here, so End_Date_Changed runs and can bring the day count in line.
  if (start_date_->date() > end_date_->date()) end_date_->setDate(start_date_->date().addDays(1));
}

void TMain_Form::Every_Day_Click() {
  if (every_day_->isChecked()) {
    for (size_t i = 0; i < 7; ++i) {
      weekdays_[i]->setChecked(true);
      plan_.read_days[i] = true;
    }
    create_->setEnabled(true);
    if (plan_.recalc_offered) recalc_->setEnabled(true);
    num_of_days_->setEnabled(true);
    days_label_->setEnabled(true);
  } else if (std::all_of(weekdays_.begin(), weekdays_.end(), [](QToolButton* b) { return b->isChecked(); })) {
    every_day_->setChecked(true);
  }
  End_Date_Changed();
  Set_Modified();
}

// Handles a weekday button, or with index -1 only counts the days again after a change of the end
// date. The tick for every day is cleared first and set again if all seven buttons are down.
// Unless the plan is day based, Create needs at least one chosen weekday, and Recalculate also
// needs plan_.recalc_offered.
void TMain_Form::Weekday_Click(int index) {
  every_day_->setChecked(false);
  num_of_days_->setEnabled(false);
  days_label_->setEnabled(false);
  Set_Modified();
  create_->setEnabled(true);
  if (index >= 0) plan_.read_days[size_t(index)] = weekdays_[size_t(index)]->isChecked();
  const bool any = std::any_of(weekdays_.begin(), weekdays_.end(), [](QToolButton* b) { return b->isChecked(); });
  const bool all = std::all_of(weekdays_.begin(), weekdays_.end(), [](QToolButton* b) { return b->isChecked(); });
  if (!day_based_->isChecked()) {
    create_->setEnabled(any);
    recalc_->setEnabled(any && plan_.recalc_offered);
  }
  if (all) every_day_->setChecked(true);
  // The days: the dates of the range whose weekday is chosen.
  int days = 0;
  // Qt numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves the others, which
  // matches the button order. From Monday the 1st to Sunday the 14th with Monday, Wednesday and
  // Friday chosen, the count is 6.
  for (QDate d = start_date_->date(); d <= end_date_->date(); d = d.addDays(1))
    if (weekdays_[size_t(d.dayOfWeek() % 7)]->isChecked()) ++days;
  updating_ = true;
  num_of_days_->setValue(std::clamp(days, lectoplan::kMin_Days, lectoplan::kMax_Days));
  updating_ = false;
}

// Switches between a plan by dates and one by day numbers. Day numbers have no weekdays, so every
// day is ticked and locked, the dates and weekday buttons are disabled, and the print range
// becomes 1 to 7. Going back restores the date labels and takes the print range from the two date
// edits.
void TMain_Form::Day_Based_Click() {
  const bool day_based = day_based_->isChecked();
  if (day_based) {
    every_day_->setChecked(true);
    every_day_->setEnabled(false);
    Every_Day_Click();
    print_start_label_->setText(Q(Text(lectoplan::MSG_START_DAY)));
    print_end_label_->setText(Q(Text(lectoplan::MSG_END_DAY)));
    print_start_->setText("1");
    print_end_->setText("7");
  } else {
    print_start_label_->setText(Q(Text(lectoplan::MSG_START_DATE)));
    print_end_label_->setText(Q(Text(lectoplan::MSG_END_DATE)));
    print_start_->setText(Q(context_.dates.Text(T_Date(start_date_->date()))));
    print_end_->setText(Q(context_.dates.Text(T_Date(end_date_->date()))));
    every_day_->setEnabled(true);
    for (QToolButton* b : weekdays_) b->setChecked(false);
    Every_Day_Click();
  }
  for (QToolButton* b : weekdays_) b->setEnabled(!day_based);
  start_date_->setEnabled(!day_based);
  end_date_->setEnabled(!day_based);
  Set_Modified();
}

// The flag is withdrawn along with the button, because Every_Day_Click and Weekday_Click enable
// the button again whenever the flag is set.
void TMain_Form::Generator_Switch_Click() {
  recalc_->setEnabled(false);
  plan_.recalc_offered = false;
  Set_Modified();
}

// ---- making and following the plan

bool TMain_Form::Erase_Prompt() {
  if (!lectoplan::Needs_Erase_Prompt(plan_)) return true;
  switch (prompts_.Ask(Text(lectoplan::MSG_ERASE_PLAN))) {
    case TForm_Prompts::Yes: {
      const std::string name = prompts_.Save_File_Name(Text(lectoplan::MSG_READING_PLAN_FILTER) + "|*." + kDefault_Extension);
      return name.empty() ? false : Save_As(name);
    }
    case TForm_Prompts::No: return true;
    default: return false;
  }
}

// Asks before it copies the controls, so a refusal leaves the plan as it was. The list is filled
// before Refresh_Status, which selects and scrolls to one of its rows.
void TMain_Form::Create_Click() {
  if (!Erase_Prompt()) return;
  Plan_From_Controls();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  processing_->show();
  context_.progress = [this](int32_t day, int32_t days) {
    processing_->setRange(0, days);
    processing_->setValue(day);
  };
  lectoplan::Create_Plan(plan_, context_);
  // The callback captures the form and drives the progress bar, so it is removed as soon as the
  // plan is made; later work with the same context then leaves the bar alone.
  context_.progress = nullptr;
  updating_ = true;
  // The count and the combine switch are read back from the plan, so the controls agree with what
  // was made. updating_ keeps the new count from moving the end date.
  num_of_days_->setValue(plan_.days);
  combine_->setChecked(plan_.combine);
  updating_ = false;
  Show_Plan_Lines();
  Refresh_Status();
  Sync_Print_Font();
  processing_->hide();
  QApplication::restoreOverrideCursor();
}

// Works like Create_Click, but hands today's date to Recalculate_Plan and takes the new start date
// and day count back into the controls.
void TMain_Form::Recalculate_Click() {
  if (!Erase_Prompt()) return;
  Plan_From_Controls();
  lectoplan::Recalculate_Plan(plan_, context_, lectoplan::Today());
  updating_ = true;
  start_date_->setDate(Q_Date(plan_.start_date));
  num_of_days_->setValue(plan_.days);
  updating_ = false;
  Show_Plan_Lines();
  Refresh_Status();
  Sync_Print_Font();
}

void TMain_Form::Plan_Line_Click(int index) {
  if (index < 0 || index >= int(plan_.lines.size())) return;
  plan_.current_entry = index;
  Refresh_Status();
}

// Changes the mark of one line and replaces its text in place in the list and in the preview, so
// neither has to be rebuilt. The preview has no line index here and finds the line by its old
// text. The status is refreshed afterwards because the gauge and the finished state depend on the
// marks.
void TMain_Form::Toggle_Line(int index) {
  const lectoplan::TToggled_Line toggled = lectoplan::Toggle_Read_Mark(plan_, index);
  if (toggled.changed) {
    if (QListWidgetItem* item = plan_list_->item(index)) item->setText(Q(toggled.new_text));
    preview_->Replace_Line(toggled.old_text, toggled.new_text);
  }
  Refresh_Status();
}

// ---- reading through the main program

void TMain_Form::Veldaro_Click() {
  const int row = plan_list_->currentRow();
  if (plan_.lines.empty() || row < 0 || row >= int(plan_.lines.size())) return;
  client_->Set_Bible_Text_To_View(lectoplan::Main_Program_Reference(plan_.lines[size_t(row)]));
}

void TMain_Form::Read_Here_Click() {
  const int row = plan_list_->currentRow();
  if (row < 0 || row >= int(plan_.lines.size())) return;
  // A changed reference is checked, which connects; one attempt a click, one message 34 at most.
  const int checks = reference_checks_;
  ref_->setText(Q(lectoplan::Main_Program_Reference(plan_.lines[size_t(row)])));
  // setText sends textChanged only if the text differs. A different reference has therefore
  // already gone through Reference_Changed, which raised the counter and tried to connect, and
  // asking for the state is enough. With the same reference the counter stands still, and the
  // connection is tried here.
  if (checks == reference_checks_ ? !client_->Connect() : !client_->Connected()) return;
  pages_->setCurrentIndex(PAGE_READ);
  if (auto text = client_->Get_Bible_Text(C(ref_->text()))) reading_memo_->setPlainText(Q(*text));
  activateWindow();
  reading_memo_->setFocus();
}

// Asks the main program whether the reference is valid at each change of the text. The buttons
// need an answer, at least one verse and a text that is not empty; no answer at all switches them
// off too. The counter tells Read_Here_Click that this check has run.
void TMain_Form::Reference_Changed() {
  ++reference_checks_;
  const std::optional<int32_t> verses = client_->Validate_Verse_Range(C(ref_->text()));
  const bool enabled = verses && *verses > 0 && !ref_->text().isEmpty();
  ref_get_->setEnabled(enabled);
  ref_set_->setEnabled(enabled);
}

void TMain_Form::Topic_Changed() {
  topic_get_->setEnabled(!topic_->text().isEmpty());
  topic_set_->setEnabled(!topic_->text().isEmpty());
}

void TMain_Form::Get_Scripture_Click() {
  if (auto text = client_->Get_Bible_Text(C(ref_->text()))) reading_memo_->setPlainText(Q(*text));
  activateWindow();
}

void TMain_Form::Set_Scripture_Click() { client_->Set_Bible_Text_To_View(C(ref_->text())); }

void TMain_Form::Get_Topic_Click() {
  if (auto text = client_->Get_Topic(C(topic_->text()))) reading_memo_->setPlainText(Q(*text));
  activateWindow();
}

void TMain_Form::Set_Topic_Click() { client_->Set_Topic_To_View(C(topic_->text())); }

// ---- printing

void TMain_Form::Sync_Print_Font() {
  heading_->setFont(preview_->Print_Font());
  // Without a printer the estimate is one page: a file chosen in the print dialog has no page
  // size before it is chosen.
  preview_->Update_Page_Count(Has_Printer() ? &printer_ : nullptr);
}

// Builds the lines for the chosen range from the current controls and hands them to the preview,
// which both showing and printing use. If the range is refused, a message may appear, the edit at
// fault gets the focus and the preview keeps its earlier text. Callers must not go on to print
// after false.
bool TMain_Form::Build_Print_Text() {
  Plan_From_Controls();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lectoplan::TPrint_Range range;
  range.whole_plan = whole_plan_->isChecked();
  range.start_text = C(print_start_->text());
  range.end_text = C(print_end_->text());
  const lectoplan::TPrint_Text print = lectoplan::Build_Print_Text(plan_, context_, range);
  QApplication::restoreOverrideCursor();
  if (!print.ok) {
    if (!print.message.empty()) prompts_.Show_Message(print.message);
    if (print.focus == lectoplan::TPrint_Focus::Start_Edit) print_start_->setFocus();
    if (print.focus == lectoplan::TPrint_Focus::End_Edit) print_end_->setFocus();
    return false;
  }
  preview_->Set_Print_Text(print.lines);
  Sync_Print_Font();
  return true;
}

bool Has_Printer() { return !QPrinterInfo::availablePrinters().isEmpty(); }

void TMain_Form::Refuse_Range(QLineEdit* edit, const std::string& message) {
  prompts_.Show_Message(message);
  // The edit takes the focus back once the focus that left it has arrived where it went; the
  // edit the focus passed through is not checked on the way back.
  QTimer::singleShot(0, edit, [this, edit] {
    // setFocus delivers the focus change before it returns, so the flag has to hold only around
    // this call. The edit is also the context of the timer, so nothing runs if the edit is gone by
    // then.
    refocusing_ = true;
    edit->setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
  });
}

void TMain_Form::Print_Start_Exit() {
  if (whole_plan_->isChecked()) return;
  // The box changes at once, plan_.day_based only with the next Plan_From_Controls, so either one
  // makes the range count as day numbers. An end that cannot be read is passed over here and left
  // to Print_End_Exit.
  if (plan_.day_based || day_based_->isChecked()) {
    bool start_ok = false, end_ok = false;
    const int start = print_start_->text().trimmed().toInt(&start_ok);
    const int end = print_end_->text().trimmed().toInt(&end_ok);
    if (!start_ok) return Refuse_Range(print_start_, C(print_start_->text()) + Text(30));
    if (end_ok && end < start) {
      pages_->setCurrentIndex(PAGE_PRINT);
      Refuse_Range(print_start_, Text(32));
    }
    return;
  }
  lectoplan::TDate start, end;
  if (!context_.dates.Read(C(print_start_->text()), start))
    return Refuse_Range(print_start_, C(print_start_->text()) + Text(29));
  if (context_.dates.Read(C(print_end_->text()), end) && end < start) Refuse_Range(print_start_, Text(31));
}

// Checks the end of the range when the focus leaves it. Unlike the start, a wrong end is also
// corrected if the start can be read: it becomes start + 6, a range of seven days. With start 10,
// both "x" and 4 become 16.
void TMain_Form::Print_End_Exit() {
  if (whole_plan_->isChecked()) return;
  if (plan_.day_based || day_based_->isChecked()) {
    bool start_ok = false, end_ok = false;
    const int start = print_start_->text().trimmed().toInt(&start_ok);
    const int end = print_end_->text().trimmed().toInt(&end_ok);
    if (!end_ok) {
      const std::string message = C(print_end_->text()) + Text(28);
      if (start_ok) print_end_->setText(QString::number(start + 6));
      Refuse_Range(print_end_, message);
    } else if (start_ok && end < start) {
      print_end_->setText(QString::number(start + 6));
      Refuse_Range(print_end_, Text(32));
    }
    return;
  }
  lectoplan::TDate start, end;
  const bool start_ok = context_.dates.Read(C(print_start_->text()), start);
  if (!context_.dates.Read(C(print_end_->text()), end)) {
    // The message quotes what the user typed, so it is put together before the edit gets its new
    // text.
    const std::string message = C(print_end_->text()) + Text(27);
    if (start_ok) print_end_->setText(Q(context_.dates.Text(start + 6)));
    return Refuse_Range(print_end_, message);
  }
  if (start_ok && end < start) {
    end = start + 6;
    print_end_->setText(Q(context_.dates.Text(end)));
    Refuse_Range(print_end_, Text(31));
  }
  // In a plan for chosen weekdays the end has to fall on one of them. Weekday() counts from 1 and
  // the array from 0. The weekdays come from the plan, not from the buttons.
  if (!plan_.every_day && !plan_.read_days[size_t(lectoplan::Weekday(end) - 1)])
    Refuse_Range(print_end_, C(print_end_->text()) + Text(33));
}

void TMain_Form::Preview_Click() {
  // Set before the preview is shown, as the animation starts with the show event and would
  // otherwise grow from an earlier point.
  preview_->Explode().Set_Source_Point(QCursor::pos());
  if (!Build_Print_Text()) return;
  if (Unattended()) {
    preview_->show();
    return;
  }
  preview_->exec();
}

void TMain_Form::Print_Click() {
  if (!Build_Print_Text()) return;
  // A file chosen in the dialog serves this print only.
  const platform::print::TDestination_Kept kept(printer_);
  if (!Unattended()) {
    QPrintDialog dialog(&printer_, this);
    // The dialog offers the pages of the text just built, so Build_Print_Text has to run before
    // it.
    dialog.setMinMax(1, preview_->Highest_Page());
    dialog.setFromTo(1, preview_->Highest_Page());
    if (dialog.exec() != QDialog::Accepted) return;
  }
  Print_On_Printer();
}

// Prints the text the preview already holds. The print button of the preview comes straight here
// without Print_Click, so the printer's destination is guarded here as well. offer lets Print
// bring up the print dialog and answers false when unattended. A result of 0 leads to the message
// that there is no printer.
void TMain_Form::Print_On_Printer() {
  const platform::print::TDestination_Kept kept(printer_);
  const auto offer = [this](QPrinter& printer) { return !Unattended() && platform::print::Print_Dialog(printer, this, false); };
  if (preview_->Print(printer_, offer) == 0) prompts_.Show_Message(platform::print::NO_PRINTER_TEXT);
}

// Prints the plan to a PDF file and returns what the preview's Print returns, or 0 if the range
// was refused. The page layout is taken from the chosen printer. The page count is computed again
// for the PDF printer, because Build_Print_Text has just estimated it for the chosen one.
int TMain_Form::Print_To_File(const std::string& pdf_path) {
  if (!Build_Print_Text()) return 0;
  // A printer of its own: the chosen printer stays as it was.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(QString::fromStdString(pdf_path));
  pdf.setPageLayout(printer_.pageLayout());
  preview_->Update_Page_Count(&pdf);
  return preview_->Print(pdf);
}

void TMain_Form::Show_Cue_Card(TCue_Card card) { cue_card_->Show_Card(card, QCursor::pos()); }

}  // namespace lectoplan_window
