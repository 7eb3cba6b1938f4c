/*
 * Turns live Qt widgets, actions, fonts, brushes, painters and pixmaps into a tree of text lines
 * for debugging, labelled with VCL property names. Fill() runs an inspector's Add_Items() once, on
 * demand. Add_Items() writes leaf lines through Value, Quoted and Plain, and expandable ones
 * through Sub, whose inspectors are filled in their turn. Control inspectors add their own lines
 * first and then call the base version, so the general properties follow the specific ones. A few
 * nodes are commands that act when filled and produce no lines.
 */
#include "app_display/toolkit_inspectors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <memory>

#include "app_display/object_describers.h"
#include "app_display/window_inspectors.h"
#include "foundation/utility_diagnostics.h"
#include "foundation/utility_texts.h"

namespace display {

namespace {

std::string Bool(bool value) { return foundation::utility::Boolean_Text(value); }
std::string Int(int64_t value) { return std::to_string(value); }
std::string Text(const QString& text) { return text.toStdString(); }

std::string Rect(const QRect& r) {
  // The right and bottom edges are computed as one past the last pixel, because QRect::right() is
  // left + width - 1. A left of 10 and a width of 100 give 110, not 109.
  return foundation::utility::Rect_Text({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

std::string Point(const QPoint& p) { return foundation::utility::Point_Text({p.x(), p.y()}); }

std::string Font_Text(const QFont& font) {
  return Text(font.family()) + ", " + Int(font.pointSize()) + " points " + Font_Style_Text(font);
}

// The reading of an object that may have been deleted since the inspector was made.
class EDeleted : public std::runtime_error {
 public:
  EDeleted() : std::runtime_error("(deleted)") {}
};

// Returns its argument so that a read can be chained onto the check. It sees only null, and
// callers also pass it qobject_cast results, so a control of another class is reported in the same
// way as a deleted one.
template <typename T>
T* Alive(T* object) {
  if (!object) throw EDeleted();
  return object;
}

std::string Scroll_Bar_Text(const QScrollBar* bar) {
  if (!bar) return NO_COUNTERPART;
  // isHidden() is true only for a bar that was itself hidden, so a bar in a window not yet on
  // screen can still read as visible.
  return "Position " + Int(bar->value()) + ", Range " + Int(bar->minimum()) + ".." + Int(bar->maximum()) +
         ", Visible " + Bool(!bar->isHidden());
}

}  // namespace

// Styles with no entry here, such as gradients and the dense patterns, fall through to the unknown
// text.
const char* Brush_Style_Name(Qt::BrushStyle style) {
  switch (style) {
    case Qt::SolidPattern: return "bsSolid";
    case Qt::NoBrush: return "bsClear";
    case Qt::HorPattern: return "bsHorizontal";
    case Qt::VerPattern: return "bsVertical";
    case Qt::FDiagPattern: return "bsFDiagonal";
    case Qt::BDiagPattern: return "bsBDiagonal";
    case Qt::CrossPattern: return "bsCross";
    default: return "* unknown *";
  }
}

const char* Pixel_Format_Name(int depth) {
  switch (depth) {
    case 1: return "pf1bit";
    case 4: return "pf4bit";
    case 8: return "pf8bit";
    case 15: return "pf15bit";
    case 16: return "pf16bit";
    case 24: return "pf24bit";
    default: return "* unknown *";
  }
}

// Gives a bracketed list with commas only between names: bold and underlined gives "[fsBold,
// fsUnderline]", and a plain font gives "[]".
std::string Font_Style_Text(const QFont& font) {
  std::string styles;
  auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!styles.empty()) styles += ", ";
    styles += name;
  };
  add(font.bold(), "fsBold");
  add(font.italic(), "fsItalic");
  add(font.underline(), "fsUnderline");
  add(font.strikeOut(), "fsStrikeOut");
  return "[" + styles + "]";
}

std::string Colour_Text(const QColor& colour) {
  // Packs the colour with red in the lowest byte and blue in the third, so red 0x12, green 0x34
  // and blue 0x56 become 0x563412. Alpha is dropped.
  return foundation::utility::Colour_Name(uint32_t(colour.red()) | uint32_t(colour.green()) << 8 |
                                          uint32_t(colour.blue()) << 16);
}

// ---- the base ----

int32_t TToolkit_Inspector::Count() {
  // Lines are made when a count or a child is first asked for. Building the whole tree at once
  // would not end, since a control's Parent line makes an inspector for the parent, whose child
  // list makes one for the control again.
  Fill();
  return Line_Count();
}

TDebug_Iterator* TToolkit_Inspector::Child(int32_t index) {
  Fill();
  return TDebug_Iterator::Child(index);
}

bool TToolkit_Inspector::Fill() {
  if (!filled_) {
    // Set before Add_Items() so that a nested call, or a later one after an exception, does not
    // add the lines twice. The lines are therefore a snapshot: a property that changes later keeps
    // its old text in this inspector.
    filled_ = true;
    Add_Items();
  }
  return Line_Count() > 0;
}

// Runs the reader at once, so lambdas may capture the caller's locals by reference. An exception
// costs just this one line, which then reads, for example, "Left = *** exception: (deleted)", and
// the lines after it are still added.
void TToolkit_Inspector::Value(const std::string& label, const std::function<std::string()>& read) {
  std::string name;
  try {
    name = label + read();
  } catch (const std::exception& e) {
    name = label + "*** exception: " + e.what();
  }
  Plain(name);
}

void TToolkit_Inspector::Quoted(const std::string& label, const std::function<std::string()>& read) {
  // The quotes are added inside the reader, so a failed read shows its error text without quotes
  // around it.
  Value(label, [&] { return "\"" + read() + "\""; });
}

void TToolkit_Inspector::Plain(const std::string& name) { Add_Line(name, new TDebug_Iterator(name)); }

void TToolkit_Inspector::Sub(const std::string& name, TDebug_Iterator* inspector) {
  // The inspector and its line get the same name, so the node reads alike in the list and when it
  // is opened.
  inspector->Set_Name(name.c_str());
  Add_Line(name, inspector);
}

// ---- components and controls ----

void TComponent_Debug_Iterator::Add_Items() {
  QObject* o = object_.data();
  // The index is the object's place among its parent's children, counted from 0, or -1 without a
  // parent. TComponents_Debug_Iterator numbers its lines from the same list.
  Value("ComponentIndex = ", [&] {
    QObject* owner = Alive(o)->parent();
    return Int(owner ? owner->children().indexOf(o) : -1);
  });
  Sub("Components", new TComponents_Debug_Iterator(o));
  // Properties without a Qt equivalent keep their line and show a fixed text, so the list of
  // labels stays complete.
  Value("ComponentState = ", [] { return NO_COUNTERPART; });
  Value("ComponentStyle = ", [] { return NO_COUNTERPART; });
  Value("DesignInfo = ", [] { return NO_COUNTERPART; });
  Quoted("Name = ", [&] { return Text(Alive(o)->objectName()); });
  // Sub's arguments are evaluated outside the try block in Value, so a deleted object has to be
  // tested for here and cannot be left to Alive(). A deleted object and one without a parent both
  // read nil.
  if (o && o->parent())
    Sub("Owner = " + Describe_Object(o->parent()), Make_Inspector(o->parent()));
  else
    Plain("Owner = nil");
  Value("Tag = ", [] { return NO_COUNTERPART; });
  Value("VCLComObject = ", [] { return NO_COUNTERPART; });
}

void TControl_Debug_Iterator::Add_Items() {
  QWidget* w = Control();
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Anchors = ", none);
  Value("Align = ", none);
  Value("BiDiMode = ", [&] {
    return std::string(Alive(w)->layoutDirection() == Qt::RightToLeft ? "bdRightToLeft" : "bdLeftToRight");
  });
  Value("BoundsRect = ", [&] { return Rect(Alive(w)->geometry()); });
  Value("ClientHeight = ", [&] { return Int(Alive(w)->contentsRect().height()); });
  // contentsRect() is in the widget's own coordinates, and mapToGlobal() turns its top left corner
  // into a screen position.
  Value("ClientOrigin = ", [&] { return Point(Alive(w)->mapToGlobal(w->contentsRect().topLeft())); });
  Value("ClientRect = ", [&] { return Rect(Alive(w)->contentsRect()); });
  Value("ClientWidth = ", [&] { return Int(Alive(w)->contentsRect().width()); });
  // Reads the palette entry for the role this widget uses as its background, which need not be the
  // Window role.
  Value("Color = ", [&] { return Colour_Text(Alive(w)->palette().color(w->backgroundRole())); });
  Value("Constraints = ", [&] {
    const QSize min = Alive(w)->minimumSize(), max = w->maximumSize();
    return "Min " + Int(min.width()) + "x" + Int(min.height()) + ", Max " + Int(max.width()) + "x" + Int(max.height());
  });
  Value("ControlState = ", none);
  Value("ControlStyle = ", none);
  Value("Cursor = ", [&] { return Int(Alive(w)->cursor().shape()); });
  Value("DockOrientation = ", none);
  Value("Enabled = ", [&] { return Bool(Alive(w)->isEnabled()); });
  Value("Floating = ", [&] { return Bool(Alive(w)->isWindow()); });
  Value("Height = ", [&] { return Int(Alive(w)->height()); });
  Quoted("Hint = ", [&] { return Text(Alive(w)->toolTip()); });
  Value("Left = ", [&] { return Int(Alive(w)->x()); });
  Value("LRDockWidth = ", none);
  if (w && w->parentWidget())
    Sub(" Parent = " + Describe_Control(w->parentWidget()), Make_Inspector(w->parentWidget()));
  else
    Plain(" Parent = nil");
  Value("PopupMenu = ", none);
  Value("ShowHint = ", [&] { return Bool(!Alive(w)->toolTip().isEmpty()); });
  Value("TBDockHeight = ", none);
  Value("Top = ", [&] { return Int(Alive(w)->y()); });
  Value("UndockHeight = ", none);
  Value("UndockWidth = ", none);
  Value("Visible = ", [&] { return Bool(!Alive(w)->isHidden()); });
  Value("Width = ", [&] { return Int(Alive(w)->width()); });
  // Opening this node raises the widget, and the next one lowers it. Creating the nodes here does
  // neither.
  Sub("!> BringToFront", new TBringToFront_Command(w));
  Sub("!> SendToBack", new TSendToBack_Command(w));
  TComponent_Debug_Iterator::Add_Items();
}

void TWinControl_Debug_Iterator::Add_Items() {
  QWidget* w = Control();
  if (w)
    Sub("Brush = QBrush", new TBrush_Debug_Iterator(w->palette().brush(w->backgroundRole())));
  else
    Plain("Brush = nil");
  Sub(" Child controls", new TChild_Controls_Debug_Iterator(w));
  Plain("DockClients");
  // Qt buffers widget painting by default, so this reads true unless the widget was marked to
  // paint straight to the screen.
  Value("DoubleBuffered = ", [&] { return Bool(!Alive(w)->testAttribute(Qt::WA_PaintOnScreen)); });
  // A widget's native window exists only once something asked for it.
  if (w && w->internalWinId() != 0) {
    const uintptr_t id = uintptr_t(w->internalWinId());
    Sub("Handle = " + Int(int64_t(id)), new TWindow_Debug_Iterator(id));
  } else {
    Plain("Handle unallocated");
  }
  Value("HelpContext = ", [] { return NO_COUNTERPART; });
  {
    // The native window this one is placed in when it has no parent widget.
    uintptr_t parent_window = 0;
    // Each step of this chain can be null, and the id stays 0 if one is missing or if the widget
    // has a parent widget.
    if (w && !w->parentWidget() && w->windowHandle() && w->windowHandle()->parent())
      parent_window = uintptr_t(w->windowHandle()->parent()->winId());
    // The item composes its own name, so the line takes its text from there and Sub, which would
    // overwrite that name, is not used.
    TDebug_Iterator* item = Make_Window_Item("ParentWindow", parent_window);
    Add_Line(item->Name(), item);
  }
  // True only if the widget and its ancestors are all shown. The Visible line asks just whether
  // the widget itself was hidden, so a control in a closed window can read Visible true and
  // Showing false.
  Value("Showing = ", [&] { return Bool(Alive(w)->isVisible()); });
  Value("TabOrder = ", [&] {
    QWidget* parent = Alive(w)->parentWidget();
    if (!parent) return Int(-1);
    // Counts the siblings that accept Tab and come before this widget in the focus chain. With A
    // accepting Tab, B not, and then this widget, the answer is 1. The chain is a ring, so the
    // walk stops when it is back at the parent, and -1 means the widget was not met.
    int order = 0;
    for (QWidget* next = parent->nextInFocusChain(); next && next != parent; next = next->nextInFocusChain()) {
      // Tested before the count goes up, so the widget does not count itself and gets a number
      // even if it takes no Tab focus.
      if (next == w) return Int(order);
      if (next->parentWidget() == parent && (next->focusPolicy() & Qt::TabFocus)) ++order;
    }
    return Int(-1);
  });
  Value("TabStop = ", [&] { return Bool((Alive(w)->focusPolicy() & Qt::TabFocus) != 0); });
  Quoted("Text = ", [&] { return Text(Alive(w)->windowTitle()); });
  TControl_Debug_Iterator::Add_Items();
}

void TScrollingWinControl_Debug_Iterator::Add_Items() {
  // Null for a widget that is not a scroll area. The readers below test for that themselves and
  // give the no-counterpart text, where Alive() would report a deleted object.
  auto* area = qobject_cast<QAbstractScrollArea*>(Control());
  Value("AutoScroll = ", [&] {
    return area ? Bool(area->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded ||
                       area->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
                : std::string(NO_COUNTERPART);
  });
  Value("HorzScrollBar = ", [&] { return area ? Scroll_Bar_Text(area->horizontalScrollBar()) : NO_COUNTERPART; });
  Value("VertScrollBar = ", [&] { return area ? Scroll_Bar_Text(area->verticalScrollBar()) : NO_COUNTERPART; });
  TWinControl_Debug_Iterator::Add_Items();
}

void TForm_Debug_Iterator::Add_Items() {
  QWidget* w = Control();
  auto none = [] { return std::string(NO_COUNTERPART); };
  // findChild() searches all levels below the form and returns the first match, so the MDI lines
  // describe one area even if the form has several.
  auto* mdi = w ? w->findChild<QMdiArea*>() : nullptr;
  auto* main = qobject_cast<QMainWindow*>(w);
  Value("Active = ", [&] { return Bool(Alive(w)->isActiveWindow()); });
  Value("ActiveControl = ", [&] {
    // focusWidget() gives the child that last received focus within this window, so a name can
    // appear here while another window is active.
    QWidget* focus = Alive(w)->focusWidget();
    return focus ? Describe_Control(focus) : std::string("nil");
  });
  Value("ActiveMDIChild = ", [&] { return mdi && mdi->activeSubWindow() ? Describe_Control(mdi->activeSubWindow()) : "nil"; });
  Value("ActiveOleControl = ", none);
  Value("BorderIcons = ", [&] {
    const Qt::WindowFlags flags = Alive(w)->windowFlags();
    std::string icons;
    // Adds one name per flag that is set, so the system menu and minimise hints alone give
    // "[biSystemMenu, biMinimize]".
    auto add = [&](Qt::WindowType flag, const char* name) {
      if (!(flags & flag)) return;
      if (!icons.empty()) icons += ", ";
      icons += name;
    };
    add(Qt::WindowSystemMenuHint, "biSystemMenu");
    add(Qt::WindowMinimizeButtonHint, "biMinimize");
    add(Qt::WindowMaximizeButtonHint, "biMaximize");
    add(Qt::WindowContextHelpButtonHint, "biHelp");
    return "[" + icons + "]";
  });
  Value("BorderStyle = ", [&] {
    const Qt::WindowFlags flags = Alive(w)->windowFlags();
    // Tested first, so a frameless tool window or dialog reads bsNone.
    if (flags & Qt::FramelessWindowHint) return "bsNone";
    // Qt's window types share bits, and Tool contains those of Dialog and Popup. The type must be
    // masked out and compared as a whole, because a plain bit test would also match those other
    // types.
    if ((flags & Qt::WindowType_Mask) == Qt::Tool) return "bsToolWindow";
    return qobject_cast<QDialog*>(w) ? "bsDialog" : "bsSizeable";
  });
  Value("Canvas = ", none);
  Plain("ClientHandle = 0");
  Value("DefaultMonitor = ", none);
  Value("DropTarget = ", [&] { return Bool(Alive(w)->acceptDrops()); });
  Value("FormStyle = ", [&] {
    // An MDI area outranks the stay-on-top flag, so a form with both reads fsMDIForm.
    if (mdi) return "fsMDIForm";
    return (Alive(w)->windowFlags() & Qt::WindowStaysOnTopHint) ? "fsStayOnTop" : "fsNormal";
  });
  Value("HelpFile = ", none);
  Value("Icon = ", [&] { return Alive(w)->windowIcon().isNull() ? std::string("nil") : std::string("QIcon"); });
  Value("KeyPreview = ", none);
  Sub("MDIChildren", new TMDIChildren_Debug_Iterator(w));
  Value("Menu = ", [&] { return main && main->menuWidget() ? Describe_Control(main->menuWidget()) : "nil"; });
  Value("ModalResult = ", [&] {
    // A result exists only on a QDialog; other windows get the no-counterpart text.
    auto* dialog = qobject_cast<QDialog*>(Alive(w));
    return dialog ? Int(dialog->result()) : std::string(NO_COUNTERPART);
  });
  Value("ObjectMenuItem = ", none);
  Value("OldCreateOrder = ", none);
  // Qt sets this attribute when a direction is given to the widget itself. Without it the
  // direction is inherited.
  Value("ParentBiDiMode = ", [&] { return Bool(!Alive(w)->testAttribute(Qt::WA_SetLayoutDirection)); });
  Value("PixelsPerInch = ", [&] { return Int(Alive(w)->logicalDpiY()); });
  Value("Position = ", none);
  Value("PrintScale = ", none);
  Value("Scaled = ", none);
  Value("TileMode = ", [&] { return mdi ? std::string("tbHorizontal") : std::string(NO_COUNTERPART); });
  Value("WindowMenu = ", none);
  Value("WindowState = ", [&] {
    const Qt::WindowStates state = Alive(w)->windowState();
    // A Qt window can carry the minimised and maximised flags together. Minimised is tested first,
    // since that is how such a window appears at the moment.
    return (state & Qt::WindowMinimized) ? "wsMinimized" : (state & Qt::WindowMaximized) ? "wsMaximized" : "wsNormal";
  });
  TScrollingWinControl_Debug_Iterator::Add_Items();
}

void TPanel_Debug_Iterator::Add_Items() {
  auto* frame = qobject_cast<QFrame*>(Control());
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Alignment = ", none);
  Value("BevelInner = ", none);
  Value("BevelOuter = ", [&] {
    // The shadow decides first, so a raised or sunken frame is reported as such even when its
    // shape is NoFrame. The shape separates bvNone from bvSpace only for the plain shadow.
    switch (Alive(frame)->frameShadow()) {
      case QFrame::Raised: return "bvRaised";
      case QFrame::Sunken: return "bvLowered";
      default: return frame->frameShape() == QFrame::NoFrame ? "bvNone" : "bvSpace";
    }
  });
  Value("BevelWidth = ", [&] { return Int(Alive(frame)->lineWidth()); });
  Value("BorderStyle = ", [&] { return Alive(frame)->frameShape() == QFrame::NoFrame ? "bsNone" : "bsSingle"; });
  Value("BorderWidth = ", [&] { return Int(Alive(frame)->midLineWidth()); });
  Value("Canvas = ", none);
  Value("Font = ", [&] { return Font_Text(Alive(frame)->font()); });
  Value("FullRepaint = ", none);
  Value("Locked = ", none);
  TWinControl_Debug_Iterator::Add_Items();
}

void TEdit_Debug_Iterator::Add_Items() {
  auto* edit = qobject_cast<QLineEdit*>(Control());
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("AutoSelect = ", none);
  Value("AutoSize = ", none);
  Value("BorderStyle = ", [&] { return Alive(edit)->hasFrame() ? "bsSingle" : "bsNone"; });
  Value("CanUndo = ", [&] { return Bool(Alive(edit)->isUndoAvailable()); });
  Value("CharCase = ", none);
  Value("HideSelection = ", none);
  Value("MaxLength = ", [&] { return Int(Alive(edit)->maxLength()); });
  Value("Modified = ", [&] { return Bool(Alive(edit)->isModified()); });
  Value("OEMConvert = ", none);
  Quoted("PasswordChar = ", [&] {
    // Only the plain Password mode reports a mask character, which comes from the widget's style.
    // The other echo modes give an empty string, shown as two quotes.
    if (Alive(edit)->echoMode() != QLineEdit::Password) return std::string();
    return Text(QString(QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit))));
  });
  Value("ReadOnly = ", [&] { return Bool(Alive(edit)->isReadOnly()); });
  Value("SelLength = ", [&] { return Int(Alive(edit)->selectedText().size()); });
  Value("SelStart = ", [&] {
    // selectionStart() is -1 when nothing is selected, so the cursor position stands in for it.
    return Int(Alive(edit)->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
  });
  Quoted("SelText = ", [&] { return Text(Alive(edit)->selectedText()); });
  TWinControl_Debug_Iterator::Add_Items();
}

void TLabel_Debug_Iterator::Add_Items() {
  auto* label = qobject_cast<QLabel*>(Control());
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Alignment = ", [&] {
    const Qt::Alignment a = Alive(label)->alignment();
    // The flags are tested in this order, and anything that is neither centred nor right aligned,
    // justified text included, reads as left.
    return (a & Qt::AlignHCenter) ? "taCenter" : (a & Qt::AlignRight) ? "taRightJustify" : "taLeftJustify";
  });
  Value("Autosize = ", none);
  if (label && label->buddy())
    Plain("FocusControl = " + Describe_Control(label->buddy()));
  else
    Plain("FocusControl = nil");
  Value("Canvas = ", none);
  Quoted("Caption = ", [&] { return Text(Alive(label)->text()); });
  Value("DragCursor = ", none);
  Value("DragKind = ", none);
  Value("DragMode = ", none);
  Value("WordWrap = ", [&] { return Bool(Alive(label)->wordWrap()); });
  Value("Font = ", [&] { return Font_Text(Alive(label)->font()); });
  Value("ParentBiDiMode = ", [&] { return Bool(!Alive(label)->testAttribute(Qt::WA_SetLayoutDirection)); });
  // This line and its neighbours use the same rule: Qt marks a widget whose palette, font or
  // direction was set on it directly, so a missing mark means the value comes from elsewhere, such
  // as the parent.
  Value("ParentColor = ", [&] { return Bool(!Alive(label)->testAttribute(Qt::WA_SetPalette)); });
  Value("ParentFont = ", [&] { return Bool(!Alive(label)->testAttribute(Qt::WA_SetFont)); });
  Value("ParentShowHint = ", none);
  Value("ShowAccelChar = ", none);
  Value("Transparent = ", [&] { return Bool(!Alive(label)->autoFillBackground()); });
  TControl_Debug_Iterator::Add_Items();
}

