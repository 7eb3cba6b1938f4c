/*
 * Shows the Bible abbreviation styles as a grid, one column per style, with the style's name in
 * row 0 and its book names below, beside a list that picks the default style. Data comes from the
 * engine's Bible information in Load_Controls, is edited in the widgets, and goes back as a whole
 * in Save_Controls. A column's index is also its style number and its row in the list, so columns
 * and list rows are added and removed together. styles_ counts the named columns; loading_
 * silences the change handlers while code fills the widgets, and modified_ decides whether leaving
 * is checked and saving does anything.
 */
#include "app_dialogs/abbreviations_page.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <exception>

#include "app_core/bible_info.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/modal_watch.h"
#include "app_core/program_globals.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// Columns 0 to 2 hold the built-in styles: their cells cannot be edited and the columns cannot be
// removed.
constexpr int32_t kFixed_Columns = 3;
// Row 0 is the name row, so the grid has 67 rows and loops over a whole column run from 0 to
// kBook_Rows inclusive.
constexpr int32_t kBook_Rows = 66;
constexpr int32_t kHelp_New_Style = 21, kHelp_Blank_Book_Name = 3915;

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

// The reference returned lets the setter and add_column share one function object, which is built
// at the first call rather than at program start.
std::function<void(TNew_Abbreviation_Style_Form&)>& name_watcher() {
  static std::function<void(TNew_Abbreviation_Style_Form&)> registered;
  return registered;
}

