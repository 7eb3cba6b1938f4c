// The main window's frame of commands.
#include "app_shell/command_frame.h"

#include <QEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcutEvent>
#include <algorithm>

#include "app_core/preferences.h"
#include "app_core/toolbar_docking.h"
#include "app_shell/edge_drop.h"
#include "app_shell/frame_scroll.h"
#include "app_shell/menu_item.h"
#include "app_shell/speed_button.h"
#include "app_shell/tool_controls.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// Length of a scroll button along its edge, in pixels; realign_site takes two of them off a
// scrolled edge.
constexpr int32_t SCROLL_BUTTON = 12;

// Edges are numbered from 1: top, bottom, left, right. The edges_ array starts at 0, hence the
// edge - 1 elsewhere.
bool horizontal_edge(int32_t edge) { return edge == 1 || edge == 2; }

// An edge's scroll button: its arrow (a scroll frame control's type) and its hints.
struct Tscroll_button {
  int32_t type;
  const char* hint_name;
  const char* hint;
  const char* disabled_hint;
};
constexpr Tscroll_button kScroll_Left{2, "Scroll_Left_Button", "Scroll left", "At the far left"};
constexpr Tscroll_button kScroll_Right{3, "Scroll_Right_Button", "Scroll right", "At the far right"};
constexpr Tscroll_button kScroll_Up{0, "Scroll_Up_Button", "Scroll up", "At the top"};
constexpr Tscroll_button kScroll_Down{1, "Scroll_Down_Button", "Scroll down", "At the bottom"};
constexpr int32_t kScroll_Frame_Control = 3;

const Tscroll_button& Scroll_Button_Kind(int32_t type) {
  switch (type) {
    case 0: return kScroll_Up;
    case 1: return kScroll_Down;
    case 2: return kScroll_Left;
    default: return kScroll_Right;
  }
}

// The built-in hint texts serve until Load_Scroll_Button_Hints replaces them.
TVLDR_Caption_Button* New_Scroll_Button(QWidget* site, const Tscroll_button& kind) {
  auto* button = new TVLDR_Caption_Button(kScroll_Frame_Control, kind.type, site);
  button->Enabled_Hint = kind.hint;
  button->Disabled_Hint = kind.disabled_hint;
  return button;
}

// Lays the frame out again whenever the watched window is resized. It returns false so that the
// window still handles the event itself.
class Resize_Watch final : public QObject {
 public:
  explicit Resize_Watch(TCommand_Frame& frame) : frame_(frame) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) frame_.Realign();
    return false;
  }

 private:
  TCommand_Frame& frame_;
};

// The main menu bar keeps the menus of every pane kind, hidden while no such pane is current, and
// several share a mnemonic ("Bible &Pane", "Commentary &Pane", ...). The toolkit would hand an
// Alt+letter shared that way to whichever menu grabbed it first, hidden or not: the bar opens the
// first menu shown with that mnemonic instead.
class TMain_Menu_Bar final : public QMenuBar {
 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return QMenuBar::event(event);
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    for (QAction* action : actions())
      if (action->isVisible() && action->isEnabled() && !action->isSeparator() &&
          QKeySequence::mnemonic(action->text()) == key) {
        setActiveAction(action);
        return true;
      }
    // The shortcut counts as handled even when no shown menu matches; handing it to QMenuBar would
    // bring back the toolkit's own choice.
    return true;
  }
};

}  // namespace

