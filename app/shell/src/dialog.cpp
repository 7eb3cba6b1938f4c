/*
 * Places a dialog when it is shown, remembers where the user left it, and runs it modally.
 * setVisible calls place, which combines the stored record, the contents' size and the screen's
 * working area; done calls save_position, which writes a record only if something changed since.
 * The two share shown_bounds_ and placed_, so a position is saved only after a placing. Show_Modal
 * wraps exec with the focus handling and posts an event that leads, through a timer, to
 * Raise_Step.
 */
#include "app_shell/dialog.h"
#include "app_core/children_of_type.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QBitmap>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <string>

#include "app_core/button_factories.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/program_flags.h"
#include "app_display/control_properties.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/vldr_button.h"
#include "foundation/message_accessors.h"
#include "foundation/message_table.h"
#include "foundation/vak_access.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// The dialog's own message that arms the delayed raise (the first user message).
const QEvent::Type START_RAISE = QEvent::Type(QEvent::registerEventType());

// The working area of the screen a dialog opens on: the main window's screen, else the primary
// one.
QRect working_area() {
  QWidget* main = app_core::Main_Window();
  // A hidden main window says nothing about where the user is working, so the primary screen is
  // taken then.
  QScreen* screen = main && main->isVisible() ? main->screen() : QGuiApplication::primaryScreen();
  if (screen) return screen->availableGeometry();
  return QRect(0, 0, display::System_Metric(display::SM_CXFULLSCREEN), display::System_Metric(display::SM_CYFULLSCREEN));
}

std::string name_of(const QObject* object) { return object->objectName().toStdString(); }

// The splitters among the dialog's components (the splitter class has no meta-object of its own,
// so the toolkit's cast cannot tell it from other widgets).
QList<display::TVLDR_Splitter*> splitters_of(QWidget* dialog) {
  QList<display::TVLDR_Splitter*> splitters;
  for (QWidget* child : dialog->findChildren<QWidget*>())
    if (auto* splitter = dynamic_cast<display::TVLDR_Splitter*>(child)) splitters.push_back(splitter);
  return splitters;
}

// The window order: the dialog stays in front of the main window.
void follow_main_window(QWidget* dialog) {
  QWidget* main = app_core::Main_Window();
  // A window handle exists only once the native window has been created, which is why setVisible
  // calls this after the base class has shown the dialog.
  if (!main || main == dialog || !dialog->windowHandle() || !main->windowHandle()) return;
  dialog->windowHandle()->setTransientParent(main->windowHandle());
}

}  // namespace

TDialog::TDialog(QWidget* parent) : QDialog(parent) {
  menu_ = new QMenu(this);
  QAction* item = menu_->addAction(platform::ui::toolkit_text(foundation::Get_Text(538, "What's This?")));
  // contextMenuEvent pops the menu up at the click, so the menu's own position, mapped back into
  // the dialog, stands for the point asked about.
  connect(item, &QAction::triggered, this, [this] { Whats_This(mapFromGlobal(menu_->pos())); });
}

TDialog::~TDialog() = default;

// A hidden panel counts as none, so its height is left out of the reckoning in place and
// save_position.
QWidget* TDialog::RW_Panel() const {
  QWidget* panel = findChild<QWidget*>(QStringLiteral("RW_Panel"));
  return panel && display::Control_Visible(panel) ? panel : nullptr;
}

TDialog_Bounds TDialog::Current_Bounds() const { return {x(), y(), width(), height()}; }

void TDialog::setVisible(bool visible) {
  // Only the change from hidden to shown places the dialog, and it does so before the base class
  // shows it, so it appears in its final place. A dialog embedded in another widget is left to its
  // parent.
  if (visible && !isVisible() && isWindow()) place();
  QDialog::setVisible(visible);
  if (visible) follow_main_window(this);
}