void TSpeedButton_Debug_Iterator::Add_Items() {
  auto* button = qobject_cast<QToolButton*>(Control());
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("AllowAllUp = ", none);
  // A button counts as down while it is pressed and also while it is latched as checked.
  Value("Down = ", [&] { return Bool(Alive(button)->isDown() || button->isChecked()); });
  Value("Flat = ", [&] { return Bool(Alive(button)->autoRaise()); });
  Value("Glyph = ", [&] { return Alive(button)->icon().isNull() ? std::string("nil") : std::string("QIcon"); });
  Value("GroupIndex = ", none);
  Value("Layout = ", [&] {
    switch (Alive(button)->toolButtonStyle()) {
      // Only text under the icon has its own name. The other styles, icon-only and text-only among
      // them, are told apart by layout direction alone.
      case Qt::ToolButtonTextUnderIcon: return "blGlyphTop";
      default: return button->layoutDirection() == Qt::RightToLeft ? "blGlyphRight" : "blGlyphLeft";
    }
  });
  Value("Margin = ", none);
  Value("NumGlyphs = ", none);
  Value("Spacing = ", none);
  Value("Transparent = ", [&] { return Bool(!Alive(button)->autoFillBackground()); });
  TControl_Debug_Iterator::Add_Items();
}

// ---- menus ----