// Builds the panels, edges and toolbars, lays them out, then adds the helpers that take a
// reference to the frame. Registering as the command shell comes last, so the core is handed a
// finished frame. With no window given, the frame makes and owns one of 800 by 600.
TCommand_Frame::TCommand_Frame(QWidget* window) {
  if (window == nullptr) {
    own_window_ = std::make_unique<QWidget>();
    own_window_->resize(800, 600);
    window = own_window_.get();
  }
  window_ = window;
  menu_bar_ = std::make_unique<TMain_Menu_Bar>();
  // Parent of new toolbars and speed buttons, and of labels given no parent. While it stays
  // hidden, nothing inside it can appear on screen.
  tool_panel_ = new QWidget(window_);
  tool_panel_->setObjectName("Tool_Panel");
  tool_panel_->hide();
  central_ = new QWidget(window_);
  central_->setObjectName("Central_Panel");
  status_bar_ = new QStatusBar(window_);
  status_bar_->setObjectName("Status_Bar");
  status_bar_->resize(window_->width(), 20);
  static const char* const names[] = {"Top", "Bottom", "Left", "Right"};
  for (int32_t i = 0; i < 4; ++i) {
    Edge& edge = edges_[i];
    edge.site = new QWidget(window_);
    edge.site->setObjectName(QString(names[i]) + "_Dock_Site");
    // The scroller is the viewport: it clips the panel inside it, while the two scroll buttons are
    // its siblings in the site and so stay outside the clipped area.
    edge.scroller = new QWidget(edge.site);
    edge.panel = new QWidget(edge.scroller);
    edge.panel->setObjectName(QString(names[i]) + "_Docking_Panel");
    edge.back = New_Scroll_Button(edge.site, i < 2 ? kScroll_Left : kScroll_Up);
    edge.forward = New_Scroll_Button(edge.site, i < 2 ? kScroll_Right : kScroll_Down);
    edge.back->hide();
    edge.forward->hide();
    edge.site->hide();
  }
  // The tag tells the sets apart: main toolbars get 100..109, local ones 200..209 and the Bible
  // toolbar 300. Local toolbar 3, for example, is (1 + 1) * 100 + 3 = 203.
  auto new_toolbar = [this](const QString& name, int32_t tag) {
    auto* toolbar = new TTool_Panel(tool_panel_);
    toolbar->setObjectName(name);
    toolbar->setProperty("tag", tag);
    toolbar->Set_Group_Spacing(app_core::Preferences().Group_Spacing);
    toolbar->resize(window_->width(), app_core::Preferences().Toolbars_Local_Tool_Size);
    return toolbar;
  };
  for (int32_t set = 0; set < 2; ++set)
    for (int32_t i = 0; i < 10; ++i)
      toolbars_[set][i] =
          new_toolbar(QString(set == 0 ? "Main_Toolbar_" : "Local_Toolbar_") + QString::number(i), (set + 1) * 100 + i);
  // Docked after the main toolbars on a shared edge.
  bible_toolbar_ = new_toolbar("Bible_Toolbar", 300);
  Realign();
  scroller_ = std::make_unique<TFrame_Scroller>(*this);
  drop_target_ = std::make_unique<TEdge_Drop_Target>(*this);
  drop_target_->Make_Draggable(status_bar_);
  for (int32_t set = 0; set < 2; ++set)
    for (int32_t i = 0; i < 10; ++i) drop_target_->Make_Draggable(toolbars_[set][i]);
  drop_target_->Make_Draggable(bible_toolbar_);
  resize_watch_ = std::make_unique<Resize_Watch>(*this);
  window_->installEventFilter(resize_watch_.get());
  app_core::Set_Command_Shell(this);
}

TCommand_Frame::~TCommand_Frame() {
  // Unregisters only if this frame is still the current shell, so destroying an old frame does not
  // remove one registered after it.
  if (app_core::Has_Command_Shell() && &app_core::Command_Shell() == this) app_core::Set_Command_Shell(nullptr);
  // The menu items the frame made belong to the window; the menu bar goes first.
  menu_bar_.reset();
  property_popup_.reset();
  // A window passed in can outlive the frame, so the filters made for the frame are taken off it.
  // A window of the frame's own needs no such step.
  if (own_window_ == nullptr) window_->removeEventFilter(resize_watch_.get());
  if (own_window_ == nullptr) window_->removeEventFilter(drop_target_.get());
}

// Prefers main_keys_ when it is set and otherwise makes a translator on first use. Nothing here
// copies bindings between the two, so keys bound before main_keys_ is set stay in the frame's own
// translator.
display::TKey_Translator& TCommand_Frame::Main_Key_Translator() {
  if (main_keys_ != nullptr) return *main_keys_;
  if (!own_main_keys_) own_main_keys_ = std::make_unique<display::TKey_Translator>();
  return *own_main_keys_;
}

