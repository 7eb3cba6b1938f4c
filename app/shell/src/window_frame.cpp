/*
 * Makes, places, counts and arranges document windows, as sub-windows when there is an MDI area
 * and as top-level windows otherwise. Add_Window_Page raises the count and freezes the area while
 * New_Document_Window makes the window, registers its information panel and has it placed from the
 * preferences. A closing window calls back into Window_Removed, which takes back the count and the
 * registration. The list of created windows holds guarded pointers, so windows already destroyed
 * are passed over.
 */
#include "app_shell/window_frame.h"

#include <QApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStyle>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "app_core/active_pane.h"
#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_core/system_checks.h"
#include "app_script/info_panel_face.h"
#include "app_shell/document_window.h"
#include "app_shell/window_forms.h"
#include "foundation/message_log.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// A window kind's placing settings.
struct Tsize_settings {
  // Place maximises on 0 and takes width and height as percentages of the room on 1; with another
  // mode the window keeps its own size.
  int32_t mode = 1;
  int32_t width = 100, height = 100;
  bool fixed = false;
  bool auto_tile = false;
};

Tsize_settings size_settings(int32_t kind) {
  Tsize_settings s;
  try {
    app_core::TPreferences& p = app_core::Preferences();
    // A kind out of range uses the settings of kind 0, and so does a kind whose mode is 2.
    if (kind < 0 || kind > WINDOW_KIND_MAX) kind = 0;
    if (p.Window_Sizes[kind] == 2) kind = 0;
    s.mode = p.Window_Sizes[kind];
    s.width = p.Window_Widths[kind];
    s.height = p.Window_Heights[kind];
    s.fixed = p.Window_Fixed_Position[kind];
    s.auto_tile = p.Tiling_Auto_Tile;
  } catch (const app_core::EPreferences&) {
    // Without preferences a window keeps its own size.
    s.mode = 3;
  }
  return s;
}

}  // namespace

// Script_Toggle_Info of a pane in the classic arrangement reaches its document window's own
// information panel through this.
class TWindow_Info_Face final : public app_script::TInfo_Panel_Face {
 public:
  explicit TWindow_Info_Face(TVLDR_Window& window) : window_(window) {}
  bool Info_Panel_Shown() const override { return window_.Info_Panel_Visible(); }
  void Show_Info_Panel(bool shown) override { window_.Show_Info_Panel(shown); }
  QWidget* Info_Panel_Pane() const override { return window_.Info_Owner(); }
  void Show_Info_Panel_For(app_script::TVLDR_Control* pane) override {
    // The panel is tied to the pane before it appears, so it is not shown for the pane it served
    // before.
    window_.Attach_Info_Panel(pane);
    window_.Show_Info_Panel(true);
  }
  void Scroll_Info_Panel(bool) override {}
  QWidget* Panel_Widget() const override { return window_.Info_Panel_Widget(); }
  void Attach_Info_Panel(app_script::TVLDR_Control* pane) override { window_.Attach_Info_Panel(pane); }

 private:
  TVLDR_Window& window_;
};

namespace {

// The MDI sub-window that carries the window; nullptr for a top-level window.
QMdiSubWindow* carrier(TVLDR_Window& window) { return qobject_cast<QMdiSubWindow*>(window.parentWidget()); }

}  // namespace

TWindow_Frame::TWindow_Frame(QMdiArea* area) : area_(nullptr) { Set_Area(area); }

