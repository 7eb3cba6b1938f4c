/*
 * Supplies the shell's list widgets: a list that reports to its parent by program messages, a list
 * whose rows can be reordered, two dialogs built round a list, and a window that widens to fit its
 * lines. The reporting list sends clicks, keys and focus changes up and answers queries about its
 * selection. The reordering list keeps an object beside each row; Alt keys and mouse drags both
 * end in Move_Item, which shifts row and object together. Its press, move, timer and release
 * handlers share the drag state. The dialogs end through done, as accepted or rejected.
 */
#include "app_shell/list_controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app_core/key_input.h"
#include "app_core/main_window.h"
#include "app_display/control_properties.h"
#include "app_display/program_message_delivery.h"
#include "app_display/scrolling_listbox.h"
#include "app_display/vldr_virtual_editor.h"
#include "foundation_ui/utility_windows.h"
#include "platform/cp1252.h"
#include "platform/ui/qt_keys.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

namespace message = display::vldr_message;

intptr_t as_parameter(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// Packs the modifiers into bits, 1 for Shift, 2 for Alt and 4 for Ctrl, so Shift with Ctrl gives
// 5.
int32_t shift_state(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::AltModifier) ? 2 : 0) |
         ((modifiers & Qt::ControlModifier) ? 4 : 0);
}

int32_t key_code(QKeyEvent* event) {
  // The low byte of the scan code moves up to bits 16 to 23, its place in a Windows key message:
  // 0x1E becomes 0x1E0000.
  const foundation::utility::TKey_Message key{
      uint32_t(platform::ui::virtual_key_of_qt_key(event->key(), event->modifiers() & Qt::KeypadModifier)),
      uint32_t(event->nativeScanCode() & 0xFF) << 16};
  return app_core::Pane_Key_Message_Char(key, true, false);
}

}  // namespace

// ---- TVLDR_List_Box

TVLDR_List_Box::TVLDR_List_Box(QWidget* parent) : QListWidget(parent) {}

// The list's own pointer goes along so that a parent with several lists can tell them apart.
void TVLDR_List_Box::notify(int32_t value) {
  display::Perform_Program_Message(parentWidget(), message::Child_Command_Notification, value, as_parameter(this));
}

bool TVLDR_List_Box::event(QEvent* event) {
  // Queries are answered by filling in Result and returning true; other program messages fall
  // through to QListWidget.
  if (auto* program = dynamic_cast<display::TProgram_Message_Event*>(event)) {
    const int32_t row = currentRow();
    const bool selected = row >= 0 && currentItem() && currentItem()->isSelected();
    switch (program->Index) {
      // -1 stands for yes. A current row alone is not enough, since it must be selected as well.
      case message::Query_Selection_Active: program->Result = selected ? -1 : 0; return true;
      case message::Query_Selection_Start_Key:
      case message::Query_Selection_End_Key: program->Result = row; return true;
      case message::Query_Selection_Text:
        // The reply is a bare pointer, so the text is kept in a member to outlive this call. It
        // holds until the next text query overwrites it or the list is destroyed.
        selection_text_ = row >= 0 && item(row) ? platform::ui::stored_text(item(row)->text()) : std::string();
        program->Result = as_parameter(selection_text_.c_str());
        return true;
      default: break;
    }
  }
  return QListWidget::event(event);
}

void TVLDR_List_Box::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  if (event->button() == Qt::RightButton) notify(LIST_RIGHT_PRESS);
}

void TVLDR_List_Box::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) notify(LIST_CLICK);
}

void TVLDR_List_Box::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // Qt delivers press, release, double click, release, so for the left button the parent gets
  // LIST_CLICK, LIST_ACTIVATE and then LIST_CLICK again.
  notify(LIST_ACTIVATE);
}

void TVLDR_List_Box::keyPressEvent(QKeyEvent* event) {
  // The base class goes first, so the row tests below see the row the key has led to.
  QListWidget::keyPressEvent(event);
  const int32_t row = currentRow();
  const int32_t key = event->key();
  // With Edge_Keys set, Enter activates except on the last row, where it goes to the parent as an
  // ordinary key message. In an empty list row and count() - 1 are both -1, so Enter takes that
  // path too.
  if (Edge_Keys && (key == Qt::Key_Return || key == Qt::Key_Enter) && row != count() - 1) {
    notify(LIST_ACTIVATE);
  } else if (Edge_Keys && key == Qt::Key_Backspace && row != 0) {
    notify(LIST_ACTIVATE);
  } else {
    display::Perform_Program_Message(parentWidget(), message::Key_Down, shift_state(event->modifiers()),
                                     key_code(event));
  }
  // Keeps Qt from offering the same key to the parent widget a second time, after the message or
  // notification above.
  event->accept();
}