// Deletes the key before defining it, so that binding the same key again replaces its command.
void TCommand_Frame::Bind_Main_Key(uint16_t key, uint8_t shift, int32_t command) {
  display::TKey_Translator& keys = Main_Key_Translator();
  keys.Delete_Key(key, shift, 0);
  keys.Define_Key(key, shift, 1, &command, 0);
}

void TCommand_Frame::Load_Scroll_Button_Hints() {
  for (const Edge& edge : edges_)
    for (TVLDR_Caption_Button* button : {edge.back, edge.forward}) {
      // The button was made from a kind but is not given its hint name, so the kind is looked up
      // again by type. Both texts load under that one name; the last argument tells the enabled
      // hint from the disabled one.
      const Tscroll_button& kind = Scroll_Button_Kind(button->Button_Type());
      button->Enabled_Hint = app_core::Load_Hint(kind.hint_name, kind.hint, std::nullopt, true);
      button->Disabled_Hint = app_core::Load_Hint(kind.hint_name, kind.disabled_hint, std::nullopt, false);
    }
}

app_core::TProgram_Speed_Button* TCommand_Frame::New_Speed_Button() { return new TVLDR_Speed_Button(tool_panel_); }

app_core::TProgram_Speed_Button* TCommand_Frame::New_Caption_Button(int32_t category, int32_t type) {
  return new TVLDR_Caption_Button(category, type, tool_panel_);
}

// The item belongs to the window, not to the menu bar, which is why the destructor drops the bar
// separately.
app_core::TProgram_Menu_Item* TCommand_Frame::New_Menu_Item() { return new TVLDR_Menu_Item(window_); }

QWidget* TCommand_Frame::New_Label(QWidget* parent, const std::string& caption) {
  auto* label = new TVLDR_Label(parent != nullptr ? parent : tool_panel_);
  label->setText(platform::ui::toolkit_text(caption));
  return label;
}

// Without a parent this goes straight into the window, unlike New_Label, which falls back to the
// tool panel.
QWidget* TCommand_Frame::New_Up_Down(QWidget* parent) {
  return new TVLDR_Up_Down(parent != nullptr ? parent : window_);
}

TVLDR_Toolbar* TCommand_Frame::Toolbar(bool main_set, int32_t i) {
  if (i < 0 || i >= 10) return nullptr;
  return toolbars_[main_set ? 0 : 1][i].data();
}

app_core::TProgram_Toolbar* TCommand_Frame::Main_Toolbar(int32_t i) { return Toolbar(true, i); }
app_core::TProgram_Toolbar* TCommand_Frame::Local_Toolbar(int32_t i) { return Toolbar(false, i); }

// An index outside 0..9 gives a null pointer, and deleting null does nothing.
void TCommand_Frame::Drop_Toolbar(bool main_set, int32_t i) { delete Toolbar(main_set, i); }

// An edge outside 1..4 gives an empty record. The order of aligns must follow the edge numbers,
// and forward is listed before back.
app_core::TDock_Edge TCommand_Frame::Dock_Edge(int32_t edge) {
  if (edge < 1 || edge > 4) return {};
  const Edge& e = edges_[edge - 1];
  static const app_core::TDock_Align aligns[] = {app_core::TDock_Align::Top, app_core::TDock_Align::Bottom,
                                                 app_core::TDock_Align::Left, app_core::TDock_Align::Right};
  return {e.site, e.scroller, e.panel, e.forward, e.back, aligns[edge - 1]};
}

// The edge is ignored because a change in one site moves its neighbours and the central panel, so
// the whole window is laid out.
void TCommand_Frame::Realign_Dock_Site(int32_t) { Realign(); }

// The bar can sit only at the top (1) or bottom (2); other values change nothing.
void TCommand_Frame::Set_Status_Bar_Edge(int32_t edge) {
  if (edge != 1 && edge != 2) return;
  status_bar_edge_ = edge;
  Realign();
  // The size grip shows only while the bar reaches the window's bottom.
  if (app_core::Has_Command_Shell() && &app_core::Command_Shell() == this) app_core::Update_Status_Bar_Grip();
}

