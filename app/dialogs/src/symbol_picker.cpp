/*
 * Lets the user pick one character, code 32 to 255, from a grid drawn in the font of a chosen text
 * type. A new text type runs FontsChange, which asks the engine for the font and has Lay_Out_Grid
 * rebuild the cells; a move in the grid runs GridSelectCell, which updates the number, the
 * enlarged character and the keystrokes. The chosen code is held as the text of ASCII_Value, which
 * Code() reads back, so it survives a rebuild. The layout font in grid_font_ decides which
 * character a code means, while a second font may draw it.
 */
#include "app_dialogs/symbol_picker.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/program_globals.h"
#include "app_core/render_styles.h"
#include "app_core/selection_lists.h"
#include "app_core/style_types.h"
#include "app_display/control_properties.h"
#include "app_display/key_text.h"
#include "app_display/key_translator.h"
#include "charsets/charsets.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using display::SHIFT_Alt;
using display::SHIFT_Ctrl;
using display::SHIFT_Shift;

constexpr int32_t kHelp_Context = 27300;
constexpr int32_t kCode_Count = TInsert_Symbol_Form::LAST_CODE - TInsert_Symbol_Form::FIRST_CODE + 1;  // 224

// A function-local static, so it outlives the dialogs; it stays empty until a dialog has shown a
// named text type. Callers write through the reference.
std::string& last_text_type() {
  static std::string name;
  return name;
}

QString message(int32_t number, const char* english) {
  return platform::ui::toolkit_text(foundation::Get_Text(number, english));
}

// ---- The keystroke table ----

// The accent keys as the table writes them; the ampersand doubled so that a label shows one.
enum Taccent { GRAVE, APOSTROPHE, CIRCUMFLEX, TILDE, COLON, AT, AMPERSAND, SLASH };
// Indexed by Taccent, so both lists must keep the same order and length.
constexpr const char* kAccent_Text[] = {"`", "'", "^", "~", ":", "@", "&&", "/"};

// An accented letter's keys: Ctrl, "+", the accent, ", ", then "Shift+" and the capital, or the
// small letter.
struct Tletter_Row {
  // The code of the first accent; each further accent takes the next code. The 'E' row at 200 has
  // four accents and so covers 200 to 203.
  int32_t first_code;
  char letter;  // the capital, or the small letter
  std::vector<Taccent> accents;
};

// A letter needs a second row where its codes do not run on: 'O' covers 210 to 214, then 216 alone
// with the slash, and 215 has no keystroke.
const std::vector<Tletter_Row>& letter_rows() {
  static const std::vector<Tletter_Row> rows = {
      {192, 'A', {GRAVE, APOSTROPHE, CIRCUMFLEX, TILDE, COLON, AT, AMPERSAND}},
      {200, 'E', {GRAVE, APOSTROPHE, CIRCUMFLEX, COLON}},
      {204, 'I', {GRAVE, APOSTROPHE, CIRCUMFLEX, COLON}},
      {209, 'N', {TILDE}},
      {210, 'O', {GRAVE, APOSTROPHE, CIRCUMFLEX, TILDE, COLON}},
      {216, 'O', {SLASH}},
      {217, 'U', {GRAVE, APOSTROPHE, CIRCUMFLEX, COLON}},
      {221, 'Y', {APOSTROPHE}},
      {224, 'a', {GRAVE, APOSTROPHE, CIRCUMFLEX, TILDE, COLON, AT, AMPERSAND}},
      {232, 'e', {GRAVE, APOSTROPHE, CIRCUMFLEX, COLON}},
      {236, 'i', {GRAVE, APOSTROPHE, CIRCUMFLEX, COLON}},
      {240, 'd', {APOSTROPHE}},
      {241, 'n', {TILDE}},
      {242, 'o', {GRAVE, APOSTROPHE, CIRCUMFLEX, TILDE, COLON}},
      {248, 'o', {SLASH}},
      {249, 'u', {GRAVE, APOSTROPHE, CIRCUMFLEX, COLON}},
      {253, 'y', {APOSTROPHE}},
  };
  return rows;
}

