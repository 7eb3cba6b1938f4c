/*
 * Lets the user choose a colour in three ways: a panel with an arrow that shows the present
 * colour, a popup with a grid of cells and buttons, and a combo box with a colour square beside
 * each name. The popup and the combo box share Pick_Colour for free choices, which a replaceable
 * hook can answer in place of the dialog. Colours travel as 32-bit numbers that may name a system
 * colour, and are turned into red, green and blue only when drawn or handed to the picker. The
 * popup's owner sets its fields before showing it and reads the colour back only after acceptance.
 */
#include "app_shell/colour_controls.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app_display/system_metrics.h"
#include "app_shell/speed_button.h"
#include "foundation/message_table.h"
#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"
#include "platform/ui/gdi.h"
#include "platform/ui/windows.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// The high bit marks a system colour and the low bits are its index in the Windows list. Such a
// value is no drawable colour by itself, so the drawing helpers pass it through rgb_of.
constexpr uint32_t WINDOW_COLOUR = 0x80000005;
constexpr uint32_t HIGHLIGHT_COLOUR = 0x8000000D;
constexpr uint32_t HIGHLIGHT_TEXT_COLOUR = 0x8000000E;
constexpr uint32_t WINDOW_TEXT_COLOUR = 0x80000008;
constexpr uint32_t SHADOW_COLOUR = 0x80000010;
constexpr uint32_t BUTTON_HIGHLIGHT_COLOUR = 0x80000014;
constexpr uint32_t BUTTON_FACE_COLOUR = 0x8000000F;

// The colour as red, green and blue (a system colour resolved through the palette).
uint32_t rgb_of(uint32_t colour) { return platform::ui::colour_value(platform::ui::to_qcolor(colour)); }

// QRect's right and bottom lie on the last pixel inside, while this rectangle ends one past it.
// QRect(2, 0, 10, 5) has right 11 and bottom 4 and becomes 2, 0, 12, 5.
platform::ui::Rect rect_of(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

void fill(platform::ui::DeviceContext& dc, const QRect& r, uint32_t colour) {
  platform::ui::GdiHandle brush = platform::ui::create_solid_brush(rgb_of(colour));
  dc.fill_rect(rect_of(r), brush);
  platform::ui::delete_object(brush);
}

// A one-pixel frame just inside the rectangle.
void frame(platform::ui::DeviceContext& dc, const QRect& r, uint32_t colour) {
  // The lower and right lines sit on bottom() and right() themselves, which are still inside a
  // QRect. The four strips overlap at the corners, which does no harm in one solid colour.
  fill(dc, QRect(r.left(), r.top(), r.width(), 1), colour);
  fill(dc, QRect(r.left(), r.bottom(), r.width(), 1), colour);
  fill(dc, QRect(r.left(), r.top(), 1, r.height()), colour);
  fill(dc, QRect(r.right(), r.top(), 1, r.height()), colour);
}

// Text in the widget's font, vertically centred in the rectangle, from x on.
void text_at(platform::ui::DeviceContext& dc, const QFont& font, int32_t x, const QRect& r, const std::string& text,
             uint32_t colour) {
  platform::ui::GdiHandle handle = platform::ui::create_font(font);
  platform::ui::GdiHandle old = dc.select_object(handle);
  dc.set_text_color(rgb_of(colour));
  dc.set_bk_mode(1);
  platform::ui::Size size;
  // The height is measured on a "W" and not on the text, so all entries in one font share a
  // baseline whatever letters they hold. If measuring fails, 13 is assumed.
  if (!dc.text_extent("W", 1, size)) size.cy = 13;
  const platform::ui::Rect clip = rect_of(r);
  dc.text_out(x, r.top() + (r.height() - size.cy) / 2, text.data(), int32_t(text.size()), &clip);
  // The former font goes back into the context first, because a font must not be deleted while it
  // is selected.
  dc.select_object(old);
  platform::ui::delete_object(handle);
}

// The one hook for the whole program, made at first use and empty until Set_Colour_Picker fills
// it.
TColour_Picker& picker() {
  static TColour_Picker hook;
  return hook;
}

// Draws one entry of the colour combo box: the square, its frame and the name.
class TColour_Item_Delegate : public QStyledItemDelegate {
 public:
  // The box is also the parent of the delegate, so it outlives it and the plain pointer stays
  // valid.
  explicit TColour_Item_Delegate(TCustom_Color_ComboBox* box) : QStyledItemDelegate(box), box_(box) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    platform::ui::DeviceContext dc(painter);
    const QRect r = option.rect;
    fill(dc, r, selected ? HIGHLIGHT_COLOUR : WINDOW_COLOUR);
    // The square leaves one pixel free all round: in a row 20 high that starts at 0, it is 18 wide
    // from 1 to 18, and the text starts at 24, five pixels past its edge.
    const QRect square(r.left() + 1, r.top() + 1, r.height() - 2, r.height() - 2);
    // Square_Colour is asked and not Item_Colour, because the default and none entries hold marker
    // values that have to be replaced by a colour that can be drawn.
    const uint32_t colour = rgb_of(box_->Square_Colour(index.row()));
    fill(dc, square, colour);
    frame(dc, square, Colour_Square_Frame(colour, selected));
    text_at(dc, option.font, square.right() + 1 + 5, r, platform::ui::stored_text(index.data().toString()),
            selected ? HIGHLIGHT_TEXT_COLOUR : WINDOW_TEXT_COLOUR);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 16));
    return size;
  }

 private:
  TCustom_Color_ComboBox* box_;
};

}  // namespace