void TPopupMenu_Debug_Iterator::Add_Items() {
  auto* menu = qobject_cast<QMenu*>(object_.data());
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Alignment = ", [&] { return Alive(menu)->layoutDirection() == Qt::RightToLeft ? "paRight" : "paLeft"; });
  Value("Autopopup = ", none);
  Value("HelpContext = ", none);
  Value("PopupComponent = ", none);
  Value("TrackButton = ", none);
  Value("MenuAnimation = ", none);
  TComponent_Debug_Iterator::Add_Items();
}

TMenuItem_Debug_Iterator::TMenuItem_Debug_Iterator(QAction* item) : TComponent_Debug_Iterator(item) {}

void TMenuItem_Debug_Iterator::Add_Items() {
  auto* item = qobject_cast<QAction*>(object_.data());
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Bitmap = ", [&] { return Alive(item)->icon().isNull() ? std::string("nil") : std::string("QIcon"); });
  Value("Break = ", [&] { return Alive(item)->isSeparator() ? "mbBarBreak" : "mbNone"; });
  Quoted("Caption = ", [&] { return Text(Alive(item)->text()); });
  Value("Checked = ", [&] { return Bool(Alive(item)->isChecked()); });
  Value("Command = ", none);
  Value("Default = ", [&] {
    // The menu is taken from the action's QObject parent. An action owned by a window but shown in
    // a menu therefore reads as not default, even if that menu has it as its default.
    QMenu* menu = qobject_cast<QMenu*>(Alive(item)->parent());
    return Bool(menu && menu->defaultAction() == item);
  });
  Value("Enabled = ", [&] { return Bool(Alive(item)->isEnabled()); });
  Value("GroupIndex = ", none);
  Value("Handle = ", none);
  Value("HelpContext = ", none);
  Quoted("Hint = ", [&] { return Text(Alive(item)->statusTip()); });
  Value("ImageIndex = ", none);
  Sub("Items", new TMenu_Items_Debug_Iterator(item));
  Value("MenuIndex = ", [&] {
    // The parent is cast to QWidget and not to QMenu, so actions owned by a menu bar or another
    // widget are found too. The result is -1 without a widget parent or when the action is not in
    // that widget's list.
    auto* menu = qobject_cast<QWidget*>(Alive(item)->parent());
    return Int(menu ? menu->actions().indexOf(item) : -1);
  });
  Value("Parent = ", [&] { return Describe_Object(Alive(item)->parent()); });
  Value("RadioItem = ", [&] { return Bool(Alive(item)->actionGroup() && item->actionGroup()->isExclusive()); });
  Value("ShortCut = ", [&] { return Text(Alive(item)->shortcut().toString()); });
  Value("Visible = ", [&] { return Bool(Alive(item)->isVisible()); });
  TComponent_Debug_Iterator::Add_Items();
}