// Fills the table in two passes: the accented letters from letter_rows(), then single entries. A
// code that neither pass sets keeps an empty string, and GridSelectCell then shows no keystroke
// text.
std::array<std::string, 256> build_keystroke_table() {
  std::array<std::string, 256> table;
  const std::string ctrl = foundation::Get_Text(685, "Ctrl");
  const std::string shift = foundation::Get_Text(684, "Shift");
  const std::string space = foundation::Get_Text(1129, "Space");
  // Ctrl, "+", the accent, ", " and the rest.
  auto accented = [&](const std::string& accent, const std::string& rest) { return ctrl + "+" + accent + ", " + rest; };
  auto letter = [&](char c) {
    return c >= 'A' && c <= 'Z' ? shift + "+" + std::string(1, c) : std::string(1, c);
  };
  // Code 201 is i = 1 in the row that starts at 200, the apostrophe, and with the English texts
  // reads "Ctrl+', Shift+E"; 233 in the 'e' row reads "Ctrl+', e".
  for (const Tletter_Row& row : letter_rows())
    for (size_t i = 0; i < row.accents.size(); ++i)
      table[size_t(row.first_code) + i] = accented(kAccent_Text[row.accents[i]], letter(row.letter));
  const int32_t ctrl_alt = SHIFT_Ctrl | SHIFT_Alt;
  table[133] = display::Key_Text('.', ctrl_alt);
  table[138] = accented("^", shift + "+S");
  table[140] = accented("&&", shift + "+O");
  table[142] = accented("^", "Z");
  table[145] = ctrl + "`, '";
  table[146] = ctrl + "', '";
  table[147] = ctrl + "`, \"";
  table[148] = ctrl + "', \"";
  table[150] = display::Key_Text('_', SHIFT_Ctrl);
  table[151] = display::Key_Text(512 + '-', SHIFT_Ctrl);
  table[153] = display::Key_Text('T', ctrl_alt);
  table[154] = accented("^", "s");
  table[156] = accented("&&", "o");
  table[158] = accented("^", "z");
  table[159] = accented(":", shift + "+Y");
  table[160] = display::Key_Text(' ', SHIFT_Shift | SHIFT_Ctrl);
  table[161] = display::Key_Text('!', ctrl_alt);
  table[162] = display::Key_Text('/', ctrl_alt) + ", C";
  table[168] = ctrl + ":, " + space;
  table[169] = display::Key_Text('C', ctrl_alt);
  table[171] = accented("`", "<");
  table[172] = display::Key_Text('-', SHIFT_Ctrl);
  table[174] = display::Key_Text('R', ctrl_alt);
  table[176] = ctrl + "@, " + space;
  table[180] = ctrl + "`, " + space;
  table[187] = accented("`", ">");
  table[191] = display::Key_Text('?', ctrl_alt);
  table[208] = accented("'", shift + ", D");
  return table;
}

// ---- Fonts ----

charsets::Tcharset charset_of(const QString& family) {
  // The comparison ignores case. A family that matches none of the three, an empty one included,
  // is read as Windows-1252.
  if (family.compare("VLDR Greek", Qt::CaseInsensitive) == 0) return charsets::Tcharset::vldr_greek;
  if (family.compare("VLDR Hebrew", Qt::CaseInsensitive) == 0) return charsets::Tcharset::vldr_hebrew;
  if (family.compare("WingDings", Qt::CaseInsensitive) == 0) return charsets::Tcharset::wingdings;
  return charsets::Tcharset::windows_1252;
}

// The character of a code as the font shows it: the font's layout read as Unicode.
QString shown_character(const QFont& font, int32_t code) {
  // One byte may decode to several Unicode characters, so they are appended one by one. The cast
  // keeps the low eight bits, which leaves the codes 32 to 255 unchanged.
  const std::u32string chars = charsets::decode_byte(charset_of(font.family()), uint8_t(code));
  QString text;
  for (char32_t c : chars) text += QString::fromUcs4(&c, 1);
  return text;
}

// The font of a text type (by its display name) of the work of default styles, with "Normal"
// merged in; the type's font name when it sets one.
QFont text_type_font(const std::string& name) {
  // Starts from the default font and overrides what the type sets, so the early returns still give
  // a usable font.
  QFont font;
  try {
    // The global work's id is the engine's own.
    const int32_t work = app_core::Global_Reference_Work_Id();
    if (work < 0) return font;
    Ttext_type_api* type =
        app_core::Get_Engine().text_type(uint32_t(work), app_core::Text_Type_Internal_Name(name).c_str(), true);
    if (!type) return font;
    type->add_normal();
    if (type->font_set() && type->get_font_name() && *type->get_font_name()) {
      const std::string face = type->get_font_name();
      // The Greek and Hebrew layouts keep their name, so that their bytes read through the layout.
      font.setFamily(QString::fromLatin1(
          charset_of(QString::fromLatin1(face.c_str())) == charsets::Tcharset::windows_1252
              ? app_core::Available_Font_Name(face).c_str()
              : face.c_str()));
    }
    // A size of zero or less counts as unset and leaves the default, since Qt wants a point size
    // above zero.
    if (type->get_point_size() > 0) font.setPointSize(int(type->get_point_size()));
    font.setBold(type->get_bold());
    font.setItalic(type->get_italic());
    app_core::Destroy_Engine_Object(type);
  } catch (const std::exception&) {
    // Without an engine the grid keeps the dialog's font.
  }
  return font;
}