void TVLDR_List_Box::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  display::Perform_Program_Message(parentWidget(), message::Child_Focus_Notification, 0, as_parameter(this));
  // Gaining focus is also reported as a click, so the parent can take up the current row when the
  // focus came by keyboard.
  notify(LIST_CLICK);
}

void TVLDR_List_Box::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  display::Perform_Program_Message(parentWidget(), message::Child_Defocus_Notification, as_parameter(this),
                                   as_parameter(this));
}

// ---- TReorder_List_Box

TReorder_List_Box::TReorder_List_Box(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::MultiSelection);
  setUniformItemSizes(true);
  // Owned by this widget and started by Start_Drag; it ticks every 20 ms until Drop_At stops it.
  Scroll_Timer = new QTimer(this);
  Scroll_Timer->setInterval(20);
  connect(Scroll_Timer, &QTimer::timeout, this, &TReorder_List_Box::Scroll_Step);
}

TReorder_List_Box::~TReorder_List_Box() = default;

// Row i and objects_[i] belong together, so rows must come in here and leave through Clear. A
// plain addItem would put the two out of step and break the indexing in Move_Item.
void TReorder_List_Box::Add_Item(const std::string& text, std::shared_ptr<void> object) {
  addItem(platform::ui::toolkit_text(text));
  objects_.push_back(std::move(object));
}

void TReorder_List_Box::Clear() {
  clear();
  objects_.clear();
}

// Null means either an index out of range or a row that was added without an object.
std::shared_ptr<void> TReorder_List_Box::Object(int32_t index) const {
  return index >= 0 && size_t(index) < objects_.size() ? objects_[size_t(index)] : nullptr;
}

std::string TReorder_List_Box::Text(int32_t index) const {
  return index >= 0 && index < count() ? platform::ui::stored_text(item(index)->text()) : std::string();
}

// The target is the index after the move: in A B C D, moving 1 to 3 gives A C D B. takeItem hands
// the item over and insertItem gives it back to the list; objects_ gets the same removal and
// insertion.
void TReorder_List_Box::Move_Item(int32_t from, int32_t to) {
  if (from < 0 || from >= count() || to < 0 || to >= count()) return;
  QListWidgetItem* moved = takeItem(from);
  insertItem(to, moved);
  std::shared_ptr<void> object = objects_[size_t(from)];
  objects_.erase(objects_.begin() + from);
  objects_.insert(objects_.begin() + to, std::move(object));
  // Called last, when rows and objects agree again, so the handler can read both.
  if (On_Move) On_Move(this, from, to);
}

void TReorder_List_Box::clear_marks() {
  for (int32_t i = 0; i < count(); ++i) item(i)->setSelected(false);
}

void TReorder_List_Box::place_caret(int32_t index) {
  if (index < 0 || index >= count()) return;
  // NoUpdate moves the current row without touching the marks, which the callers set themselves.
  setCurrentRow(index, QItemSelectionModel::NoUpdate);
  scrollToItem(item(index));
}

int32_t TReorder_List_Box::row_height() const {
  const int32_t height = count() > 0 ? visualItemRect(item(0)).height() : 0;
  // Scroll_Step divides by this height, so it must be at least 1.
  return std::max(height, 1);
}

void TReorder_List_Box::keyPressEvent(QKeyEvent* event) {
  clear_marks();
  const int32_t row = currentRow();
  // Alt has to be the sole modifier, so Alt with Shift moves no row.
  const bool alt = event->modifiers() == Qt::AltModifier;
  const int32_t last = count() - 1;
  int32_t target = -1;
  if (alt && event->key() == Qt::Key_Up && row > 0)
    target = row - 1;
  else if (alt && event->key() == Qt::Key_Down && row >= 0 && row < last)
    target = row + 1;
  else if (alt && event->key() == Qt::Key_Home && row > 0)
    target = 0;
  else if (alt && event->key() == Qt::Key_End && row >= 0 && row < last)
    target = last;
  if (target >= 0) {
    Move_Item(row, target);
    place_caret(target);
    event->accept();
    return;
  }
  // Swallows Alt keys that move nothing, such as Alt+Up on row 0, where target stays -1.
  if (alt) {
    event->accept();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Up) {
    place_caret(std::max(row - 1, 0));
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
  // In multi-selection mode the base class can select rows itself, for example on Space, so the
  // marks are cleared again; keyReleaseEvent then sets the one that counts.
  clear_marks();
}

void TReorder_List_Box::keyReleaseEvent(QKeyEvent* event) {
  QListWidget::keyReleaseEvent(event);
  const int32_t row = currentRow();
  if (row >= 0) item(row)->setSelected(true);
  Select_Index = row;
}

void TReorder_List_Box::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QListWidget::mousePressEvent(event);
    return;
  }
  // Shift and Ctrl make no extended selection here: every press is a plain one.
  const QPoint point = event->position().toPoint();
  const QModelIndex at = indexAt(point);
  // A press on blank space gives -1, which keeps the move handler from starting a drag and the
  // release from marking a row.
  Drop_Index = Drag_Index = at.isValid() ? at.row() : -1;
  if (Drag_Index != Select_Index) clear_marks();
  press_point_ = point;
  pointer_ = point;
  if (Drag_Index >= 0) place_caret(Drag_Index);
}