// ---- fonts, brushes, canvases, bitmaps ----

void TFont_Debug_Iterator::Add_Items() {
  Value("Color = ", [] { return NO_COUNTERPART; });
  // QFont keeps its size either in pixels or in points, and the one not set reads -1. A font made
  // with 12 points shows Height -1 and Size 12.
  Value("Height = ", [&] { return Int(font_.pixelSize()); });
  Value("Pitch = ", [&] { return font_.fixedPitch() ? "fpFixed" : "fpDefault"; });
  Value("PixelsPerInch = ", [] { return NO_COUNTERPART; });
  Value("Size = ", [&] { return Int(font_.pointSize()); });
  Value("Style = ", [&] { return Font_Style_Text(font_); });
}

void TBrush_Debug_Iterator::Add_Items() {
  // Only a brush with a texture pattern has a pixmap to open; for solid and line patterns it is
  // null.
  if (!brush_.texture().isNull())
    Sub("Bitmap = QPixmap", new TBitmap_Iterator(brush_.texture()));
  else
    Plain("Bitmap = nil");
  Value("Color = ", [&] { return Colour_Text(brush_.color()); });
  Value("Handle = ", [] { return NO_COUNTERPART; });
  Value("Style = ", [&] { return Brush_Style_Name(brush_.style()); });
}