// The display font of a layout font: its bytes are drawn with an installed Unicode font.
QFont drawing_font(QFont font) {
  // The result is for painting alone. Its family no longer names the layout, so shown_character
  // would read codes through it as Windows-1252; callers keep the original font for that.
  if (charset_of(font.family()) != charsets::Tcharset::windows_1252) font.setFamily(QStringLiteral("DejaVu Sans"));
  return font;
}

// The font name of the text type (by its display name) in the work "Settings"; empty when there
// is none.
std::string settings_font_name(int32_t settings, const std::string& name) {
  // A negative work, a missing type and an engine error all give an empty name, so the constructor
  // keeps such a text type in its list.
  if (settings < 0) return {};
  try {
    Ttext_type_api* type =
        app_core::Get_Kavrel_Interface().Text_Type(settings, app_core::Text_Type_Internal_Name(name), false);
    if (!type) return {};
    // Copied before the type is destroyed, because the pointer comes from the type and may not
    // outlive it.
    const std::string face = type->get_font_name() ? type->get_font_name() : "";
    app_core::Destroy_Engine_Object(type);
    return face;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::string Keystroke_Text(int32_t code) {
  // Built at the first call and kept, so the key names are those in force at that moment. A code
  // outside 0 to 255 gives an empty string, as does a code without a keystroke.
  static const std::array<std::string, 256> table = build_keystroke_table();
  return code >= 0 && code < 256 ? table[size_t(code)] : std::string();
}

const std::string& Last_Symbol_Text_Type() { return last_text_type(); }

// Builds the three panels, connects the buttons and the grid, then fills the list of text types
// and draws the grid through FontsChange. That call comes last because it uses Grid, Main_Panel,
// Big_Image and ASCII_Value.
TInsert_Symbol_Form::TInsert_Symbol_Form(QWidget* owner) : TDialog(owner) {
  setObjectName(QStringLiteral("Insert_Symbol_Form"));
  setWindowTitle(message(1278, "Symbol"));
  display::Set_Control_Help_Context(this, kHelp_Context);
  setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
  Dialog_Style = false;

  Font_Panel = new QWidget(this);
  Font_Panel->setObjectName(QStringLiteral("Font_Panel"));
  auto* top = new QHBoxLayout(Font_Panel);
  StaticText1 = new QLabel(message(1276, "Text type:"), Font_Panel);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  Fonts = new QComboBox(Font_Panel);
  Fonts->setObjectName(QStringLiteral("Fonts"));
  Fonts->setMinimumWidth(200);
  display::Set_Control_Help_Context(Fonts, 27301);
  StaticText1->setBuddy(Fonts);
  Panel1 = new QWidget(Font_Panel);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* big = new QHBoxLayout(Panel1);
  big->setContentsMargins(0, 0, 0, 0);
  Big_Image = new QLabel(Panel1);
  Big_Image->setObjectName(QStringLiteral("Big_Image"));
  Big_Image->setAlignment(Qt::AlignCenter);
  Big_Image->setAutoFillBackground(true);
  Big_Image->setFixedSize(64, 64);
  QPalette palette = Big_Image->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
  palette.setColor(QPalette::WindowText, Qt::white);
  Big_Image->setPalette(palette);
  // The starting choice: the first layout reads 32 from here through Code() and makes row 0,
  // column 0 the current cell.
  ASCII_Value = new QLabel(QStringLiteral("32"), Panel1);
  ASCII_Value->setObjectName(QStringLiteral("ASCII_Value"));
  ASCII_Value->setMinimumWidth(40);
  big->addWidget(Big_Image);
  big->addWidget(ASCII_Value);
  top->addWidget(StaticText1);
  top->addWidget(Fonts);
  top->addStretch(1);
  top->addWidget(Panel1);

  Main_Panel = new QWidget(this);
  Main_Panel->setObjectName(QStringLiteral("Main_Panel"));
  auto* main = new QVBoxLayout(Main_Panel);
  main->setContentsMargins(0, 0, 0, 0);
  Grid = new QTableWidget(Main_Panel);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->installEventFilter(this);
  display::Set_Control_Help_Context(Grid, 27302);
  main->addWidget(Grid);

  Button_Panel = new QWidget(this);
  Button_Panel->setObjectName(QStringLiteral("Button_Panel"));
  auto* buttons = new QHBoxLayout(Button_Panel);
  Insert_Button = new QPushButton(message(1277, "&Insert"), Button_Panel);
  Insert_Button->setObjectName(QStringLiteral("Insert_Button"));
  display::Set_Control_Help_Context(Insert_Button, 27303);
  Cancel_Button = new QPushButton(message(130, "&Close"), Button_Panel);
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
  display::Set_Control_Help_Context(Cancel_Button, 27304);
  Help_Button = new QPushButton(message(138, "&Help"), Button_Panel);
  Help_Button->setObjectName(QStringLiteral("Help_Button"));
  display::Set_Control_Help_Context(Help_Button, 27305);
  Keystrokes = new QLabel(Button_Panel);
  Keystrokes->setObjectName(QStringLiteral("Keystrokes"));
  Keystrokes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QPushButton* button : {Insert_Button, Cancel_Button, Help_Button}) {
    // A button in a dialog is auto-default unless told otherwise and would take Enter while it has
    // the focus. Turned off, Enter goes on to keyPressEvent and inserts.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addWidget(Keystrokes, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Font_Panel);
  layout->addWidget(Main_Panel, 1);
  layout->addWidget(Button_Panel);
  resize(696, 295);

  connect(Insert_Button, &QPushButton::clicked, this, [this] { Insert_ButtonClick(); });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Context, false); });
  // The click is connected as well as the change of current cell, so a click on the cell that is
  // already current still updates the labels. A click on another cell runs GridSelectCell twice
  // with the same result.
  connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int column) { GridSelectCell(row, column); });
  connect(Grid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { GridSelectCell(row, column); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    GridSelectCell(row, column);
    Insert_ButtonClick();
  });

  // The text types, less those drawn in the Hebrew layout.
  std::vector<std::string> names;
  app_core::Fill_Text_Type_Names(names);
  const int32_t settings = app_core::Find_Reference_Work("Settings");
  // Runs from the end: erasing entry i shifts entries that have been checked already, and the
  // smaller indexes still to come stay right.
  for (size_t i = names.size(); i-- > 0;)
    if (settings_font_name(settings, names[i]) == "VLDR Hebrew") names.erase(names.begin() + std::ptrdiff_t(i));
  for (const std::string& name : names) Fonts->addItem(platform::ui::toolkit_text(name));
  const std::string wanted = last_text_type().empty() ? std::string("Normal") : last_text_type();
  const int at = Fonts->findText(platform::ui::toolkit_text(wanted), Qt::MatchExactly);
  // The wanted type may be absent from the list; then the first entry is taken, or -1 when the
  // list is empty.
  Fonts->setCurrentIndex(at >= 0 ? at : (Fonts->count() > 0 ? 0 : -1));
  // Connected after the starting index is set, so that setting it does not run FontsChange. The
  // direct call below then draws the grid once, whether or not the index changed.
  connect(Fonts, &QComboBox::currentIndexChanged, this, [this] { FontsChange(); });
  FontsChange();
}