void TReorder_List_Box::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || Drag_Index < 0) return;
  const QPoint point = event->position().toPoint();
  // The distance is the horizontal plus the vertical travel: with a start distance of 10, 6 right
  // and 4 down begin a drag. Below it, the release counts as a click.
  if (!dragging_ && (point - press_point_).manhattanLength() >= QApplication::startDragDistance())
    Start_Drag(Drag_Index);
  if (dragging_) Drag_Over(point);
}

void TReorder_List_Box::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QListWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint point = event->position().toPoint();
  if (dragging_) {
    Drop_At(point);
  } else if (Drag_Index >= 0) {
    clear_marks();
    item(Drag_Index)->setSelected(true);
    Select_Index = Drag_Index;
  }
}

void TReorder_List_Box::Start_Drag(int32_t index) {
  if (index < 0 || index >= count()) return;
  Drag_Index = Drop_Index = index;
  dragging_ = true;
  if (Auto_Scroll) Scroll_Timer->start();
}

void TReorder_List_Box::Drag_Over(const QPoint& point) {
  // Stored before the edge test because Scroll_Step works from this point while the pointer rests
  // outside and no move events come.
  pointer_ = point;
  if (!viewport()->rect().contains(point)) return;  // beyond the edge: the timer moves on
  const QModelIndex at = indexAt(point);
  if (!at.isValid()) return;
  Drop_Index = at.row();
  place_caret(Drop_Index);
}

void TReorder_List_Box::Scroll_Step() {
  if (!dragging_ || count() == 0) return;
  const int32_t height = row_height();
  const int32_t client_height = viewport()->height();
  // The further out the pointer, the more rows each tick skips. With rows 20 high, y = -25 gives
  // 25 / 20 + 1 = 2 rows up, and 45 below the bottom edge gives 3 down; both are held within the
  // list.
  if (pointer_.y() < 0) {
    Drop_Index = std::max(Drop_Index - (-pointer_.y() / height + 1), 0);
  } else if (pointer_.y() >= client_height) {
    Drop_Index = std::min(Drop_Index + ((pointer_.y() - client_height) / height + 1), count() - 1);
  } else {
    return;
  }
  place_caret(Drop_Index);
}

void TReorder_List_Box::Drop_At(const QPoint& point) {
  Scroll_Timer->stop();
  if (!dragging_) return;
  // Cleared before Move_Item, so On_Move runs with the drag already over.
  dragging_ = false;
  const QModelIndex at = indexAt(point);
  // The release point decides, not Drop_Index; with no row under it, such as in blank space after
  // the last item, the last row is the target.
  const int32_t target = at.isValid() ? at.row() : count() - 1;
  // Dropping a row on itself marks it but raises no On_Move.
  if (target != Drag_Index) Move_Item(Drag_Index, target);
  clear_marks();
  item(target)->setSelected(true);
  place_caret(target);
  Select_Index = target;
}

// ---- TChoice_List

TChoice_List::TChoice_List(const QPoint& pointer, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool) {
  setObjectName(QStringLiteral("Choice_List"));
  resize(207, 137);
  QFont small = font();
  small.setPixelSize(13);
  setFont(small);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // Items are kept sorted, so Get_Items may return them in another order than Set_Items received.
  ListBox1->setSortingEnabled(true);
  ListBox1->setToolTip(QStringLiteral("Choose an item or Esc to cancel"));
  ListBox1->setGeometry(rect());
  ListBox1->installEventFilter(this);
  // Keys reach the list itself but mouse events reach its viewport, so the filter has to watch
  // both.
  ListBox1->viewport()->installEventFilter(this);
  // Places the dialog above the pointer, three quarters of its width to the left. At 207 by 137, a
  // pointer at (500, 400) puts the corner at (345, 253), leaving 10 pixels between.
  move(pointer.x() - int32_t(0.75 * width()), pointer.y() - height() - 10);
}

std::vector<std::string> TChoice_List::Get_Items() const {
  std::vector<std::string> items;
  for (int32_t i = 0; i < ListBox1->count(); ++i) items.push_back(platform::ui::stored_text(ListBox1->item(i)->text()));
  return items;
}

void TChoice_List::Set_Items(const std::vector<std::string>& items) {
  ListBox1->clear();
  for (const std::string& text : items) ListBox1->addItem(platform::ui::toolkit_text(text));
}

void TChoice_List::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Makes the first item current, so Enter can choose at once.
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  if (QWidget* main = app_core::Main_Window()) main->lower();
}