void TCanvas_Debug_Iterator::Add_Items() {
  // QPainter is not a QObject, so its deletion cannot be noticed here. The painter has to outlive
  // the first filling of this inspector.
  QPainter* p = painter_;
  // Readers fetch the painter through this check. When it is missing or has ended, the exception
  // reaches Value, and the line says that the painter is not painting.
  auto active = [&]() -> QPainter& {
    if (!p || !p->isActive()) throw std::runtime_error("the painter is not painting");
    return *p;
  };
  auto none = [] { return std::string(NO_COUNTERPART); };
  // Sub is not covered by the try block in Value, so the active test is repeated here and for the
  // font.
  if (p && p->isActive())
    Sub("Brush = QBrush", new TBrush_Debug_Iterator(p->brush()));
  else
    Plain("Brush = nil");
  Value("CanvasOrientation = ", [&] {
    return active().layoutDirection() == Qt::RightToLeft ? "coRightToLeft" : "coLeftToRight";
  });
  Value("ClipRect = ", [&] {
    QPainter& painter = active();
    // Without clipping the whole viewport can be painted, so that is the rectangle shown.
    return Rect(painter.hasClipping() ? painter.clipBoundingRect().toRect() : painter.viewport());
  });
  Value("CopyMode = ", [&] { return Int(active().compositionMode()); });
  if (p && p->isActive())
    Sub("Font = " + Text(p->font().family()), new TFont_Debug_Iterator(p->font()));
  else
    Plain("Font = nil");
  Value("Handle = ", none);
  Value("LockCount = ", none);
  Value("Pen = ", [&] {
    const QPen pen = active().pen();
    return Colour_Text(pen.color()) + ", width " + Int(pen.width());
  });
  Value("PenPos = ", none);
  Value("TextFlags = ", none);
}