namespace {

// Keeps within the area's view the windows that fitted in it before the view shrank (toolbars
// docked after a window was placed, the main window made smaller); a window already reaching past
// the view keeps its size, and the area's scroll bars reach it.
class TArea_Fit : public QObject {
 public:
  // The filter is a child of the area and goes with it.
  explicit TArea_Fit(QMdiArea* area) : QObject(area), area_(area) {
    setObjectName(kName);
    area->viewport()->installEventFilter(this);
  }
  static constexpr const char* kName = "area_fit";

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Resize || watched != area_->viewport()) return false;
    const auto* resized = static_cast<QResizeEvent*>(event);
    const QRect before(QPoint(0, 0), resized->oldSize()), now(QPoint(0, 0), resized->size());
    // The first resize of a view has no valid old size, so there is nothing to compare with.
    if (!before.isValid() || !now.isValid()) return false;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
      if (sub->isMaximized() || sub->isMinimized() || !sub->isVisible()) continue;
      const QRect placed = sub->geometry();
      // Moves only a window that was wholly inside before and is not now.
      if (!before.contains(placed) || now.contains(placed)) continue;
      // With the view shrinking from 800 by 600 to 700 by 500, a 300 by 200 window at (450, 350)
      // moves to (400, 300). For a window larger than the view the difference is negative, the
      // position becomes 0 and the size is cut to the view.
      const QPoint at(std::max(0, std::min(placed.left(), now.width() - placed.width())),
                      std::max(0, std::min(placed.top(), now.height() - placed.height())));
      sub->setGeometry(QRect(at, placed.size().boundedTo(now.size())));
    }
    return false;
  }

 private:
  QMdiArea* area_;
};

}  // namespace

void TWindow_Frame::Set_Area(QMdiArea* area) {
  // The old area's connection is dropped first, so activations there no longer reach the windows
  // through this frame.
  if (activation_) QObject::disconnect(activation_);
  activation_ = {};
  area_ = area;
  if (!area_) return;
  // Next_Window steps through the area in this order, so it follows creation and not recent use.
  area_->setActivationOrder(QMdiArea::CreationOrder);
  // A window that reaches past the area (a small screen, toolbars that came later) stays within
  // reach: the area scrolls to it.
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The filter is found by its name, so setting the same area again does not install a second one.
  if (!area_->findChild<QObject*>(TArea_Fit::kName, Qt::FindDirectChildrenOnly)) new TArea_Fit(area_);
  activation_ = QObject::connect(area_, &QMdiArea::subWindowActivated, area_, [](QMdiSubWindow* sub) {
    // Qt sends nullptr when no sub-window is active any more.
    if (auto* window = sub ? dynamic_cast<TVLDR_Window*>(sub->widget()) : nullptr) window->Note_Current_Window();
  });
}

TWindow_Frame::~TWindow_Frame() {
  if (activation_) QObject::disconnect(activation_);
  // The registry holds plain pointers to the faces, so they are withdrawn before the map frees
  // them.
  for (const auto& face : info_faces_) app_script::Register_Info_Panel(face.first, nullptr);
}

std::vector<TVLDR_Window*> TWindow_Frame::Created_Windows() const {
  std::vector<TVLDR_Window*> windows;
  for (const QPointer<TVLDR_Window>& window : created_)
    if (window) windows.push_back(window.data());
  return windows;
}

TVLDR_Window* TWindow_Frame::Add_Window_Page(int32_t work, const std::string& caption, int32_t window_kind) {
  // The pane recorded as active hears that it is no longer active.
  if (app_core::Active_Pane()) app_core::Set_Active_Pane(nullptr, 0);
  // Counted before the window exists. If making it fails, the count is taken back once: in the
  // catch block below for an exception, or in New_Document_Window when resources are low.
  ++Window_Count;
  if (Windows_Changed) Windows_Changed(true);
  QWidget* lock_holder = area_ ? static_cast<QWidget*>(area_) : nullptr;
  if (lock_holder) app_core::Lock_Pane_Updates(lock_holder);
  TVLDR_Window* window = nullptr;
  try {
    window = New_Document_Window(work, caption, window_kind);
  } catch (...) {
    --Window_Count;
    // The lock needs its unlock on each way out, or the area would stay frozen.
    if (lock_holder) app_core::Unlock_Pane_Updates(lock_holder);
    throw;
  }
  if (window) {
    if (QMdiSubWindow* sub = carrier(*window)) {
      // Place has already shown a maximised window through showMaximized.
      if (!sub->isMaximized()) sub->show();
    } else {
      window->show();
    }
    window->Root_Pane().Renew_Constraints();
  }
  if (lock_holder) app_core::Unlock_Pane_Updates(lock_holder);
  return window;
}