// The colour passed in is where the dialog starts, and it is overwritten only when a choice is
// confirmed; on false it is unchanged. A set hook takes over the whole call, the custom colours
// included.
bool Pick_Colour(uint32_t& colour, const std::vector<std::string>& custom_colours) {
  if (picker()) return picker()(colour, custom_colours);
  QColorDialog dialog(platform::ui::to_qcolor(colour));
  int index = 0;
  for (const std::string& text : custom_colours) {
    const size_t equals = text.find('=');
    // Entries without "=" are passed over and take up no slot, and so is whatever exceeds the
    // dialog's number of custom slots.
    if (equals == std::string::npos || index >= QColorDialog::customCount()) continue;
    // What follows "=" is read as hexadecimal, so "A=FF" gives 255. It has to start with a
    // hexadecimal number, as std::stoul throws otherwise.
    const uint32_t value = uint32_t(std::stoul(text.substr(equals + 1), nullptr, 16));
    QColorDialog::setCustomColor(index++, platform::ui::to_qcolor(value));
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  colour = platform::ui::colour_value(dialog.selectedColor());
  return true;
}

// Passing an empty hook brings the ordinary dialog back.
void Set_Colour_Picker(TColour_Picker hook) { picker() = std::move(hook); }

// ---- TColor_Panel

TColor_Panel::TColor_Panel(QWidget* parent) : QWidget(parent) {
  resize(100, 25);
  // Neither Tab nor a click gives the panel the focus. The key handling and the focus frame below
  // come into play only when the focus is set from code.
  setFocusPolicy(Qt::NoFocus);
  arrow_ = new TVLDR_Caption_Button(3, 1, this);
  connect(arrow_, &QAbstractButton::clicked, this, [this] {
    // The handler is looked up at the click, so it may be set or changed after construction.
    if (On_Arrow_Down) On_Arrow_Down(this);
  });
}

void TColor_Panel::Set_Panel_Color(uint32_t colour) {
  panel_color_ = colour;
  repaint();
}

void TColor_Panel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The arrow takes the last 18 pixels, and paintEvent leaves out the same strip. Both numbers
  // have to change together.
  arrow_->setGeometry(width() - 18, 0, 18, height());
}

void TColor_Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceContext dc(&painter);
  const QRect client(0, 0, width() - 18, height());
  fill(dc, client, WINDOW_COLOUR);
  // A lowered outer bevel one pixel wide: shadow on the top and left, highlight below and right.
  fill(dc, QRect(client.left(), client.top(), client.width(), 1), SHADOW_COLOUR);
  fill(dc, QRect(client.left(), client.top(), 1, client.height()), SHADOW_COLOUR);
  fill(dc, QRect(client.left(), client.bottom(), client.width(), 1), BUTTON_HIGHLIGHT_COLOUR);
  fill(dc, QRect(client.right(), client.top(), 1, client.height()), BUTTON_HIGHLIGHT_COLOUR);
  // At the initial 100 by 25 the client part is 82 by 25 and the sample 78 by 21. The one pixel
  // left between bevel and sample is where the focus frame goes.
  const QRect sample = client.adjusted(2, 2, -2, -2);
  fill(dc, sample, panel_color_);
  if (hasFocus()) frame(dc, sample.adjusted(-1, -1, 1, 1), WINDOW_TEXT_COLOUR);
}