void TBitmap_Iterator::Add_Items() {
  auto none = [] { return std::string(NO_COUNTERPART); };
  Value("Canvas = ", none);
  Value("Empty = ", [&] { return Bool(bitmap_.isNull()); });
  // A QPixmap has no handle that is the same on all platforms, so its cache key, a number
  // identifying its contents, is shown.
  Value("Handle = ", [&] { return Int(bitmap_.cacheKey()); });
  Value("HandleType = ", none);
  Value("Height = ", [&] { return Int(bitmap_.height()); });
  // Opening this node displays the picture in a dialog. Its title carries the size, such as
  // "Bitmap 16x16".
  Sub("Image", new TBitmap_Display_Debug_Iterator(bitmap_, "Bitmap " + Int(bitmap_.width()) + "x" + Int(bitmap_.height())));
  Value("IgnorePalette = ", none);
  Value("MaskHandle = ", none);
  Value("Modified = ", none);
  Value("Monochrome = ", [&] { return Bool(bitmap_.depth() == 1); });
  Value("Palette = ", none);
  Value("PaletteModified = ", none);
  Value("PixelFormat = ", [&] { return Pixel_Format_Name(bitmap_.depth()); });
  Value("Transparent = ", [&] { return Bool(bitmap_.hasAlphaChannel()); });
  Value("TransparentColor = ", none);
  Value("TransparentMode = ", none);
  Value("Width = ", [&] { return Int(bitmap_.width()); });
}