int32_t TInsert_Symbol_Form::Code() const { return ASCII_Value->text().toInt(); }

// The layout font, not the one the grid is painted with, so its family still tells how to read the
// code.
QFont TInsert_Symbol_Form::Big_Font() const { return grid_font_; }

std::string TInsert_Symbol_Form::Text_Type_Name() const { return platform::ui::stored_text(Fonts->currentText()); }

void TInsert_Symbol_Form::FontsChange() {
  const std::string name = Text_Type_Name();
  // An empty name, as with an empty list, is not remembered; the font then falls back to "Normal".
  if (!name.empty()) last_text_type() = name;
  grid_font_ = text_type_font(name.empty() ? std::string("Normal") : name);
  Grid->setFont(drawing_font(grid_font_));
  Lay_Out_Grid();
  QFont big = drawing_font(grid_font_);
  // The label is 64 pixels high, which gives 56; the floor of 8 keeps the size positive.
  big.setPixelSize(std::max(8, Big_Image->height() - 8));
  Big_Image->setFont(big);
  const int32_t code = Code();
  Big_Image->setText(shown_character(grid_font_, code));
}

// Fits as many columns as the panel's width allows and refills the cells. It runs for a new font
// and for a resize, since either can change the column count, and ends on the cell of the code
// chosen before.
void TInsert_Symbol_Form::Lay_Out_Grid() {
  const QFontMetrics metrics(Grid->font());
  const int32_t column_width = std::max(1, metrics.maxWidth());
  const int32_t row_height = metrics.height() + metrics.descent();
  const int32_t line = Grid->showGrid() ? 1 : 0;
  const int32_t width = Main_Panel->contentsRect().width() - 2 * Grid->frameWidth();
  const int32_t height = Main_Panel->contentsRect().height() - 2 * Grid->frameWidth();
  // With 650 pixels of room and columns of 20 plus a grid line, 650 / 21 gives 30. A panel
  // narrower than one column would give 0, and the count is a divisor below, so it is held at 1.
  auto columns_for = [&](int32_t room) { return std::max(1, room / (column_width + line)); };
  int32_t columns = columns_for(width);
  // At 30 columns this gives 224 / 30 + 1 = 8 rows, the last with 14 characters and 16 blank
  // cells. At an exact fit, such as 32 columns, the last row is all blank.
  int32_t rows = kCode_Count / columns + 1;
  if (rows * (row_height + line) > height) {
    // Too many rows for the height bring up the vertical scroll bar, so the columns are counted
    // again in the room it leaves.
    columns = columns_for(width - Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    rows = kCode_Count / columns + 1;
  }
  const int32_t code = Code();
  columns_ = columns;
  // Refilling the table can change its current cell; unblocked, those signals would run
  // GridSelectCell and overwrite the chosen code.
  const QSignalBlocker quiet(Grid);
  Grid->clear();
  Grid->setColumnCount(columns);
  Grid->setRowCount(rows);
  for (int32_t c = 0; c < columns; ++c) Grid->setColumnWidth(c, column_width);
  for (int32_t r = 0; r < rows; ++r) Grid->setRowHeight(r, row_height);
  for (int32_t n = FIRST_CODE; n <= LAST_CODE; ++n) {
    auto* item = new QTableWidgetItem(shown_character(grid_font_, n));
    item->setTextAlignment(Qt::AlignCenter);
    Grid->setItem((n - FIRST_CODE) / columns, (n - FIRST_CODE) % columns, item);
  }
  // The cells after 255 stay empty and cannot be chosen.
  for (int32_t n = LAST_CODE + 1; n < FIRST_CODE + rows * columns; ++n) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::NoItemFlags);
    Grid->setItem((n - FIRST_CODE) / columns, (n - FIRST_CODE) % columns, item);
  }
  Grid->setCurrentCell((code - FIRST_CODE) / columns, (code - FIRST_CODE) % columns);
}