void TColor_Panel::keyPressEvent(QKeyEvent* event) {
  // Alt must be the only modifier; with Ctrl or Shift added, the key goes on to the base class.
  if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
    if (On_Arrow_Down) On_Arrow_Down(this);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- TColor_Grid

TColor_Grid::TColor_Grid(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  Fit_To_Cells();
}

// There is one grid line more than there are cells in each direction, for the outer edges. It has
// to be called again whenever the counts, cell sizes or line width change, since nothing here
// watches them.
void TColor_Grid::Fit_To_Cells() {
  resize(DefaultColWidth * ColCount + (ColCount + 1) * GridLineWidth,
         DefaultRowHeight * RowCount + (RowCount + 1) * GridLineWidth);
}

// With cells 15 wide and lines of 2, column 0 starts at 2 and column 1 at 19.
QRect TColor_Grid::cell_rect(int32_t column, int32_t row) const {
  return QRect(GridLineWidth + column * (DefaultColWidth + GridLineWidth),
               GridLineWidth + row * (DefaultRowHeight + GridLineWidth), DefaultColWidth, DefaultRowHeight);
}

uint32_t TColor_Grid::Selected_Color() const {
  uint32_t colour = 0;
  Grid_Cell_Colour(Color_Index, colour);
  return colour;
}

void TColor_Grid::Select_Color(uint32_t colour) {
  const int32_t cell = Grid_Cell_Of(colour, ColCount);
  // A colour that is in no cell leaves the earlier selection as it was.
  if (cell < 0) return;
  // Cells are numbered row by row: cell 10 in a grid of 8 columns is column 2, row 1.
  Col = cell % ColCount;
  Row = cell / ColCount;
  Color_Index = cell;
  update();
}

// Always gives a cell of the grid: a point outside is moved to the nearest edge first. With cells
// of 15 and lines of 2, x = 16 is still column 0 and x = 17 is column 1, so a line belongs to the
// cell after it. In 8 columns the last line, from 136 on, would count as a ninth, which the limit
// in the loop prevents.
int32_t TColor_Grid::Cell_At(QPoint point) const {
  point.setX(std::clamp(point.x(), 0, width() - 1));
  point.setY(std::clamp(point.y(), 0, height() - 1));
  int32_t column = 0, row = 0;
  for (int32_t x = DefaultColWidth + GridLineWidth; x <= point.x() && column < ColCount - 1;
       x += DefaultColWidth + GridLineWidth)
    ++column;
  for (int32_t y = DefaultRowHeight + GridLineWidth; y <= point.y() && row < RowCount - 1;
       y += DefaultRowHeight + GridLineWidth)
    ++row;
  return column + row * ColCount;
}

void TColor_Grid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceContext dc(&painter);
  fill(dc, rect(), BUTTON_FACE_COLOUR);
  for (int32_t row = 0; row < RowCount; ++row)
    for (int32_t column = 0; column < ColCount; ++column) {
      uint32_t colour = 0;
      if (Grid_Cell_Colour(column + row * ColCount, colour)) fill(dc, cell_rect(column, row), colour);
    }
  // The frame marks Col and Row, which the arrow keys move. Color_Index is kept apart from them,
  // so the framed cell need not be the chosen one.
  if (hasFocus()) frame(dc, cell_rect(Col, Row).adjusted(-1, -1, 1, 1), WINDOW_TEXT_COLOUR);
  if (pressed_cell_ >= 0) {
    // A sunken 2-pixel frame around the pressed cell.
    const QRect cell = cell_rect(pressed_cell_ % ColCount, pressed_cell_ / ColCount).adjusted(-2, -2, 1, 1);
    fill(dc, QRect(cell.left(), cell.top(), cell.width(), 2), SHADOW_COLOUR);
    fill(dc, QRect(cell.left(), cell.top(), 2, cell.height()), SHADOW_COLOUR);
    fill(dc, QRect(cell.left(), cell.bottom() - 1, cell.width(), 2), BUTTON_HIGHLIGHT_COLOUR);
    fill(dc, QRect(cell.right() - 1, cell.top(), 2, cell.height()), BUTTON_HIGHLIGHT_COLOUR);
  }
}