TVLDR_Window* TWindow_Frame::New_Document_Window(int32_t work, const std::string& caption, int32_t window_kind) {
  TVLDR_Window* window = nullptr;
  if (app_core::Check_System_Resources()) {
    if (area_) {
      auto* child = new TMDI_Child_Window(nullptr, work);
      QMdiSubWindow* sub = area_->addSubWindow(child);
      // Closing the sub-window deletes it, and the document window inside goes with it as its
      // child.
      sub->setAttribute(Qt::WA_DeleteOnClose);
      window = child;
    } else {
      window = new TVLDR_Window(nullptr, work);
    }
  }
  if (!window) {
    --Window_Count;
    foundation::Log_Message("No document window made: the system's resources are low", foundation::LOG_Errors);
    foundation::Log_Outdent();
    return nullptr;
  }
  window->setWindowTitle(platform::ui::toolkit_text(caption));
  window->Window_Closed = [this](TVLDR_Window& closed) { Window_Removed(closed); };
  // The map owns the face and the registry just points to it, so the entry must stay for as long
  // as the registration does.
  info_faces_[window] = std::make_unique<TWindow_Info_Face>(*window);
  app_script::Register_Info_Panel(window, info_faces_[window].get());
  created_.emplace_back(window);
  // Without an area, a Window_Opened handler takes over the placing and Place is skipped.
  if (!area_ && Window_Opened) {
    Window_Opened(*window);
    return window;
  }
  Place(*window, window_kind);
  return window;
}

void TWindow_Frame::Place(TVLDR_Window& window, int32_t window_kind) {
  const Tsize_settings s = size_settings(window_kind);
  // Inside an area, size and position belong to the sub-window that carries the document window.
  QWidget* placed = carrier(window) ? static_cast<QWidget*>(carrier(window)) : static_cast<QWidget*>(&window);
  if (s.mode == 0 || (Keep_Maximised && area_)) {
    placed->showMaximized();
    return;
  }
  const QSize available = area_ ? area_->viewport()->size() : QSize(placed->screen() ? placed->screen()->availableSize() : QSize(800, 600));
  QSize size = placed->size();
  if (QMdiSubWindow* sub = carrier(window)) {
    // The window's own size inside the sub-window's frame and title bar.
    const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    // The frame lies on both sides and at the bottom, the title bar on top. A 435 by 300 window
    // with a frame of 4 and a title of 24 needs 443 by 328.
    size = window.size() + QSize(2 * frame, title + frame);
  }
  // At 50 percent, a room 1200 wide gives 600. The clamp keeps odd settings between 1 and 100
  // percent.
  if (s.mode == 1) size = QSize(available.width() * std::clamp(s.width, 1, 100) / 100,
                                available.height() * std::clamp(s.height, 1, 100) / 100);
  // A child stays inside the area.
  if (area_) size = size.boundedTo(available);
  placed->resize(size);
  // Without a fixed position the area (or the desktop) places a new window as it places any.
  if (s.fixed) placed->move(0, 0);
  // Tiling comes last and replaces the size and position just given.
  if (s.auto_tile && area_) Tile();
}

void TWindow_Frame::Window_Removed(TVLDR_Window& window) {
  --Window_Count;
  if (Windows_Changed) Windows_Changed(false);
  // Entries whose window is already destroyed are cleared out in the same pass.
  created_.erase(std::remove_if(created_.begin(), created_.end(),
                                [&](const QPointer<TVLDR_Window>& w) { return !w || w.data() == &window; }),
                 created_.end());
  if (info_faces_.erase(&window)) app_script::Register_Info_Panel(&window, nullptr);
  // Called last, when neither the count nor the list includes the window any more; Windows_Changed
  // above runs while the list still has it.
  if (Window_Gone) Window_Gone(window);
}