// Turns a cell into its code: row 2, column 5 at 30 columns is 5 + 2 * 30 + 32 = 97. columns_ must
// be the count of the last layout, or each row after the first gives a wrong code.
void TInsert_Symbol_Form::GridSelectCell(int32_t row, int32_t column) {
  // The table reports -1 when it has no current cell.
  if (row < 0 || column < 0) return;
  const int32_t n = column + row * columns_ + FIRST_CODE;
  if (n > LAST_CODE) return;
  ASCII_Value->setText(QString::number(n));
  if (Grid->currentRow() != row || Grid->currentColumn() != column) {
    // Without the blocker, moving the current cell would call this method again from within
    // itself.
    const QSignalBlocker quiet(Grid);
    Grid->setCurrentCell(row, column);
  }
  // A label shows "&&" as one ampersand.
  QString shown = shown_character(grid_font_, n);
  shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
  Big_Image->setText(shown);
  const std::string keys = Keystroke_Text(n);
  Keystrokes->setText(keys.empty() ? QString()
                                   : platform::ui::toolkit_text(foundation::Substitute_1(
                                         foundation::Get_Text(1280, "Keystroke(s): $1"), keys)));
}

// With On_Insert set this method leaves the dialog open, so several symbols can be inserted in a
// row, each read through Code() and Text_Type_Name(). Without it the dialog ends with mrOk.
void TInsert_Symbol_Form::Insert_ButtonClick() {
  if (On_Insert)
    On_Insert();
  else
    done(app_shell::mrOk);
}

void TInsert_Symbol_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    Insert_ButtonClick();
    return;
  }
  TDialog::keyPressEvent(event);
}

bool TInsert_Symbol_Form::eventFilter(QObject* watched, QEvent* event) {
  // Enter on the grid presses Insert, and is consumed.
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Insert_ButtonClick();
      return true;
    }
  }
  return TDialog::eventFilter(watched, event);
}

void TInsert_Symbol_Form::resizeEvent(QResizeEvent* event) {
  TDialog::resizeEvent(event);
  // The column count follows the panel's width, so a resize needs a new layout.
  Lay_Out_Grid();
}

}  // namespace app_dialogs