void TColor_Grid::mousePressEvent(QMouseEvent* event) {
  // A grid whose focus policy is NoFocus does not react to the mouse: without a press recorded
  // here, the release is ignored too.
  if (event->button() != Qt::LeftButton || focusPolicy() == Qt::NoFocus) return;
  pressed_cell_ = Cell_At(event->position().toPoint());
  update();
}

void TColor_Grid::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_cell_ < 0) return;
  // The cell under the pointer at release counts, not the one pressed, so the user can still slide
  // to another.
  const int32_t cell = Cell_At(event->position().toPoint());
  pressed_cell_ = -1;
  Color_Index = cell;
  Col = cell % ColCount;
  Row = cell / ColCount;
  update();
  // Called last, when the press is cleared and Color_Index is set, because the handler reads
  // Selected_Color and may close the popup.
  if (On_Color_Change) On_Color_Change(this);
}

void TColor_Grid::keyPressEvent(QKeyEvent* event) {
  if (On_Key_Down) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The framed cell has to become the selected one before the handler runs, as the popup's
    // handler takes Selected_Color for this key.
    if (enter && (event->modifiers() & Qt::ShiftModifier)) Color_Index = Col + Row * ColCount;
    On_Key_Down(this, event);
    // Only an Enter that the handler accepted ends here; other keys go on to the switch whatever
    // the handler did.
    if (event->isAccepted() && enter) return;
  }
  switch (event->key()) {
    // Movement stops at the edges without wrapping and changes only the frame, not the chosen
    // colour.
    case Qt::Key_Left: Col = std::max(Col - 1, 0); break;
    case Qt::Key_Right: Col = std::min(Col + 1, ColCount - 1); break;
    case Qt::Key_Up: Row = std::max(Row - 1, 0); break;
    case Qt::Key_Down: Row = std::min(Row + 1, RowCount - 1); break;
    default: QWidget::keyPressEvent(event); return;
  }
  update();
}

// ---- TColor_Popup

TColor_Popup::TColor_Popup(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Popup) {
  setObjectName(QStringLiteral("Color_Popup"));
  setWindowTitle(QStringLiteral("  "));
  resize(235, 95);
  Background_Panel = new QWidget(this);
  Background_Panel->setGeometry(rect());
  Color_Grid = new TColor_Grid(Background_Panel);
  Color_Grid->ColCount = 8;
  Color_Grid->RowCount = 2;
  Color_Grid->GridLineWidth = 2;
  Color_Grid->setGeometry(5, 5, 138, 36);
  // The cells fill the designed size, then the grid takes the size of its cells.
  Color_Grid->DefaultColWidth = (138 - (8 + 1) * 2) / 8;
  Color_Grid->DefaultRowHeight = (36 - (2 + 1) * 2) / 2;
  Color_Grid->Fit_To_Cells();
  auto text = [](int32_t number, const char* english) {
    return platform::ui::toolkit_text(foundation::Get_Text(number, english));
  };
  Auto_Button = new QPushButton(text(126, "&Auto"), Background_Panel);
  Auto_Button->setGeometry(155, 5, 75, 25);
  Custom_Button = new QPushButton(text(132, "&Custom"), Background_Panel);
  Custom_Button->setGeometry(155, 35, 75, 25);
  None_Button = new QPushButton(text(143, "&None"), Background_Panel);
  None_Button->setGeometry(155, 65, 75, 25);
  // Stays hidden until showEvent finds Show_None set.
  None_Button->hide();
  connect(Auto_Button, &QPushButton::clicked, this, [this] {
    // The system colour itself is stored, not its present red, green and blue, so the choice still
    // follows the palette later on.
    Current_Color = WINDOW_COLOUR;
    done(QDialog::Accepted);
  });
  connect(None_Button, &QPushButton::clicked, this, [this] {
    Current_Color = clNone;
    done(QDialog::Accepted);
  });
  connect(Custom_Button, &QPushButton::clicked, this, [this] {
    // A copy goes to the picker so that Current_Color changes only on a confirmed choice.
    // Cancelling the picker also closes the popup, as rejected.
    uint32_t colour = Current_Color;
    if (Pick_Colour(colour, {Custom_Color_Text(Current_Color)})) {
      Current_Color = colour;
      done(QDialog::Accepted);
    } else {
      done(QDialog::Rejected);
    }
  });
  Color_Grid->On_Color_Change = [this](QObject*) {
    Current_Color = Color_Grid->Selected_Color();
    done(QDialog::Accepted);
  };
  Color_Grid->On_Key_Down = [this](QObject*, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
      Current_Color = Color_Grid->Selected_Color();
      done(QDialog::Accepted);
      event->accept();
    } else if (event->key() == Qt::Key_Escape ||
               (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
      done(QDialog::Rejected);
      event->accept();
    } else {
      // Key events arrive marked as accepted, so this is what tells the grid that a plain Enter
      // was not used here.
      event->ignore();
    }
  };
}