void TCommand_Frame::Set_Size_Grip(bool shown) { status_bar_->setSizeGripEnabled(shown); }

bool TCommand_Frame::Size_Grip_Shown() const { return status_bar_->isSizeGripEnabled(); }

QMenu* TCommand_Frame::Property_Popup() {
  if (!property_popup_) property_popup_ = std::make_unique<QMenu>();
  return property_popup_.get();
}

// Places the scroller, and the buttons when shown, inside a site that already has its size. A
// scrolled top edge 300 wide puts the forward button at 288 and leaves the scroller 276, starting
// at 12. Below 24 the scroller's length is held at 0.
void TCommand_Frame::realign_site(int32_t edge) {
  Edge& e = edges_[edge - 1];
  const int32_t w = e.site->width();
  const int32_t h = e.site->height();
  // The back button's own hidden flag stands for both buttons. isHidden() is used because
  // isVisible() would also be false whenever the site or window is not on screen.
  const bool scrolled = !e.back->isHidden();
  if (horizontal_edge(edge)) {
    if (scrolled) {
      e.back->setGeometry(0, 0, SCROLL_BUTTON, h);
      e.forward->setGeometry(w - SCROLL_BUTTON, 0, SCROLL_BUTTON, h);
      e.scroller->setGeometry(SCROLL_BUTTON, 0, std::max(0, w - 2 * SCROLL_BUTTON), h);
    } else {
      e.scroller->setGeometry(0, 0, w, h);
    }
  } else {
    if (scrolled) {
      e.back->setGeometry(0, 0, w, SCROLL_BUTTON);
      e.forward->setGeometry(0, h - SCROLL_BUTTON, w, SCROLL_BUTTON);
      e.scroller->setGeometry(0, SCROLL_BUTTON, w, std::max(0, h - 2 * SCROLL_BUTTON));
    } else {
      e.scroller->setGeometry(0, 0, w, h);
    }
  }
}

// Each bar takes its strip off the space that remains, so the order settles the corners: status
// bar, top and bottom span the full width, while left and right fit between them. In an 800 by 600
// client area with a 20 high status bar below, a 30 high top site and a 40 wide left site, the
// central panel gets 760 by 550 at (40, 30).
void TCommand_Frame::Realign() {
  const QRect client = window_->contentsRect();
  int32_t top = client.top();
  // QRect::bottom() and right() name the last pixel inside; adding 1 makes both limits exclusive,
  // so plain differences give sizes.
  int32_t bottom = client.bottom() + 1;
  int32_t left = client.left();
  int32_t right = client.right() + 1;
  if (!status_bar_->isHidden()) {
    const int32_t h = status_bar_->height();
    if (status_bar_edge_ == 1) {
      status_bar_->setGeometry(left, top, right - left, h);
      top += h;
    } else {
      status_bar_->setGeometry(left, bottom - h, right - left, h);
      bottom -= h;
    }
  }
  // A hidden site takes no room but keeps its length along its edge, ready for its next layout.
  QWidget* site = edges_[0].site;
  site->setGeometry(left, top, right - left, site->height());
  if (!site->isHidden()) top += site->height();
  site = edges_[1].site;
  // Only the length along the edge is set here. The site keeps its own height, which is measured
  // back from the lower limit.
  site->setGeometry(left, bottom - site->height(), right - left, site->height());
  if (!site->isHidden()) bottom -= site->height();
  site = edges_[2].site;
  site->setGeometry(left, top, site->width(), bottom - top);
  if (!site->isHidden()) left += site->width();
  site = edges_[3].site;
  site->setGeometry(right - site->width(), top, site->width(), bottom - top);
  if (!site->isHidden()) right -= site->width();
  // Bars larger than the window would make these differences negative, so the central panel
  // shrinks to 0 instead.
  central_->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
  // Must follow the placing of the sites, since realign_site reads their new widths and heights.
  for (int32_t edge = 1; edge <= 4; ++edge) realign_site(edge);
}

}  // namespace app_shell