// ---- lists ----

int32_t TStringList_Iterator::Count() { return TToolkit_Inspector::Count() + TDebug_Iterator::Count(); }

void TStringList_Iterator::Add_Items() {
  // Lines are numbered from 0 and quoted, which makes empty strings and trailing blanks visible.
  for (int i = 0; i < lines_.size(); ++i) Plain(Int(i) + ": \"" + Text(lines_[i]) + "\"");
}

void TChild_Controls_Debug_Iterator::Add_Items() {
  if (!control_) return;
  // children() also holds layouts, actions and other objects that are not widgets, and the cast
  // skips them. Only direct children are listed, and deeper ones appear when a child is opened.
  for (QObject* child : control_->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) Sub(Describe_Control(widget), Make_Inspector(widget));
}

void TComponents_Debug_Iterator::Add_Items() {
  if (!owner_) return;
  const QObjectList children = owner_->children();
  for (int i = 0; i < children.size(); ++i) {
    auto* widget = qobject_cast<QWidget*>(children[i]);
    // An asterisk marks widgets that already have a native window. As in the Handle line,
    // internalWinId() is used so that listing them creates none.
    const char* mark = widget && widget->internalWinId() != 0 ? "*" : " ";
    Sub(Int(i) + ": " + mark + " " + Describe_Object(children[i]), Make_Inspector(children[i]));
  }
}