// Show_None and Current_Color are read here, so they have to be set before the popup is shown.
void TColor_Popup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (Show_None) {
    None_Button->show();
  } else {
    const int32_t grid_bottom = Color_Grid->y() + Color_Grid->height();
    const int32_t custom_bottom = Custom_Button->y() + Custom_Button->height();
    // The lower margin repeats the upper one. The grid ends at 5 + 36 = 41 and the custom button
    // at 35 + 25 = 60, so the height becomes 60 + 5 = 65; with the none button the designed 95
    // stays. A grid reaching lower than the button would set the height itself.
    resize(width(), custom_bottom < grid_bottom ? 2 * Color_Grid->y() + Color_Grid->height()
                                                : custom_bottom + Auto_Button->y());
  }
  // The background was sized in the constructor and has to follow the new height.
  Background_Panel->setGeometry(rect());
  Color_Grid->Select_Color(Current_Color);
  Color_Grid->setFocus();
}

void TColor_Popup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Runs the popup modally and returns whether a colour was chosen; Color keeps its value otherwise.
// Without an associated control the popup is not positioned here.
bool TColor_Popup_Dialog::Show_Color_Popup() {
  TColor_Popup popup;
  if (Associated_Control) {
    const QRect control(Associated_Control->mapToGlobal(QPoint(0, 0)), Associated_Control->size());
    QScreen* screen = QGuiApplication::primaryScreen();
    const int32_t screen_height = screen ? screen->geometry().height() : display::System_Metric(display::SM_CYSCREEN);
    popup.move(Color_Popup_Position(control, popup.size(), screen_height));
  }
  popup.Current_Color = Color;
  popup.Show_None = Show_None_Button;
  // Runs after the fields are filled and before the popup is shown, so the handler can still
  // change them. The popup lives only for this call, so the handler must not keep a reference to
  // it.
  if (On_Popup_Ready) On_Popup_Ready(popup);
  const bool chosen = popup.exec() == QDialog::Accepted;
  if (chosen) Color = popup.Current_Color;
  return chosen;
}

// ---- TCustom_Color_ComboBox

TCustom_Color_ComboBox::TCustom_Color_ComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new TColour_Item_Delegate(this));
  // Qt sends activated only for choices by the user, so setting the index from code does not reach
  // chosen.
  connect(this, qOverload<int>(&QComboBox::activated), this, &TCustom_Color_ComboBox::chosen);
  fill();
}

// The custom entry is recognised by its text alone, so it must stand in the list under exactly
// that text; -1 means that the style has none.
int32_t TCustom_Color_ComboBox::custom_index() const {
  for (int32_t i = 0; i < count(); ++i)
    if (itemText(i) == QLatin1String(CUSTOM_COLOUR_ENTRY)) return i;
  return -1;
}

uint32_t TCustom_Color_ComboBox::Item_Colour(int32_t index) const {
  // An index of -1, which the box has with nothing selected, gives NO_COLOUR_SELECTED.
  return index >= 0 && index < count() ? itemData(index).toUInt() : NO_COLOUR_SELECTED;
}

uint32_t TCustom_Color_ComboBox::Square_Colour(int32_t index) const {
  const uint32_t colour = Item_Colour(index);
  if (colour == clDefault) return default_color_color_;
  if (colour == clNone) return none_color_color_;
  return colour;
}