bool TChoice_List::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    Key_Used = true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Without a current item the dialog is still accepted, and Choice keeps its former value.
      if (QListWidgetItem* current = ListBox1->currentItem()) Choice = platform::ui::stored_text(current->text());
      done(QDialog::Accepted);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      done(QDialog::Rejected);
      return true;
    }
    return false;
  }
  if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (Key_Used) {
      // A click the list makes for keyboard movement is ignored once; a real click comes with
      // the mouse, so only keys set the flag.
      Key_Used = false;
    }
    // A release on blank space finds no item and leaves the dialog open.
    if (QListWidgetItem* clicked = ListBox1->itemAt(mouse->position().toPoint())) {
      Choice = platform::ui::stored_text(clicked->text());
      done(QDialog::Accepted);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- TList_Box_Form

TList_Box_Form::TList_Box_Form(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("List_Box_Form"));
  // Qt deletes the dialog once it closes, so callers must not use a pointer to it afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  resize(435, 348);
  List_Box = new QListWidget(this);
  List_Box->setObjectName(QStringLiteral("List_Box"));
  display::Set_Control_Align(List_Box, display::alClient);
  Button_Panel = new QWidget(this);
  Button_Panel->setObjectName(QStringLiteral("Button_Panel"));
  display::Set_Control_Align(Button_Panel, display::alBottom);
  Button_Panel->hide();
  OK_Button = new QPushButton(QStringLiteral("OK"), Button_Panel);
  OK_Button->setDefault(true);
  OK_Button->setEnabled(false);
  Cancel_Button = new QPushButton(QStringLiteral("Cancel"), Button_Panel);
  Help_Button = new QPushButton(QStringLiteral("Help"), Button_Panel);
  connect(OK_Button, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(List_Box, &QListWidget::itemClicked, this,
          [this] { OK_Button->setEnabled(List_Box->currentItem() && List_Box->currentItem()->isSelected()); });
  // click() does nothing on a disabled button, so a double click accepts just when OK is enabled.
  // It works with the button panel hidden too.
  connect(List_Box, &QListWidget::itemDoubleClicked, this, [this] { OK_Button->click(); });
}

// Takes six consecutive numbers: 100 gives the form 100, the list 101 and so on up to 105 for
// Help, so callers must keep that range free.
void TList_Box_Form::Set_Help_Contexts(int32_t value) {
  display::Set_Control_Help_Context(this, value);
  display::Set_Control_Help_Context(List_Box, value + 1);
  display::Set_Control_Help_Context(Button_Panel, value + 2);
  display::Set_Control_Help_Context(OK_Button, value + 3);
  display::Set_Control_Help_Context(Cancel_Button, value + 4);
  display::Set_Control_Help_Context(Help_Button, value + 5);
}

void TList_Box_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWidget* main = app_core::Main_Window()) main->lower();
}

void TList_Box_Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A hidden panel gets no height and the list fills the form. The 41 pixels are a 25 pixel button
  // with 8 above and below.
  const int32_t panel = display::Control_Visible(Button_Panel) ? 41 : 0;
  Button_Panel->setGeometry(0, height() - panel, width(), panel);
  List_Box->setGeometry(0, 0, width(), height() - panel);
  // Each button takes 75 pixels plus a gap of 8. At a width of 435 they start at 186, 269 and 352,
  // and the last ends 8 short of the edge.
  int32_t left = width() - 3 * 83;
  for (QPushButton* pushed : {OK_Button, Cancel_Button, Help_Button}) {
    pushed->setGeometry(left, 8, 75, 25);
    left += 83;
  }
}

// ---- TScrolling_ListBox_Window

TScrolling_ListBox_Window::TScrolling_ListBox_Window(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Scrolling_ListBox_Window"));
  list_ = new display::TScrolling_ListBox(this);
  display::Set_Control_Align(list_, display::alClient);
  resize(400, 300);
}

void TScrolling_ListBox_Window::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  list_->setGeometry(rect());
}

void TScrolling_ListBox_Window::Add_Line(const std::string& text) {
  // A disabled window drops the line altogether.
  if (!isEnabled()) return;
  list_->Add_Line(text);
  const int32_t text_width = QFontMetrics(list_->font()).horizontalAdvance(platform::ui::toolkit_text(text));
  const int32_t client_width = list_->viewport()->width();
  if (text_width > client_width) {
    const int32_t outer = frameGeometry().width();
    // resize takes the width without the frame, hence the last subtraction. With a frame width of
    // 416, width 400, client width 380 and text 500, the result is 36 * 2 + 500 - 16 = 556, which
    // leaves 36 pixels to spare. The window grows but is not narrowed here.
    resize((outer - client_width) * 2 + text_width - (outer - width()), height());
  }
}

}  // namespace app_shell