void TDialog::place() {
  // The layout's sizes first: the dialog is placed at the size it will show at.
  if (QLayout* own = layout()) own->activate();
  QWidget* panel = RW_Panel();
  const std::string name = name_of(this);
  std::optional<TDialog_Bounds> record;
  // A dialog without an object name has no key to store under: it gets no record here, and
  // save_position writes none.
  if (!name.empty()) record = Decode_Dialog_Record(foundation::VAK_Read_String(Dialog_Record_Path(name)));
  // The dialog fits the working area of its screen, with room for the caption a window manager
  // puts above it; bounds are reckoned from the area's top left corner meanwhile.
  const QRect area = working_area();
  // Before the first showing the frame may not yet include a caption; the frame height then equals
  // the height, and the style's title bar height is used instead.
  const int32_t caption = frameGeometry().height() > height() ? frameGeometry().height() - height()
                                                               : style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int32_t sw = area.width(), sh = std::max(0, area.height() - caption);
  // Only real bounds are shifted. The all 0 and all -1 records are markers that Record_State
  // compares exactly, and a shift would turn them into ordinary rectangles.
  if (record && Record_State(*record) == TRecord_State::normal) {
    record->Left -= area.left();
    record->Top -= area.top();
  }
  TDialog_Bounds bounds = Current_Bounds();
  bounds.Left -= area.left();
  bounds.Top -= area.top();
  // A minimised or maximised state is set after the bounds: placing a maximised window would
  // take its state back.
  Qt::WindowStates state = Qt::WindowNoState;
  if (record) {
    if (panel) record->Height += panel->height();
    switch (Record_State(*record)) {
      case TRecord_State::minimised:
        if (!Dialog_Style) state = Qt::WindowMinimized;
        break;
      case TRecord_State::maximised:
        if (!Dialog_Style) state = Qt::WindowMaximized;
        break;
      case TRecord_State::normal:
        bounds = Apply_Dialog_Record(*record, bounds, Dialog_Style, sw, sh);
        break;
    }
    // Splitters have records of their own, in which only the first two numbers, the position, are
    // used. They are looked up only if the dialog itself has a record.
    for (display::TVLDR_Splitter* splitter : splitters_of(this)) {
      const std::optional<TDialog_Bounds> at =
          Decode_Dialog_Record(foundation::VAK_Read_String(Splitter_Record_Path(name, name_of(splitter))));
      if (at) splitter->move(at->Left, at->Top);
    }
  } else {
    // Without a record the dialog grows to hold its controls, so the bounds taken earlier are out
    // of date and are read again.
    Fit_To_Contents(this);
    bounds = Current_Bounds();
    bounds.Left -= area.left();
    bounds.Top -= area.top();
  }
  // Tells Clamp_Dialog_Bounds not to centre the dialog on the screen. It also becomes true below
  // when the dialog is centred over the main window.
  bool placed_already = record.has_value();
  QWidget* main = app_core::Main_Window();
  if (!record && Over_Main_Window && main && main != this && main->isVisible()) {
    const QPoint centre = main->frameGeometry().center() - area.topLeft();
    // With the main window's centre at 960 and a dialog 400 wide, the left edge is 960 - 200 =
    // 760.
    bounds.Left = centre.x() - bounds.Width / 2;
    bounds.Top = centre.y() - bounds.Height / 2;
    placed_already = true;
  }
  // Clamping works in coordinates relative to the working area, so the area's corner may be added
  // back only afterwards.
  bounds = Clamp_Dialog_Bounds(bounds, placed_already, Keep_Left, sw, sh);
  bounds.Left += area.left();
  bounds.Top += area.top();
  move(bounds.Left, bounds.Top);
  resize(bounds.Width, bounds.Height);
  if (state != Qt::WindowNoState) setWindowState(windowState() | state);
  // Read back from the widget instead of copied from bounds, since size limits may have changed
  // what was asked for. save_position compares with this to tell whether the user moved or resized
  // anything.
  shown_bounds_ = Current_Bounds();
  placed_ = true;
}

// An untouched dialog writes no record, so one that had none goes on being placed by its contents
// and centring. Clearing placed_ keeps a second call from saving again before the next placing.
void TDialog::save_position() {
  const std::string name = name_of(this);
  if (!placed_ || name.empty()) return;
  placed_ = false;
  TDialog_Bounds bounds = Current_Bounds();
  if (bounds != shown_bounds_ || isMinimized() || isMaximized()) {
    if (isMinimized())
      bounds = {0, 0, 0, 0};
    else if (isMaximized())
      bounds = {-1, -1, -1, -1};
    else if (QWidget* panel = RW_Panel())
      bounds.Height -= panel->height();
    foundation::VAK_Write_String(Dialog_Record_Path(name), Encode_Dialog_Record(bounds));
  }
  // The two zeros fill the record up to the length that Decode_Dialog_Record demands.
  for (display::TVLDR_Splitter* splitter : splitters_of(this))
    foundation::VAK_Write_String(Splitter_Record_Path(name, name_of(splitter)),
                                 Encode_Dialog_Record({splitter->x(), splitter->y(), 0, 0}));
}

// Dialog_Done may change the action: caNone keeps the dialog open, the preset caHide closes it,
// and caFree also deletes it. The deletion is deferred because this method is still running on the
// object.
void TDialog::done(int result) {
  save_position();
  int32_t action = caHide;
  Dialog_Done(action);
  if (action == caNone) return;
  QDialog::done(result);
  if (action == caFree) deleteLater();
}

void TDialog::Dialog_Done(int32_t& /*action*/) {}

// Works from the inside out: a child with children of its own is fitted first, so its grown size
// counts here. Controls only grow, never shrink, and hidden children and separate windows are
// ignored.
void TDialog::Fit_To_Contents(QWidget* control) {
  int32_t right = 0, bottom = 0;
  for (QObject* object : control->children()) {
    QWidget* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || !display::Control_Visible(child)) continue;
    if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) Fit_To_Contents(child);
    right = std::max(right, child->x() + child->width() - 1);
    bottom = std::max(bottom, child->y() + child->height() - 1);
  }
  QWidget* parent = control->isWindow() ? nullptr : control->parentWidget();
  // A control aligned to fill its parent cannot grow alone; the parent is widened or heightened by
  // the same amount.
  const bool fills_parent = parent && display::Control_Align(control) == display::alClient;
  if (right > control->width()) {
    const int32_t grow = right - control->width();
    control->resize(right, control->height());
    if (fills_parent) parent->resize(parent->width() + grow, parent->height());
  }
  if (bottom > control->height()) {
    const int32_t grow = bottom - control->height();
    control->resize(control->width(), bottom);
    if (fills_parent) parent->resize(parent->width(), parent->height() + grow);
  }
}