// Rebuilds the list for the current style. The custom colour is read before clear() since it lives
// only in the item data, and signals are blocked so that the rebuild is not reported as a change.
// The selection is then found again by value, because positions may have moved.
void TCustom_Color_ComboBox::fill() {
  const int32_t custom = custom_index();
  const uint32_t custom_colour = custom >= 0 ? Item_Colour(custom) : 0;
  const QSignalBlocker quiet(this);
  clear();
  for (const TColour_Item& item : Colour_Combo_Items(style_, custom_colour))
    addItem(platform::ui::toolkit_text(item.Text), QVariant::fromValue(item.Colour));
  Set_Selected(selected_value_);
}

void TCustom_Color_ComboBox::Set_Style(uint32_t style) {
  if (style == style_) return;
  style_ = style;
  setEnabled(Colour_Combo_Enabled(style));
  fill();
  // If the new list lacks the selected colour, the first entry is shown, but selected_value_ keeps
  // the old colour, so a later style that offers it selects it again.
  if (count() > 0 && currentIndex() < 0) setCurrentIndex(0);
}

uint32_t TCustom_Color_ComboBox::Selected() const { return Item_Colour(currentIndex()); }

void TCustom_Color_ComboBox::Set_Selected(uint32_t colour) {
  // Remembered even when no entry matches, for the next time the list is filled.
  selected_value_ = colour;
  const int32_t custom = custom_index();
  int32_t found = -1;
  for (int32_t i = 0; i < count() && found < 0; ++i)
    if (i != custom && Item_Colour(i) == colour) found = i;
  if (found >= 0) {
    setCurrentIndex(found);
  } else if (custom >= 0 && colour != NO_COLOUR_SELECTED) {
    setItemData(custom, QVariant::fromValue(colour));
    setCurrentIndex(custom);
  } else {
    setCurrentIndex(-1);
  }
}

void TCustom_Color_ComboBox::Set_DefaultColorColor(uint32_t colour) {
  if (colour == default_color_color_) return;
  default_color_color_ = colour;
  update();
}

void TCustom_Color_ComboBox::Set_NoneColorColor(uint32_t colour) {
  if (colour == none_color_color_) return;
  none_color_color_ = colour;
  update();
}

bool TCustom_Color_ComboBox::Pick_Custom_Color() {
  const int32_t custom = custom_index();
  if (custom < 0) return false;
  // The entry may hold a system colour, so it is resolved before it goes to the picker and into
  // the custom text.
  uint32_t colour = rgb_of(Item_Colour(custom));
  if (!Pick_Colour(colour, {Custom_Color_Text(colour)})) return false;
  setItemData(custom, QVariant::fromValue(colour));
  update();
  return true;
}

void TCustom_Color_ComboBox::hidePopup() {
  // Set at each closing of the list, and cleared by the next key the box itself receives. Qt
  // closes the list before it sends activated, so chosen can tell a pick from the list from arrow
  // keys that merely step onto the custom entry.
  Closed_By_Mouse = true;
  QComboBox::hidePopup();
}

void TCustom_Color_ComboBox::chosen(int index) {
  selected_value_ = Item_Colour(index);
  if (index == custom_index() && Closed_By_Mouse) {
    // On cancelling, On_Select is not called.
    if (!Pick_Custom_Color()) return;
    // The picker has just changed the colour stored in the entry, so the value taken above is out
    // of date.
    selected_value_ = Item_Colour(index);
  }
  if (On_Select) On_Select(this);
}

void TCustom_Color_ComboBox::keyPressEvent(QKeyEvent* event) {
  Closed_By_Mouse = false;
  // With no selection and no custom entry both indexes are -1 and would match; the test for 0 or
  // more keeps Enter from being taken in that case.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex() == custom_index() &&
      currentIndex() >= 0) {
    if (Pick_Custom_Color()) selected_value_ = Item_Colour(currentIndex());
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

// The owner becomes the Qt parent and deletes the box with itself.
TColor_ComboBox* Create_Color_ComboBox(QWidget* owner) { return new TColor_ComboBox(owner); }

void Apply_Setup_Defaults(TColor_ComboBox& box) {
  box.resize(140, box.height());
  box.Set_Style(CB_Standard_Colors | CB_Extended_Colors | CB_Include_Default | CB_Custom_Color | CB_Pretty_Names);
  box.setMaxVisibleItems(10);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(13);
  box.setFont(font);
  // The first entry is shown without calling On_Select, and selected_value_ is not changed by it.
  if (box.count() > 0) box.setCurrentIndex(0);
}

}  // namespace app_shell