void TMDIChildren_Debug_Iterator::Add_Items() {
  if (!form_) return;
  // The same search as in TForm_Debug_Iterator, so both describe the same area. A form without one
  // gives an empty list.
  auto* area = form_->findChild<QMdiArea*>();
  if (!area) return;
  const QList<QMdiSubWindow*> windows = area->subWindowList();
  for (int i = 0; i < windows.size(); ++i) Sub(Int(i) + ": " + Describe_Control(windows[i]), Make_Inspector(windows[i]));
}

TMenu_Items_Debug_Iterator::TMenu_Items_Debug_Iterator(QAction* item) : item_(item) {}

void TMenu_Items_Debug_Iterator::Add_Items() {
  // An action without a submenu gives no lines, as does one that no longer exists.
  if (!item_ || !item_->menu()) return;
  const QList<QAction*> actions = item_->menu()->actions();
  for (int i = 0; i < actions.size(); ++i) Sub(Int(i) + ": " + Describe_Object(actions[i]), Make_Inspector(actions[i]));
}

// ---- commands ----

bool TBringToFront_Command::Fill() {
  // The action sits in Fill() itself, without the run-once flag of the ordinary inspectors, so
  // each call raises the widget again. Returning false reports that there are no lines below.
  if (control_) control_->raise();
  return false;
}

bool TSendToBack_Command::Fill() {
  if (control_) control_->lower();
  return false;
}

// Held in a std::function so that the way a bitmap is shown can be replaced at run time.
std::function<void(const QPixmap&, const std::string&)> TBitmap_Display_Debug_Iterator::Show =
    [](const QPixmap& bitmap, const std::string& title) {
      // The dialog lives on the stack and owns the label, layout and buttons made below, so they
      // are destroyed with it when this function returns.
      QDialog dialog;
      dialog.setWindowTitle(QString::fromStdString(title));
      auto* layout = new QVBoxLayout(&dialog);
      auto* picture = new QLabel(&dialog);
      picture->setPixmap(bitmap);
      layout->addWidget(picture);
      auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
      // The Close button has the reject role and makes the box emit rejected(), so without this
      // connection pressing it would not close the dialog.
      QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
      layout->addWidget(buttons);
      // Blocks until the dialog is closed, and Fill() does not return before then.
      dialog.exec();
    };

bool TBitmap_Display_Debug_Iterator::Fill() {
  // An empty function turns the display off; calling it untested would throw
  // std::bad_function_call.
  if (Show) Show(bitmap_, title_);
  return false;
}

}  // namespace display