// The Bible information, nullptr without an engine.
app_core::TBible_Info* bible_info() {
  // Callers test for nullptr and leave the engine alone, so the page can be built and shown before
  // an engine is up.
  try {
    return &app_core::Bible_Info();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// QTableWidget returns a null item for a cell that was never filled; such a cell reads as empty
// text here.
QString cell_text(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

// The watcher is passed to Modal_May_Show each time add_column is about to ask for a name.
void Set_New_Abbreviation_Style_Watcher(std::function<void(TNew_Abbreviation_Style_Form&)> watcher) {
  name_watcher() = std::move(watcher);
}

// Asks for the name of a new style. The dialog stores nothing itself: add_column reads
// New_Category_Edit after exec returns.
TNew_Abbreviation_Style_Form::TNew_Abbreviation_Style_Form(QWidget* parent) : QDialog(parent) {
  setObjectName("New_Bible_Abbrev_Category_Entry_Form");
  setWindowTitle(text_of(foundation::Msg_Add_Bible_Abbreviations_Category_181()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_New_Style);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(text_of(foundation::Msg_Enter_The_Name_Of_The_285()), this));
  New_Category_Edit = new QLineEdit(this);
  New_Category_Edit->setObjectName("New_Category_Edit");
  layout->addWidget(New_Category_Edit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OK_Button = new QPushButton(text_of(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName("OK_Button");
  OK_Button->setDefault(true);
  Cancel_Button = new QPushButton(text_of(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName("Cancel_Button");
  auto* help = new QPushButton(text_of(foundation::Msg_Help_138()), this);
  for (QPushButton* button : {OK_Button, Cancel_Button, help}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_New_Style, false); });
  New_Category_Edit->setFocus();
}

TBible_Abbreviations_Page::TBible_Abbreviations_Page(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Bible_Abbrevations_Form");
  setWindowTitle(text_of(foundation::Msg_Bible_Abbreviations_184()));
  auto* layout = new QGridLayout(this);
  Bible_Abbreviations_String_Grid = new QTableWidget(kBook_Rows + 1, 1, this);
  Bible_Abbreviations_String_Grid->setObjectName("Bible_Abbreviations_String_Grid");
  Bible_Abbreviations_String_Grid->horizontalHeader()->hide();
  Bible_Abbreviations_String_Grid->verticalHeader()->hide();
  Bible_Abbreviations_String_Grid->setTabKeyNavigation(true);
  Bible_Abbreviations_String_Grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  Bible_Abbreviations_String_Grid->setMinimumHeight(260);
  layout->addWidget(Bible_Abbreviations_String_Grid, 0, 0, 1, 3);
  layout->addWidget(new QLabel(text_of(foundation::Msg_Default_Abbreviation_Style_To_Use_267()), this), 1, 0);
  Default_Abbreviation_List_Box = new QListWidget(this);
  Default_Abbreviation_List_Box->setObjectName("Default_Abbreviation_List_Box");
  Default_Abbreviation_List_Box->setMaximumHeight(110);
  layout->addWidget(Default_Abbreviation_List_Box, 2, 0, 2, 1);
  Add_Column_Button = new QPushButton(text_of(foundation::Msg_Add_Column_121()), this);
  Add_Column_Button->setObjectName("Add_Column_Button");
  Remove_Column_Button = new QPushButton(text_of(foundation::Msg_Remove_Column_147()), this);
  Remove_Column_Button->setObjectName("Remove_Column_Button");
  // Stays disabled until update_remove_button finds the current cell in a named column after the
  // built-in ones.
  Remove_Column_Button->setEnabled(false);
  layout->addWidget(Add_Column_Button, 2, 1);
  layout->addWidget(Remove_Column_Button, 3, 1);
  layout->setColumnStretch(0, 1);
  // Room to spare goes below the list, not into the grid.
  Bible_Abbreviations_String_Grid->setMaximumHeight(320);
  layout->setRowStretch(4, 1);
  connect(Add_Column_Button, &QPushButton::clicked, this, [this] { add_column(); });
  connect(Remove_Column_Button, &QPushButton::clicked, this, [this] { remove_column(); });
  connect(Bible_Abbreviations_String_Grid, &QTableWidget::currentCellChanged, this, [this] { update_remove_button(); });
  connect(Bible_Abbreviations_String_Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // itemChanged also fires for changes made by code, and those must not count as the user's
    // edits.
    if (loading_) return;
    // A column without a name takes no typing.
    if (item->row() > 0 && cell_text(*Bible_Abbreviations_String_Grid, 0, item->column()).isEmpty()) {
      // Clearing the text fires itemChanged again, so loading_ is held to keep this handler from
      // entering itself.
      loading_ = true;
      item->setText(QString());
      loading_ = false;
      return;
    }
    modified_ = true;
    // Typing or erasing a name decides whether the column can be removed.
    if (item->row() == 0) update_remove_button();
  });
  // A click on the row that is already current gives no currentRowChanged, yet it still counts as
  // a choice to be saved.
  connect(Default_Abbreviation_List_Box, &QListWidget::itemClicked, this, [this] { modified_ = true; });
  connect(Default_Abbreviation_List_Box, &QListWidget::currentRowChanged, this, [this] {
    if (!loading_) modified_ = true;
  });
}

// Fits the column to its longest text, header name included, with a floor of 24 pixels and 12
// pixels of margin: a widest text of 50 gives 62, an empty column 36.
void TBible_Abbreviations_Page::size_column(int32_t column) {
  const QFontMetrics metrics(Bible_Abbreviations_String_Grid->font());
  int widest = 0;
  for (int row = 0; row <= kBook_Rows; ++row)
    widest = std::max(widest, metrics.horizontalAdvance(cell_text(*Bible_Abbreviations_String_Grid, row, column)));
  Bible_Abbreviations_String_Grid->setColumnWidth(column, std::max(widest, 24) + 8 + 4);
}

void TBible_Abbreviations_Page::Load_Controls(const std::string&) {
  modified_ = false;
  // The grid is filled once and kept between visits; Restore_Values clears loaded_ to have it read
  // again.
  if (loaded_) return;
  app_core::TBible_Info* bible = bible_info();
  if (!bible) return;
  loading_ = true;
  QTableWidget& grid = *Bible_Abbreviations_String_Grid;
  try {
    styles_ = int32_t(bible->Book_Name_Count());
    grid.clear();
    // One column more than there are styles: the last one stays empty as the place for the next
    // style.
    grid.setColumnCount(styles_ + 1);
    Default_Abbreviation_List_Box->clear();
    const uint32_t first = bible->First_Bible_Book(), last = bible->Last_Bible_Book();
    for (int32_t style = 0; style < styles_; ++style) {
      const QString name = platform::ui::toolkit_text(bible->Category_As_String(uint32_t(style)));
      grid.setItem(0, style, new QTableWidgetItem(name));
      Default_Abbreviation_List_Box->addItem(name);
      // The first book goes to row 1, so a book's row is book - first + 1. The second condition
      // stops at row 66 even if the engine reports more books.
      for (uint32_t book = first; book <= last && int32_t(book - first) < kBook_Rows; ++book)
        grid.setItem(int(book - first) + 1, style,
                     new QTableWidgetItem(platform::ui::toolkit_text(bible->Book_As_String(book, uint32_t(style)))));
    }
    for (int32_t column = 0; column <= styles_; ++column)
      for (int row = 0; row <= kBook_Rows; ++row) {
        // Each cell must have an item before its flags are set. The flags given to the first three
        // columns leave out Qt::ItemIsEditable, which makes them read-only while they can still be
        // selected.
        if (!grid.item(row, column)) grid.setItem(row, column, new QTableWidgetItem());
        if (column < kFixed_Columns) grid.item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
    for (int32_t column = 0; column < styles_; ++column) size_column(column);
    const int32_t chosen = int32_t(bible->Default_Abbreviation_Style());
    // A default beyond the loaded styles selects nothing, and Save_Controls then leaves the
    // engine's default as it is.
    Default_Abbreviation_List_Box->setCurrentRow(chosen < styles_ ? chosen : -1);
    // Reached only when nothing threw, so a failed load is tried again at the next call.
    loaded_ = true;
  } catch (const std::exception&) {
    // The engine's Bible information is not set up: the page stays as it is.
  }
  // Placed after the catch so that the handlers work again whether or not the load succeeded.
  loading_ = false;
  update_remove_button();
}

// Replaces the engine's tables completely from the grid. The name and book tables are cleared
// first, then the names are set, then one list of books is appended per style in column order, so
// the order of these calls fixes the style numbers.
void TBible_Abbreviations_Page::Save_Controls(const std::string&) {
  if (!modified_) return;
  app_core::TBible_Info* bible = bible_info();
  if (!bible) return;
  const QTableWidget& grid = *Bible_Abbreviations_String_Grid;
  std::string names;
  // Each name is preceded by a bar, so styles A, B and C give "|A|B|C". The empty column after the
  // styles is not included.
  for (int32_t style = 0; style < styles_; ++style) names += "|" + platform::ui::stored_text(cell_text(grid, 0, style));
  bible->Clear_Book_Name_Tables();
  bible->Clear_Category_Name_Table();
  bible->Set_Categories(names);
  for (int32_t style = 0; style < styles_; ++style) {
    std::string books;
    // A blank cell still adds its bar, which keeps the later books at their positions in the list.
    for (int row = 1; row <= kBook_Rows; ++row) books += "|" + platform::ui::stored_text(cell_text(grid, row, style));
    bible->Book_Name_Append(books);
  }
  // The row is -1 when nothing is selected, which would turn into a huge style number in the cast.
  if (Default_Abbreviation_List_Box->currentRow() >= 0)
    bible->Set_Default_Abbreviation_Style(uint32_t(Default_Abbreviation_List_Box->currentRow()));
  modified_ = false;
}

// Clearing loaded_ first makes Load_Controls read the engine again and drop the edits in the grid.
void TBible_Abbreviations_Page::Restore_Values() {
  loaded_ = false;
  Load_Controls("Abbreviations");
  app_shell::TVLDR_Dialog::Restore_Values();
}

// Refuses to leave while a named added style has a blank book name. Columns without a name are
// passed over, text of spaces alone counts as blank, and the current cell is moved to the first
// blank one found.
bool TBible_Abbreviations_Page::Can_Leave() {
  if (!modified_) return true;
  QTableWidget& grid = *Bible_Abbreviations_String_Grid;
  for (int32_t column = kFixed_Columns; column < grid.columnCount(); ++column) {
    if (cell_text(grid, 0, column).isEmpty()) continue;
    for (int row = 1; row <= kBook_Rows; ++row)
      if (cell_text(grid, row, column).trimmed().isEmpty()) {
        app_core::Message_Box(foundation::Msg_No_Abbreviation_Style_That_You_108(), kHelp_Blank_Book_Name);
        grid.setCurrentCell(row, column);
        return false;
      }
  }
  return true;
}

void TBible_Abbreviations_Page::add_column() {
  modified_ = true;
  TNew_Abbreviation_Style_Form form(this);
  // When the dialog may not be shown, no column is added.
  if (!app_core::Modal_May_Show(form, name_watcher(), "Abbreviation style name not asked: no screen")) return;
  if (form.exec() == QDialog::Rejected) return;
  QTableWidget& grid = *Bible_Abbreviations_String_Grid;
  loading_ = true;
  const QString name = form.New_Category_Edit->text();
  // The empty column after the styles takes the new one; a new empty column follows it (the
  // three built-in styles keep their one extra column).
  if (styles_ != kFixed_Columns || grid.columnCount() <= styles_) grid.setColumnCount(styles_ + 2);
  for (int row = 0; row <= kBook_Rows; ++row) {
    // The new style starts with the book names of column 0, so the user changes only what differs.
    // setItem takes ownership of the new item and deletes the empty one it replaces.
    grid.setItem(row, styles_, new QTableWidgetItem(row == 0 ? name : cell_text(grid, row, 0)));
    if (!grid.item(row, styles_ + 1)) grid.setItem(row, styles_ + 1, new QTableWidgetItem());
  }
  Default_Abbreviation_List_Box->addItem(name);
  // Sizing waits until the column is filled, and styles_ is raised only afterwards because the
  // lines above use it as the index of the new column.
  size_column(styles_);
  ++styles_;
  loading_ = false;
  grid.viewport()->update();
  update_remove_button();
}

void TBible_Abbreviations_Page::remove_column() {
  QTableWidget& grid = *Bible_Abbreviations_String_Grid;
  const int column = grid.currentColumn();
  // Refuses the built-in styles, the empty column at the end, and -1, the current column when no
  // cell is current.
  if (column < kFixed_Columns || column >= styles_) return;
  modified_ = true;
  loading_ = true;
  const QList<QListWidgetItem*> named = Default_Abbreviation_List_Box->findItems(cell_text(grid, 0, column), Qt::MatchExactly);
  // Read before the list item is taken out, since taking it out can move the current row.
  const int default_row = Default_Abbreviation_List_Box->currentRow();
  // takeItem hands the item over to the caller, so it has to be deleted here.
  if (!named.isEmpty()) delete Default_Abbreviation_List_Box->takeItem(Default_Abbreviation_List_Box->row(named.first()));
  grid.removeColumn(column);
  --styles_;
  // Keeps an empty column after the remaining styles, and the loop below gives its cells items.
  if (grid.columnCount() < styles_ + 1) grid.setColumnCount(styles_ + 1);
  for (int row = 0; row <= kBook_Rows; ++row)
    if (!grid.item(row, styles_)) grid.setItem(row, styles_, new QTableWidgetItem());
  // The default style gone, or past the styles: the last style becomes the default at once.
  if (default_row >= styles_ || default_row == column || Default_Abbreviation_List_Box->currentRow() < 0) {
    // With five styles, the default in row 4 and column 3 removed, four styles remain, row 4 is
    // past the end, and row 3 becomes the default. The engine is told here, while the names and
    // books wait for Save_Controls.
    Default_Abbreviation_List_Box->setCurrentRow(Default_Abbreviation_List_Box->count() - 1);
    if (app_core::TBible_Info* bible = bible_info())
      bible->Set_Default_Abbreviation_Style(uint32_t(Default_Abbreviation_List_Box->count() - 1));
  }
  loading_ = false;
  update_remove_button();
}

// Selects a default from code; a number outside the list is ignored. modified_ is set here as well
// because choosing the row that is already current fires no signal.
void TBible_Abbreviations_Page::Choose_Default_Style(int32_t style) {
  if (style < 0 || style >= Default_Abbreviation_List_Box->count()) return;
  Default_Abbreviation_List_Box->setCurrentRow(style);
  modified_ = true;
}

void TBible_Abbreviations_Page::update_remove_button() {
  const QTableWidget& grid = *Bible_Abbreviations_String_Grid;
  const int column = grid.currentColumn();
  // Without a current cell the column is -1 and fails the first test, so no cell is read for it.
  Remove_Column_Button->setEnabled(column >= kFixed_Columns && !cell_text(grid, 0, column).isEmpty());
}

}  // namespace app_dialogs