namespace {

// A glyph image with its transparent colour (the bottom-left pixel's) left out.
QPixmap glyph_pixmap(const QImage& cell) {
  QPixmap pixmap = QPixmap::fromImage(cell);
  pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(cell.pixel(0, cell.height() - 1))));
  return pixmap;
}

}  // namespace

// The kind becomes bkCustom, so a later Show_Modal no longer finds the button as bkHelp and does
// not treat it twice. If the image cannot be loaded, the button keeps its text and goes without an
// icon.
void Give_Help_Glyph(display::TVLDR_Button* button) {
  if (button->text().isEmpty())
    button->setText(platform::ui::toolkit_text(foundation::Msg_Help_138()));
  button->Kind = display::bkCustom;
  QImage strip;
  if (!app_core::Load_Glyph_Resource("BBHELP", strip) || strip.width() < 2) return;
  // The strip holds two images side by side, the normal one and then the disabled one: a strip 36
  // wide gives two cells of 18. A strip narrower than 2 would give empty cells and is refused
  // above.
  const int32_t cell = strip.width() / 2;
  QIcon icon;
  icon.addPixmap(glyph_pixmap(strip.copy(0, 0, cell, strip.height())), QIcon::Normal);
  icon.addPixmap(glyph_pixmap(strip.copy(cell, 0, cell, strip.height())), QIcon::Disabled);
  button->setIcon(icon);
}

int32_t TDialog::Show_Modal() {
  // Guarded pointers, because the pane or the window may be destroyed while exec runs; they then
  // read as null and are skipped below.
  QPointer<QWidget> pane = app_core::Get_Current_Pane();
  QPointer<QWidget> active_before = QApplication::activeWindow();
  app_core::Modal_Dialog_Active = true;
  // A posted event is delivered only when an event loop runs, here the one inside exec, so the
  // raise is not armed before then.
  QCoreApplication::postEvent(this, new QEvent(START_RAISE));
  raise_pending_ = true;
  for (display::TVLDR_Button* button : app_core::Children_Of_Type<display::TVLDR_Button>(*this))
    if (button->Kind == display::bkHelp) Give_Help_Glyph(button);
  const int32_t result = exec();
  app_core::Modal_Dialog_Active = false;
  // Without a window manager nothing hands the keyboard back to the window a message came from:
  // the menus' keys would be dead until a click. Only when no window took over meanwhile; a
  // dialog whose caller activates a window itself leaves it to the caller.
  if (Return_Activation && active_before && active_before != this && active_before->isVisible() &&
      (QApplication::activeWindow() == nullptr || QApplication::activeWindow() == this))
    active_before->activateWindow();
  if (pane) app_core::Set_Focus_Destination(pane);
  return result;
}

bool TDialog::event(QEvent* event) {
  if (event->type() == START_RAISE) {
    if (raise_pending_) {
      raise_pending_ = false;
      // The timer is made once and reused by later showings; it fires half a second after the
      // event arrives.
      if (!raise_timer_) {
        raise_timer_ = new QTimer(this);
        raise_timer_->setInterval(500);
        connect(raise_timer_, &QTimer::timeout, this, &TDialog::Raise_Step);
      }
      raise_timer_->start();
    }
    return true;
  }
  return QDialog::event(event);
}

void TDialog::Raise_Step() {
  // Stopping the repeating timer first makes each arming a single step.
  if (raise_timer_) raise_timer_->stop();
  if (app_core::Shutting_Down || !isVisible()) return;
  QWidget* focus = QApplication::focusWidget();
  const bool focus_inside = focus && (focus == this || isAncestorOf(focus));
  // Steps in only if the keyboard focus lies in the dialog while its window is not the active one.
  // Focus elsewhere means that another window has taken over, and it is left alone.
  if (focus_inside && !isActiveWindow()) {
    raise();
    activateWindow();
  }
}

// Searches from the innermost control at the point outwards, and the first context other than 0
// wins. The dialog's own context is the fallback, also where no control lies under the point.
int32_t TDialog::Help_Context_At(const QPoint& point) const {
  for (const QWidget* control = childAt(point); control && control != this; control = control->parentWidget())
    if (int32_t context = display::Control_Help_Context(control)) return context;
  return display::Control_Help_Context(this);
}

void TDialog::Whats_This(const QPoint& point) { app_core::Show_Help_Context(Help_Context_At(point), true); }

void TDialog::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

}  // namespace app_shell