// Gives nullptr when the active window is of another class, such as a dialog.
TVLDR_Window* TWindow_Frame::Active_Window() const {
  if (area_) {
    QMdiSubWindow* sub = area_->activeSubWindow();
    return sub ? dynamic_cast<TVLDR_Window*>(sub->widget()) : nullptr;
  }
  return dynamic_cast<TVLDR_Window*>(QApplication::activeWindow());
}

bool TWindow_Frame::Is_Maximised(const TVLDR_Window& window) const {
  const auto* sub = qobject_cast<const QMdiSubWindow*>(window.parentWidget());
  return sub ? sub->isMaximized() : window.isMaximized();
}

void TWindow_Frame::Relayout(TVLDR_Window& window) {
  // What the window hears: its client size, first as restored, then as maximised.
  for (int i = 0; i < 2; ++i) {
    // Old and new size are equal: the event is sent by hand to make the window lay itself out
    // although nothing was resized.
    QResizeEvent event(window.size(), window.size());
    QCoreApplication::sendEvent(&window, &event);
  }
}

bool TWindow_Frame::Note_Active_Child() {
  if (!area_) return false;
  TVLDR_Window* active = Active_Window();
  if (!active || active == last_child_) return false;
  // Remembered even when the window is not maximised, so each change of the active window is
  // looked at once. The result is true only when a layout was done.
  last_child_ = active;
  if (!Is_Maximised(*active)) return false;
  Relayout(*active);
  return true;
}

bool TWindow_Frame::Close_Query_Windows() {
  for (TVLDR_Window* window : Created_Windows())
    if (!window->Form_Close_Query()) return false;
  return true;
}

void TWindow_Frame::Next_Window(bool forward) {
  if (area_) {
    if (forward)
      area_->activateNextSubWindow();
    else
      area_->activatePreviousSubWindow();
    return;
  }
  const std::vector<TVLDR_Window*> windows = Created_Windows();
  if (windows.size() < 2) return;
  auto at = std::find(windows.begin(), windows.end(), QApplication::activeWindow());
  // With another window in front, such as a dialog, there is no starting point and nothing moves.
  if (at == windows.end()) return;
  const size_t i = size_t(at - windows.begin());
  // Both ways wrap around. Adding the size before taking 1 keeps the unsigned index from going
  // below zero: from 0 of 3, back gives (0 + 3 - 1) % 3 = 2.
  TVLDR_Window* next = forward ? windows[(i + 1) % windows.size()] : windows[(i + windows.size() - 1) % windows.size()];
  next->raise();
  next->activateWindow();
}

void TWindow_Frame::Tile() {
  if (area_) Tile_Windows(*area_, Tile_Vertical);
}

void Tile_Windows(QMdiArea& area, bool vertical) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder))
    if (!sub->isHidden() && !sub->isMinimized()) windows.push_back(sub);
  const int count = int(windows.size());
  if (count == 0) return;
  // The lines across the shorter way: 1 up to 3 windows, 2 up to 8, and so on.
  const int few = std::max(1, int(std::sqrt(double(count))));
  // Rounded up: 5 windows give few = 2 and many = 3, so tiling vertically makes 3 columns in 2
  // rows, and otherwise 2 columns in 3 rows.
  const int many = (count + few - 1) / few;
  const int columns = vertical ? many : few;
  const int rows = (count + columns - 1) / columns;
  const QRect room = area.viewport()->rect();
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    // A short last row shares the full width: with 5 windows in 3 columns, the last two take half
    // each.
    const int in_row = std::min(columns, count - row * columns);
    const int column = i % columns;
    // Both edges come from the same formula, so neighbours meet without gaps. A width of 100 in
    // three parts gives 0 to 33, 33 to 66 and 66 to 100.
    const int left = room.width() * column / in_row, right = room.width() * (column + 1) / in_row;
    const int top = room.height() * row / rows, bottom = room.height() * (row + 1) / rows;
    QMdiSubWindow* sub = windows[size_t(i)];
    // A maximised sub-window is brought back to normal first, so that the tile's geometry applies
    // to it.
    if (sub->isMaximized()) sub->showNormal();
    sub->setGeometry(left, top, right - left, bottom - top);
  }
}

}  // namespace app_shell
