/*
 * Arranges the host's area into a navigation panel, a tab row above the window area, and a
 * right-hand panel that shows the current window's companion or an information panel. A new window
 * enters through Window_Opened and becomes a tab or a companion; TTab_Row then calls back through
 * Trow_host, and tab_window_shown restores that window's right-hand state. Positions come from
 * lay_out and lay_out_main_panel, which read left_width_ and right_width_, so code that changes a
 * width has to lay out again. Set_MDI_Mode moves the windows into a QMdiArea and back, with a
 * fresh tab row each time it leaves the tabs.
 */
#include "app_shell/tabbed_arrangement.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app_core/focus.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "app_shell/left_panel.h"
#include "app_shell/tab_caption.h"
#include "app_shell/window_frame.h"
#include "app_shell/window_history.h"
#include "foundation/message_log.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// The arrangement that the pane framework asks for the current tab.
TTabbed_Arrangement* live_arrangement = nullptr;

constexpr int32_t kSplitter_Width = 5;
// The right-hand panel's caption: a caption's height less one.
constexpr int32_t kRight_Caption_Height = 17;
// The glyphs of the strip's buttons are 16 pixels square; each button is 4 larger.
constexpr int32_t kGlyph = 16;

std::string hint(const std::string& name, const std::string& text) {
  try {
    return app_core::Load_Hint(name, text, std::nullopt, true);
  } catch (const std::exception&) {
    // Without preferences the hint is its own text.
    return text;
  }
}

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

QToolButton* flat_button(QWidget* parent, const QString& name, Qt::ArrowType arrow, int32_t width, int32_t height) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setArrowType(arrow);
  button->setFixedSize(width, height);
  return button;
}

}  // namespace

// ---- TPanel_Splitter ----

TPanel_Splitter::TPanel_Splitter(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::SplitHCursor);
  setAutoFillBackground(true);
  setFixedWidth(kSplitter_Width);
}

void TPanel_Splitter::mousePressEvent(QMouseEvent* event) {
  // grab_ is the distance from the splitter's left edge to the press, so the splitter does not
  // jump under the mouse. A negative value means that no drag is running.
  if (event->button() == Qt::LeftButton) grab_ = int32_t(event->position().x());
}

void TPanel_Splitter::mouseMoveEvent(QMouseEvent* event) {
  if (grab_ < 0 || !parentWidget()) return;
  // Keeps the whole splitter inside its parent: with a parent 800 wide, a splitter 5 wide and a
  // grab of 2, a mouse at 803 gives 801, which is cut to 795.
  const int32_t left = std::clamp(int32_t(mapToParent(event->position().toPoint()).x()) - grab_, 0,
                                  std::max(0, parentWidget()->width() - width()));
  move(left, y());
}

void TPanel_Splitter::mouseReleaseEvent(QMouseEvent* event) {
  if (grab_ < 0 || event->button() != Qt::LeftButton) return;
  grab_ = -1;
  // The owner hears of the new place once, on release; during the drag the splitter moves alone
  // and the panels beside it keep their sizes.
  if (Moved) Moved(x());
}

// ---- TLeft_Panel_Controls ----

TLeft_Panel_Controls::TLeft_Panel_Controls(QWidget* parent) : QWidget(parent) {
  setObjectName("Left_Controls");
  const int32_t side = kGlyph + 5;
  auto* grow = flat_button(this, "Grow_Button", Qt::RightArrow, side, side);
  grow->setToolTip(platform::ui::toolkit_text(hint("Expand_Left_Button", "Restore the left panel size")));
  grow->hide();
  auto* shrink = flat_button(this, "Shrink_Button", Qt::LeftArrow, side, side);
  shrink->setToolTip(platform::ui::toolkit_text(hint("Shrink_Left_Button", "Minimize the left panel")));
  auto* anchor = flat_button(this, "Anchor_Button", Qt::NoArrow, side, side);
  anchor->setCheckable(true);
  anchor->setToolTip(platform::ui::toolkit_text(
      hint("Anchor_Left_Button\\Up", "Click to have the NavPanel remain \"anchored\" on the selected category")));
  // The tool tip describes what the next click does, so it has to change with the checked state.
  QObject::connect(anchor, &QToolButton::toggled, anchor, [anchor](bool down) {
    anchor->setToolTip(platform::ui::toolkit_text(
        down ? hint("Anchor_Left_Button\\Down", "Click to have the NavPanel return to its normal behavior")
             : hint("Anchor_Left_Button\\Up",
                    "Click to have the NavPanel remain \"anchored\" on the selected category")));
  });
  grow_ = grow;
  shrink_ = shrink;
  anchor_ = anchor;
  // Two pixels more than the buttons need, which leaves room for the line that paintEvent draws
  // along the bottom.
  setFixedHeight(side + 2);
  Place_Buttons();
}

// The buttons are 21 wide and the grow button counts even while hidden, so 63 is the turning
// point. At a width of 200 shrink goes to 179 and anchor to 158; at 40 they line up from the left
// at 0, 21 and 42, and the last is cut off.
void TLeft_Panel_Controls::Place_Buttons() {
  const int32_t total = grow_->width() + shrink_->width() + anchor_->width();
  grow_->move(0, 0);
  if (width() < total) {
    anchor_->move(grow_->width(), 0);
    shrink_->move(anchor_->x() + anchor_->width(), 0);
  } else {
    shrink_->move(width() - shrink_->width(), 0);
    anchor_->move(shrink_->x() - anchor_->width(), 0);
  }
}

void TLeft_Panel_Controls::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place_Buttons();
}

void TLeft_Panel_Controls::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // A 2-pixel black line along the bottom.
  QPainter painter(this);
  painter.fillRect(0, height() - 2, width(), 2, Qt::black);
}

// ---- TRight_Panel_Caption ----

TRight_Panel_Caption::TRight_Panel_Caption(QWidget* parent) : QWidget(parent) {
  setObjectName("Right_Caption");
  setFixedHeight(kRight_Caption_Height);
  auto* toggle = flat_button(this, "Right_Caption_Toggle", Qt::LeftArrow, kRight_Caption_Height - 2, kRight_Caption_Height - 2);
  auto* new_window = flat_button(this, "New_Window_Button", Qt::UpArrow, kRight_Caption_Height - 2, kRight_Caption_Height - 2);
  new_window->setToolTip(
      platform::ui::toolkit_text(hint("New_Window_Button", "Open this reference in a new tabbed window")));
  // Both members have to be set before the two calls below, which already use them.
  toggle_ = toggle;
  new_window_ = new_window;
  Show_Expanded(false);
  Place_Buttons();
}

void TRight_Panel_Caption::Set_Text(const std::string& text) {
  // The text is kept with its font tags; paintEvent leaves them out when it draws.
  text_ = text;
  setToolTip(platform::ui::toolkit_text(text));
  update();
}

void TRight_Panel_Caption::Set_Active(bool active) {
  if (active_ == active) return;
  active_ = active;
  update();
}

void TRight_Panel_Caption::Show_Expanded(bool expanded) {
  static_cast<QToolButton*>(toggle_)->setArrowType(expanded ? Qt::RightArrow : Qt::LeftArrow);
  toggle_->setToolTip(platform::ui::toolkit_text(expanded
                                                     ? hint("Right_Toggle_Button\\Shrink", "Minimize the right panel")
                                                     : hint("Right_Toggle_Button\\Expand", "Expand right panel")));
}

void TRight_Panel_Caption::Place_Buttons() {
  toggle_->move(0, (height() - toggle_->height()) / 2);
  const int32_t top = toggle_->y();
  // Repeats the toggle's top gap at the right edge: buttons of 15 in a caption of 17 leave 1
  // pixel, so at a width of 200 the button goes to 184. In a narrow caption it stops beside the
  // toggle instead of covering it.
  new_window_->move(std::max(toggle_->x() + toggle_->width(), width() - new_window_->width() - top), top);
}

void TRight_Panel_Caption::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place_Buttons();
}

void TRight_Panel_Caption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), active_ ? colours.color(QPalette::Highlight) : colours.color(QPalette::Mid));
  painter.setPen(active_ ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Window));
  // The text without its font tags.
  std::string plain;
  bool in_tag = false;
  // "<b>Gen</b> 1" becomes "Gen 1". A '<' that is not closed drops the rest of the text, while a
  // '>' outside a tag is kept.
  for (const char c : text_) {
    if (c == '<') in_tag = true;
    if (!in_tag) plain += c;
    if (c == '>') in_tag = false;
  }
  const int32_t left = toggle_->x() + toggle_->width() + 2;
  painter.drawText(QRect(left, 0, std::max(0, new_window_->x() - left), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   platform::ui::toolkit_text(plain));
}

// ---- The information panel of the tabbed interface ----

// Shown or hidden for the current tab, expanding the right-hand panel to show it.
class TRight_Info_Face final : public app_script::TInfo_Panel_Face {
 public:
  explicit TRight_Info_Face(TTabbed_Arrangement& arrangement) : arrangement_(arrangement) {}
  // Both conditions are needed: the wish for the panel outlasts a collapse, during which nothing
  // of it can be seen.
  bool Info_Panel_Shown() const override { return arrangement_.Expanded() && arrangement_.Right_Info_Wanted(); }
  void Show_Info_Panel(bool shown) override {
    TTab* tab = arrangement_.Current_Tab();
    if (!tab || tab->Is_Unbound()) return;
    // The wish is stored in the tab first, so it returns with the tab. Expanding comes before
    // Show_Right_Info, which makes the holder visible only in an expanded panel.
    tab->Info_Panel_Shown = shown;
    if (shown && !arrangement_.Expanded()) arrangement_.Toggle_Right_Panel();
    arrangement_.Show_Right_Info(shown);
    Log(std::string("Right-hand information panel ") + (shown ? "shown" : "hidden"));
  }
  QWidget* Info_Panel_Pane() const override { return nullptr; }
  void Show_Info_Panel_For(app_script::TVLDR_Control*) override { Show_Info_Panel(true); }
  void Scroll_Info_Panel(bool) override {}
  QWidget* Panel_Widget() const override { return arrangement_.Right_Info_Holder; }

 private:
  TTabbed_Arrangement& arrangement_;
};

// ---- TTabbed_Arrangement ----

TTabbed_Arrangement::TTabbed_Arrangement(QWidget* host, TWindow_Frame& windows)
    : QWidget(host), windows_(windows), host_(host) {
  setObjectName("Tabbed_Arrangement");
  Left_Host = new QWidget(this);
  Left_Host->setObjectName("Left_Host");
  Left_Controls = new TLeft_Panel_Controls(Left_Host);
  Left_Panel = new TLeft_Panel(Left_Host);
  Left_Panel->Host = Left_Host;
  // The panel's own size buttons are turned off because Left_Controls offers the same functions
  // above it.
  Left_Panel->Show_Size_Buttons(false);
  left_width_ = Left_Panel->Menu->width();
  Left_Host->resize(left_width_, 0);
  Left_Host->setAutoFillBackground(true);
  Left_Host->setPalette(Left_Panel->palette());
  Left_Controls->setAutoFillBackground(true);
  Left_Controls->setPalette(Left_Panel->palette());
  // Called when the navigation panel wants to stand beside the main panel or float over it. The
  // host's width is taken over first, otherwise lay_out would set it back to the old left_width_.
  Left_Panel->On_Main_Client_Align = [this](bool beside) {
    left_floating_ = !beside;
    left_width_ = Left_Host->width();
    lay_out();
    if (left_floating_) Left_Host->raise();
  };
  QObject::connect(static_cast<QAbstractButton*>(Left_Controls->Grow_Button()), &QAbstractButton::clicked, this,
                   [this] { Toggle_Navigation_Panel(); });
  QObject::connect(static_cast<QAbstractButton*>(Left_Controls->Shrink_Button()), &QAbstractButton::clicked, this,
                   [this] { Toggle_Navigation_Panel(); });
  Left_Splitter = new TPanel_Splitter(this);
  Left_Splitter->setObjectName("Left_Splitter");
  Left_Splitter->Moved = [this](int32_t left) {
    // The splitter's left edge is where the navigation panel ends, so its position serves directly
    // as the new width.
    left_width_ = std::max(0, left);
    Left_Host->resize(left_width_, Left_Host->height());
    lay_out();
  };
  Main_Panel = new QWidget(this);
  Main_Panel->setObjectName("Main_Panel");
  Main_Panel->setAutoFillBackground(true);
  Main_Panel->setPalette(QPalette(Qt::white));
  Main_Panel->installEventFilter(this);
  Left_Panel->Main_Client = Main_Panel;
  Left_Panel->On_Show_List = [this](QWidget* list) { Place_Fly_Out(list); };
  Tab_Holder = new QWidget(Main_Panel);
  Tab_Holder->setObjectName("Tab_Holder");
  Window_Area = new QWidget(Main_Panel);
  Window_Area->setObjectName("Window_Area");
  Simplified_Splitter = new TPanel_Splitter(Main_Panel);
  Simplified_Splitter->setObjectName("Simplified_Splitter");
  Simplified_Splitter->setPalette(QPalette(Qt::white));
  Simplified_Splitter->hide();
  Simplified_Splitter->Moved = [this](int32_t left) { Simplified_Splitter_Moved(left); };
  Right_Side_Panel = new QWidget(Main_Panel);
  Right_Side_Panel->setObjectName("Right_Side_Panel");
  Right_Panel = new QWidget(Right_Side_Panel);
  Right_Panel->setObjectName("Right_Panel");
  Right_Panel->installEventFilter(this);
  Right_Caption = new TRight_Panel_Caption(Right_Panel);
  QObject::connect(Right_Caption->Toggle_Button(), &QAbstractButton::clicked, this, [this] {
    Toggle_Right_Panel();
    // Shows the current tab again so that its window and companion fit the new state. The check
    // for a current window matters, because On_Tab_Changed throws on an empty strip.
    if (row_ && Current_Window()) row_->On_Tab_Changed();
  });
  QObject::connect(Right_Caption->New_Window_Button(), &QAbstractButton::clicked, this, [this] {
    TVLDR_Window* window = Current_Window();
    TVLDR_Window* companion = window ? window->Right_Window.data() : nullptr;
    if (auto* pane = companion ? dynamic_cast<app_script::TVLDR_Control*>(companion->Main_Pane.data()) : nullptr)
      pane->Open_To_Full_Window();
  });
  Right_Info_Holder = new QWidget(Right_Side_Panel);
  Right_Info_Holder->setObjectName("Right_Info_Holder");
  Right_Info_Holder->setAutoFillBackground(true);
  Right_Info_Holder->setPalette(QPalette(Qt::white));
  Right_Info_Holder->hide();
  // The strip: the right-side toggle with the information toggle 4 pixels up over its bottom.
  Button_Strip = new QWidget(Main_Panel);
  Button_Strip->setObjectName("Button_Strip");
  Button_Strip->hide();
  Right_Side_Toggle = flat_button(Button_Strip, "Right_Side_Toggle", Qt::LeftArrow, kGlyph + 4, kGlyph + 4);
  Info_Toggle = flat_button(Button_Strip, "Right_Toggle", Qt::NoArrow, kGlyph + 4, kGlyph + 4);
  Info_Toggle->setText("i");
  Info_Toggle->setEnabled(false);
  Info_Toggle->setToolTip(platform::ui::toolkit_text(hint("Toggle Info Panel", "No information panel available")));
  Info_Toggle->move(0, Right_Side_Toggle->height() - 4);
  // With buttons of 20 and an overlap of 4 the strip is 20 wide and 36 high. Collapsed_Width reads
  // this width, so the size has to be set before right_width_ is.
  Button_Strip->resize(std::max(Info_Toggle->width(), Right_Side_Toggle->width()),
                       Right_Side_Toggle->height() + Info_Toggle->height() - 4);
  QObject::connect(Right_Side_Toggle, &QAbstractButton::clicked, this, [this] { Toggle_Right_Panel(); });
  QObject::connect(Info_Toggle, &QAbstractButton::clicked, this, [this] { Info_Toggle_Click(); });
  try {
    // Right_Split is the left part's share of the main panel in ten-thousandths. A preference of
    // 40 gives 10000 - 4000 = 6000, which leaves about 40 percent for the right-hand panel.
    Right_Split = 10000 - app_core::Preferences().Combination_Pane_Width * 100;
  } catch (const app_core::EPreferences&) {
    // Without preferences the split keeps its start.
  }
  right_width_ = Collapsed_Width();
  // The close-tab button at the tab row's right end, shown while tabs exist.
  Close_Tab_Button = flat_button(Tab_Holder, "Close_Tab_Button", Qt::NoArrow, kGlyph + 4, kGlyph + 4);
  Close_Tab_Button->setIcon(Close_Tab_Button->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  Close_Tab_Button->setToolTip(platform::ui::toolkit_text(hint("UI\\New\\Close_Tab_Button", "Close current tab")));
  Close_Tab_Button->setEnabled(false);
  Close_Tab_Button->hide();
  QObject::connect(Close_Tab_Button, &QAbstractButton::clicked, this, [this] {
    if (Close_Tab_Clicked) Close_Tab_Clicked();
  });
  // The row keeps a reference to this host object, so the host has to exist first. make_row also
  // needs Close_Tab_Button, which is created just above.
  row_host_ = std::make_unique<Trow_host>(*this);
  make_row();
  info_face_ = std::make_unique<TRight_Info_Face>(*this);
  app_script::Register_Info_Panel(nullptr, info_face_.get());
  host_->installEventFilter(this);
  setGeometry(host_->rect());
  lay_out();
  Refresh_Right_Toggle();
  show();
  // The first arrangement stays the live one; another created meanwhile does not take its place.
  if (!live_arrangement) live_arrangement = this;
}

TTabbed_Arrangement* TTabbed_Arrangement::Live() { return live_arrangement; }

void TTabbed_Arrangement::Place_Fly_Out(QWidget* control) {
  if (!control) return;
  // Read before setParent, because Qt hides a widget when its parent changes; a list that was open
  // is shown again afterwards.
  const bool shown = control->isVisible();
  if (control->parentWidget() != Main_Panel) control->setParent(Main_Panel);
  // QRect::right() is the last pixel inside the rectangle, hence the 1 added. The point is mapped
  // because the list lies in Main_Panel, while Left_Host lies in the arrangement.
  const int32_t left = Main_Panel->mapFrom(this, QPoint(Left_Host->geometry().right() + 1, 0)).x();
  control->setGeometry(left, 0, control->width(), Main_Panel->contentsRect().height());
  if (shown) control->show();
  control->raise();
}

TTabbed_Arrangement::~TTabbed_Arrangement() {
  if (live_arrangement == this) live_arrangement = nullptr;
  if (host_) host_->removeEventFilter(this);
  // The row goes while the child widgets still exist, since it touches the strip and the chooser.
  // The information panel is unregistered before info_face_ is destroyed, so that no pointer to it
  // stays behind.
  drop_row();
  app_script::Register_Info_Panel(nullptr, nullptr);
}

void TTabbed_Arrangement::Mount_Tab_Row(QWidget* row) {
  // The filter is taken from the former row, whose resizes would otherwise still be watched. A
  // null row unmounts: the layout then gives the tab holder a height of 0.
  if (tab_row_) tab_row_->removeEventFilter(this);
  tab_row_ = row;
  if (row) {
    row->setParent(Tab_Holder);
    row->show();
    // The row sets its own height as its rows change; the holder and the window area follow.
    row->installEventFilter(this);
  }
  lay_out_main_panel();
}

void TTabbed_Arrangement::Mount_Welcome_Page(QWidget* page) {
  welcome_ = page;
  if (page) page->setParent(Window_Area);
  lay_out_main_panel();
}

bool TTabbed_Arrangement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) {
    setGeometry(host_->rect());
    lay_out();
  } else if (watched == Main_Panel && event->type() == QEvent::Resize) {
    Main_Panel_Resize();
  } else if (watched == tab_row_ && event->type() == QEvent::Resize && tab_row_->height() != Tab_Holder->height()) {
    // The height test in the condition ends the cycle: laying out gives row and holder the same
    // height, so the resize that follows from it is not acted on.
    lay_out_main_panel();
  } else if (event->type() == QEvent::WindowTitleChange) {
    // A tab window's new title goes to its tab, a companion's to the right-hand caption, the
    // latter only if it belongs to the current window. Title changes of other tabs' companions
    // have no effect here.
    if (auto* window = dynamic_cast<TVLDR_Window*>(watched); window && window->parentWidget() == Window_Area) retitle(*window);
    else if (window && Current_Window() && Current_Window()->Right_Window == window) Update_Right_Caption(window);
  } else if (watched == Right_Panel && event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
             !Right_Panel->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    // A click on the right-hand panel itself toggles it. A release that a control of the window
    // shown there left unhandled comes up to the panel too: a click in that window's text must
    // not fold the panel away.
    Toggle_Right_Panel();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TTabbed_Arrangement::lay_out() {
  const int32_t h = height();
  const bool left_shown = !Left_Host->isHidden();
  // Leaves room for the splitter, so it can still be reached: a wanted width of 700 in an
  // arrangement 600 wide gives 595. left_width_ keeps the 700, and the panel grows back when there
  // is space.
  const int32_t left = left_shown ? std::min(left_width_, std::max(0, width() - kSplitter_Width)) : 0;
  Left_Host->setGeometry(0, 0, left, h);
  Left_Controls->setGeometry(0, 0, left, Left_Controls->height());
  Left_Panel->setGeometry(0, Left_Controls->height(), left, std::max(0, h - Left_Controls->height()));
  // Floating, the panel lies over the main panel, which stays beside the glyph column.
  const int32_t beside = left_floating_ ? std::min(left, Left_Panel->Glyph_Width) : left;
  Left_Splitter->setGeometry(beside, 0, kSplitter_Width, h);
  Left_Splitter->setVisible(left_shown);
  const int32_t main_left = left_shown ? beside + kSplitter_Width : 0;
  Main_Panel->setGeometry(main_left, 0, std::max(0, width() - main_left), h);
  lay_out_main_panel();
}

int32_t TTabbed_Arrangement::client_width() const { return Main_Panel->contentsRect().width(); }

// Places everything inside the main panel from right_width_, the tab row's height and the
// splitter's visibility. It changes none of these, so it can be called after any of them has
// changed.
void TTabbed_Arrangement::lay_out_main_panel() {
  const QRect client = Main_Panel->contentsRect();
  const int32_t row_height = tab_row_ ? tab_row_->height() : 0;
  Tab_Holder->setGeometry(client.left(), client.top(), client.width(), row_height);
  if (tab_row_) tab_row_->setGeometry(0, 0, client.width(), row_height);
  // The tab row spans the whole width; the right-hand panel starts below it, so that no tab and
  // not the close-tab button lie under the panel's caption.
  const int32_t right = std::clamp(right_width_, 0, client.width());
  const int32_t below_row = std::max(0, client.height() - row_height);
  // For a client area 1000 wide and a right width of 402 the panel starts at 598, the visible
  // splitter at 593, and the window area gets the 593 pixels before it.
  Right_Side_Panel->setGeometry(client.right() + 1 - right, client.top() + row_height, right, below_row);
  const bool splitter = !Simplified_Splitter->isHidden();
  const int32_t area_right = Right_Side_Panel->x() - (splitter ? kSplitter_Width : 0);
  if (splitter) Simplified_Splitter->setGeometry(area_right, client.top() + row_height, kSplitter_Width, below_row);
  Window_Area->setGeometry(client.left(), client.top() + row_height, std::max(0, area_right - client.left()), below_row);
  Right_Caption->setGeometry(0, 0, Right_Panel->width(), kRight_Caption_Height);
  Right_Panel->setGeometry(0, 0, right, below_row);
  Right_Info_Holder->setGeometry(0, 0, right, below_row);
  for (QObject* child : Right_Panel->children())
    if (auto* window = dynamic_cast<TVLDR_Window*>(child))
      window->setGeometry(0, kRight_Caption_Height, right, std::max(0, below_row - kRight_Caption_Height));
  // Hidden tab windows and the welcome page are sized too, so each has the right size when it
  // comes up. Children that are windows of their own are left alone.
  for (QObject* child : Window_Area->children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) widget->setGeometry(Window_Area->rect());
  // The strip sits on the right-hand panel's left edge, centred on the main panel's height less
  // the toggle's and the tab row's height.
  Button_Strip->move(Right_Side_Panel->x() - Button_Strip->width() / 2,
                     client.top() + (client.height() - Right_Side_Toggle->height() - row_height) / 2);
  // The strip overlaps both the window area and the right-hand panel, so it has to be on top of
  // them to be seen and clicked.
  Button_Strip->raise();
}

// ---- Drop-down lists ----

void TTabbed_Arrangement::Dismiss_Popups(QWidget* widget) {
  if (closing() || Is_MDI_Mode()) return;
  // widget tells where the action happened. The tab chooser stays open if that is the chooser or
  // something inside it; null or any other widget closes it.
  Left_Panel->Dismiss_Popups(widget);
  QFrame* chooser = row_ ? row_->Tab_Chooser_Panel() : nullptr;
  if (chooser && chooser->isVisible() && !(widget && (widget == chooser || chooser->isAncestorOf(widget))))
    row_->Hide_Tab_Chooser();
}

// The result tells whether there was a visible chooser to close, so a caller can pass the key on
// when there was none.
bool TTabbed_Arrangement::Escape_Tab_Chooser() {
  QFrame* chooser = row_ ? row_->Tab_Chooser_Panel() : nullptr;
  if (!chooser || !chooser->isVisible()) return false;
  row_->Hide_Tab_Chooser();
  return true;
}

// ---- The navigation panel ----

void TTabbed_Arrangement::Toggle_Navigation_Panel() {
  Left_Panel->Toggle_Shrink();
  // Read after the toggle: the grow button shows only while the panel is shrunk.
  Left_Controls->Grow_Button()->setVisible(Left_Panel->Shrunk);
  lay_out();
}

bool TTabbed_Arrangement::Left_Panel_Anchored() const { return Left_Controls->Anchor_Button()->isChecked(); }

// ---- The right-hand panel ----

int32_t TTabbed_Arrangement::Collapsed_Width() const { return Button_Strip->width() / 2 + 2; }

// There is no separate flag; the width alone decides. With a strip 20 wide the collapsed width is
// 20 / 2 + 2 = 12, so 13 and more count as expanded.
bool TTabbed_Arrangement::Expanded() const { return right_width_ > Collapsed_Width(); }

// Turns the split into pixels, with half a splitter's width added: a client width of 1000 and a
// split of 6000 give 1000 + 2 - 600 = 402.
int32_t TTabbed_Arrangement::Right_Panel_Width() const {
  const int32_t width = client_width();
  return width + kSplitter_Width / 2 - int32_t(std::lround(double(width) * Right_Split / 10000.0));
}

void TTabbed_Arrangement::apply_right_width(int32_t width) {
  right_width_ = width;
  lay_out_main_panel();
}

void TTabbed_Arrangement::Toggle_Right_Panel() {
  if (closing()) return;
  const bool expand = !Expanded();
  if (!expand) {
    // Companions are hidden, not closed, and their windows keep the link to them. The caption is a
    // child of this panel as well and is hidden along with them, which is why it is shown again
    // below.
    for (QObject* child : Right_Panel->children())
      if (auto* widget = qobject_cast<QWidget*>(child)) widget->hide();
    Right_Caption->show();
    Right_Info_Holder->hide();
    apply_right_width(Collapsed_Width());
  } else {
    Simplified_Splitter->show();
    // The width is set before the children are shown, so they appear at their new size.
    apply_right_width(Right_Panel_Width());
    for (QObject* child : Right_Side_Panel->children())
      if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != Right_Info_Holder) widget->show();
    // The current tab window's companion; those of the other tabs stay hidden.
    if (TVLDR_Window* window = Current_Window(); window && window->Right_Window) window->Right_Window->show();
    Right_Info_Holder->setVisible(right_info_wanted_);
    if (right_info_wanted_) Right_Info_Holder->raise();
    Right_Caption->show();
  }
  Simplified_Splitter->setVisible(Expanded());
  Right_Caption->Show_Expanded(Expanded());
  // Laid out a second time because the splitter's visibility has just been settled, and the window
  // area gives up 5 pixels when it shows.
  lay_out_main_panel();
  Refresh_Right_Toggle();
  // Stored in the window, so that tab_window_shown can bring the panel back to this state when the
  // user returns to the tab.
  if (TVLDR_Window* window = Current_Window()) window->Right_Expanded = Expanded();
}

void TTabbed_Arrangement::Show_Right_Info(bool show) {
  if (closing()) return;
  // The wish is noted even while the panel is collapsed; Toggle_Right_Panel reads it on expanding
  // and shows the holder then.
  right_info_wanted_ = show;
  if (Expanded()) Right_Info_Holder->setVisible(show);
  if (!show) Right_Info_Holder->hide();
  if (show && Expanded()) Right_Info_Holder->raise();
}

// Makes a window the companion of the current tab's window; null brings up the information panel
// instead. A window needs a current tab window to belong to, and the call throws without one.
void TTabbed_Arrangement::Set_Right_Panel_Window(TVLDR_Window* window) {
  if (closing()) return;
  Info_Toggle->setEnabled(window != nullptr);
  if (!window) {
    Show_Right_Info(true);
    Button_Strip->raise();
    Update_Right_Caption(nullptr);
    return;
  }
  TTab* tab = Current_Tab();
  TVLDR_Window* tab_window = Current_Window();
  if (!tab_window) throw std::logic_error("Assertion failure in VLDRMa");
  window->setParent(Right_Panel, Qt::Widget);
  TVLDR_Window* previous = tab_window->Right_Window.data();
  // The new link is set before the previous companion closes. Window_Closed then finds no tab
  // window that still names the old one, and does not bring up the information panel in its place.
  tab_window->Right_Window = window;
  if (!Expanded()) Toggle_Right_Panel();
  if (previous && previous != window) {
    previous->hide();
    previous->close();
  }
  lay_out_main_panel();
  window->show();
  window->raise();
  Show_Right_Info(false);
  // The companion takes the place of the information panel. With the flag left on, the next visit
  // to this tab would cover the companion again.
  tab->Info_Panel_Shown = false;
  tab_window->Right_Expanded = true;
  // A new title of the companion retitles the caption.
  window->installEventFilter(this);
  Update_Right_Caption(window);
  Log("Window " + std::to_string(window->Serial()) + " in the right-hand panel of window " +
      std::to_string(tab_window->Serial()));
}

void TTabbed_Arrangement::Update_Right_Caption(TVLDR_Window* window) {
  if (closing() || Is_MDI_Mode()) return;
  if (!window) {
    Right_Caption->Set_Text("");
    Right_Caption->Set_Active(false);
    return;
  }
  // Ignores a window that is not in the right-hand panel, so callers may pass one without testing.
  // If its caption cannot be made, the former text stays and the failure is logged.
  if (!In_Right_Panel(window)) return;
  try {
    Right_Caption->Set_Text(caption_of(*window));
  } catch (const std::exception& error) {
    Log(std::string("Right-hand caption not changed: ") + error.what());
  }
  Right_Caption->Set_Active(In_Right_Panel(QApplication::focusWidget()));
}

void TTabbed_Arrangement::Empty_Right_Panel() {
  if (closing() || Is_MDI_Mode()) return;
  // Hides the companions but leaves the Right_Window links alone, so they can be shown again with
  // their tabs.
  for (QObject* child : Right_Panel->children())
    if (auto* window = dynamic_cast<TVLDR_Window*>(child)) window->hide();
  Update_Right_Caption(nullptr);
}

void TTabbed_Arrangement::Refresh_Right_Toggle() {
  // Brings the toggle, the splitter and the caption in line with the number of tabs and the
  // panel's width. It does not notice changes by itself, so code that alters either has to call
  // it.
  const bool tabs = Tab_Count() > 0;
  if (!tabs)
    Right_Side_Toggle->setToolTip(platform::ui::toolkit_text(hint("UI\\New\\Toggle_Right_Side", "No windows open")));
  else if (Expanded())
    Right_Side_Toggle->setToolTip(
        platform::ui::toolkit_text(hint("UI\\New\\Shrink_Right_Side", "Minimize right pane")));
  else
    Right_Side_Toggle->setToolTip(platform::ui::toolkit_text(hint("UI\\New\\Expand_Right_Side", "Expand right pane")));
  static_cast<QToolButton*>(Right_Side_Toggle)->setArrowType(Expanded() ? Qt::RightArrow : Qt::LeftArrow);
  Right_Side_Toggle->setEnabled(tabs);
  Simplified_Splitter->setEnabled(tabs);
  Right_Caption->setVisible(tabs);
}

void TTabbed_Arrangement::Info_Toggle_Click() {
  if (closing()) return;
  // From a collapsed panel a click opens it with the information shown. In an expanded one it
  // turns the information on; if it is on already, a click uncovers the companion, or collapses
  // the panel when there is none.
  const bool was_expanded = Expanded();
  if (!was_expanded) Toggle_Right_Panel();
  TTab* tab = Current_Tab();
  TVLDR_Window* window = Current_Window();
  if (!window) return;
  if (!tab->Info_Panel_Shown) {
    tab->Info_Panel_Shown = true;
  } else if (was_expanded) {
    if (window->Right_Window)
      tab->Info_Panel_Shown = false;
    else
      Toggle_Right_Panel();
  }
  Show_Right_Info(tab->Info_Panel_Shown);
}

void TTabbed_Arrangement::Simplified_Splitter_Moved(int32_t left) {
  if (closing()) return;
  if (Expanded() && client_width() > 0) {
    // Stored as a share and not in pixels, so that Main_Panel_Resize can work out a fitting width
    // for any later size. A client width of 0 is kept out because it is the divisor.
    Right_Split = int32_t(std::lround(double(left + kSplitter_Width / 2) / client_width() * 10000.0));
    apply_right_width(Right_Panel_Width());
  }
  Refresh_Right_Toggle();
}

void TTabbed_Arrangement::Main_Panel_Resize() {
  if (closing()) return;
  // A collapsed panel keeps its fixed width; an expanded one follows the split.
  if (Expanded()) right_width_ = Right_Panel_Width();
  lay_out_main_panel();
  Refresh_Right_Toggle();
}

// ---- Tabs ----

// The arrangement's side of the tab row.
class TTabbed_Arrangement::Trow_host final : public TTab_Row_Host {
 public:
  explicit Trow_host(TTabbed_Arrangement& arrangement) : arrangement_(arrangement) {}
  bool Closing() const override { return arrangement_.closing(); }
  std::string Tab_Caption(QWidget* main_pane) override { return Tab_Caption_Text(main_pane, -1); }
  QWidget* Companion_Of(QWidget* window) override {
    auto* document = dynamic_cast<TVLDR_Window*>(window);
    return document ? document->Right_Window.data() : nullptr;
  }
  void Tab_Window_Shown(TTab& tab) override { arrangement_.tab_window_shown(tab); }
  void Tab_State_Synced(TTab* tab) override { arrangement_.tab_state_synced(tab); }
  bool Close_Tab_Window(TTab& tab) override { return arrangement_.close_tab_window(tab); }
  void Window_Count_Changed(bool tabs_exist) override {
    if (tabs_exist) arrangement_.Refresh_Right_Toggle();
    else arrangement_.after_last_tab();
  }

 private:
  TTabbed_Arrangement& arrangement_;
};

namespace {

TVLDR_Window* window_of(const TTab* tab) { return tab ? dynamic_cast<TVLDR_Window*>(tab->Get_Form()) : nullptr; }

}  // namespace

void TTabbed_Arrangement::make_row() {
  // Each row gets a new strip, so the margin added below is not piled up from one row to the next.
  row_ = std::make_unique<TTab_Row>(host_->window(), *row_host_);
  row_->On_Current_Changed = [this](TTab* tab) {
    if (!tab) after_last_tab();
  };
  // The tabs wrap before the close-tab button, which never covers one.
  row_->Close_Tab_Button = Close_Tab_Button;
  row_->Tab_Row().Outer_Margins.right += Close_Tab_Button->width();
  Mount_Tab_Row(&row_->Tab_Row());
  // Run on the empty strip this sets its height and hides the close button, since no tabs exist
  // yet.
  row_->Enforce_Tab_Limit();
}

void TTabbed_Arrangement::drop_row() {
  if (!row_) return;
  // Guarded pointers, because the row's destructor deletes a strip that has no parent. The pointer
  // is null by then, and the delete below does nothing.
  QPointer<TVLDR_Tab_Control> strip = &row_->Tab_Row();
  QPointer<QFrame> chooser = row_->Tab_Chooser_Panel();
  if (tab_row_ == strip) {
    tab_row_->removeEventFilter(this);
    tab_row_ = nullptr;
  }
  // The row frees its tabs (the windows stay); the strip and the chooser are the arrangement's.
  row_.reset();
  delete strip.data();
  delete chooser.data();
}

TTab* TTabbed_Arrangement::Current_Tab() const { return row_ ? row_->Current_Tab() : nullptr; }

// A result other than null implies a current, bound tab, so callers that have checked the window
// use Current_Tab() without testing it again.
TVLDR_Window* TTabbed_Arrangement::Current_Window() const {
  TTab* tab = Current_Tab();
  return tab && !tab->Is_Unbound() ? window_of(tab) : nullptr;
}

TVLDR_Window* TTabbed_Arrangement::Live_Current_Window() const {
  if (Is_MDI_Mode()) return nullptr;
  TVLDR_Window* window = Current_Window();
  // Only a window that still exists: a tab may outlive a window that a replacement freed.
  const std::vector<TVLDR_Window*>& live = All_Document_Windows();
  // The order matters: the pointer is first looked up among the existing windows, and Destroying()
  // is called only on one that was found there.
  if (!window || std::find(live.begin(), live.end(), window) == live.end() || window->Destroying()) return nullptr;
  return window;
}

QWidget* TTabbed_Arrangement::Current_Tab_Pane() const {
  TVLDR_Window* window = Live_Current_Window();
  if (!window) return nullptr;
  const auto inside = [window](const QWidget* pane) {
    if (!pane) return false;
    if (window->isAncestorOf(pane)) return true;
    TVLDR_Window* companion = window->Right_Window.data();
    return companion && companion->isAncestorOf(pane);
  };
  // Tries the last active pane, then the pane the window remembers, its history pane, and finally
  // its content pane. The first two count only if they lie in this window or its companion, as
  // they may point into another tab.
  if (app_script::TVLDR_Control* last = app_script::Last_Active_Pane(); inside(last)) return last;
  if (QWidget* remembered = window->Remembered_Pane(); inside(remembered)) return remembered;
  if (QWidget* main = History_Pane(*window)) return main;
  return window->Content_Pane();
}

// Searches the strip and then the hidden tabs, so a window whose tab the row limit has hidden is
// still found.
TTab* TTabbed_Arrangement::Tab_Of(const TVLDR_Window* window) const {
  if (!row_ || !window) return nullptr;
  TVLDR_Tab_Control& strip = row_->Tab_Row();
  for (int32_t i = 0; i < strip.Tab_Count(); ++i)
    if (strip.Get_Tab(i)->Get_Form() == window) return strip.Get_Tab(i);
  for (int32_t i = 0; i < row_->Hidden_Tabs().Count(); ++i)
    if (row_->Hidden_Tabs().Items(i)->Get_Form() == window) return row_->Hidden_Tabs().Items(i);
  return nullptr;
}

std::vector<TVLDR_Window*> TTabbed_Arrangement::Tab_Windows() const {
  // Returns a list of its own, so callers can close windows or remove tabs while they walk it.
  std::vector<TVLDR_Window*> windows;
  if (!row_) return windows;
  TVLDR_Tab_Control& strip = row_->Tab_Row();
  for (int32_t i = 0; i < strip.Tab_Count(); ++i)
    if (TVLDR_Window* window = window_of(strip.Get_Tab(i))) windows.push_back(window);
  for (int32_t i = 0; i < row_->Hidden_Tabs().Count(); ++i)
    if (TVLDR_Window* window = window_of(row_->Hidden_Tabs().Items(i))) windows.push_back(window);
  return windows;
}

void TTabbed_Arrangement::Window_Opened(TVLDR_Window& window) {
  // The mark holds for one window.
  const bool into_right_panel = Open_Into_Right_Panel;
  // Cleared before anything else, even if no current window exists and the window becomes a tab
  // after all; otherwise the mark would catch the next window opened.
  Open_Into_Right_Panel = false;
  if (into_right_panel && Current_Window()) {
    Set_Right_Panel_Window(&window);
    return;
  }
  Add_Tab(window);
}

std::string TTabbed_Arrangement::caption_of(TVLDR_Window& window) {
  if (window.Main_Pane) return Tab_Caption_Text(window.Main_Pane, -1);
  // Until a pane of the window has had the focus: the window's title, or without one (a window
  // whose panes give it no title) the caption of its content.
  if (!window.windowTitle().isEmpty()) return platform::ui::stored_text(window.windowTitle());
  return Tab_Caption_Text(window.Content_Pane(), -1);
}

std::string TTabbed_Arrangement::first_caption_of(TVLDR_Window& window) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  const int32_t work = window.Work();
  // A work index outside the list falls back to the window's title. Inside it, a short name such
  // as ABC gives the caption (ABC).
  if (work < 0 || work >= works.Count()) return platform::ui::stored_text(window.windowTitle());
  return "(" + works.Get_Item(work)->Short_Name() + ")";
}

void TTabbed_Arrangement::retitle(TVLDR_Window& window) {
  if (closing() || !row_) return;
  // Runs from the window's title event: a caption that cannot be made keeps the one the tab has.
  try {
    if (window.Main_Pane) {
      row_->Retitle_Tab(window.Main_Pane);
      if (&window == Current_Window() && Current_Tab_Retitled) Current_Tab_Retitled();
      return;
    }
    if (TTab* tab = Tab_Of(&window)) {
      // Without a main pane the row cannot look up the tab by pane, so the caption is set
      // directly. The limit is then enforced by hand, because a longer caption may need another
      // row.
      tab->Set_Caption(caption_of(window));
      row_->Enforce_Tab_Limit();
    }
  } catch (const std::exception& error) {
    Log(std::string("Tab caption not changed: ") + error.what());
  }
}

void TTabbed_Arrangement::Retitle_Tab(QWidget* pane) {
  if (closing() || !row_ || Is_MDI_Mode() || pane == nullptr) return;
  if (TVLDR_Window* window = Document_Window_Around(pane)) retitle(*window);
}

void TTabbed_Arrangement::Retitle_Current_Tab() {
  if (TVLDR_Window* window = Current_Window()) retitle(*window);
}

void TTabbed_Arrangement::Add_Tab(TVLDR_Window& window) {
  window.setParent(Window_Area, Qt::Widget);
  window.setGeometry(Window_Area->rect());
  // A changed title retitles the window's tab.
  window.installEventFilter(this);
  if (welcome_) welcome_->hide();
  Button_Strip->show();
  // Comes last because it shows the window at once and runs tab_window_shown before it returns,
  // which relies on the parent set above.
  row_->Add_Window_Tab(&window, first_caption_of(window));
}

void TTabbed_Arrangement::Select_Tab(TVLDR_Window* window) {
  // Windows whose tab is hidden qualify too; the row then moves their tab back into the strip.
  if (row_ && Tab_Of(window)) row_->Activate_Document_Window(window);
}

bool TTabbed_Arrangement::Close_Current_Tab() { return row_ && !closing() && row_->Close_Current_Tab(); }

void TTabbed_Arrangement::tab_window_shown(TTab& tab) {
  TVLDR_Window* window = window_of(&tab);
  if (!window) return;
  // Only the current tab window's companion shows in the right-hand panel.
  for (TVLDR_Window* other : Tab_Windows())
    if (other != window && other->Right_Window) other->Right_Window->hide();
  window->setGeometry(Window_Area->rect());
  if (window->Right_Window) {
    window->Right_Window->show();
    window->Right_Window->raise();
  }
  Info_Toggle->setEnabled(window->Right_Window != nullptr);
  // Each window remembers whether the panel was open, so switching tabs may fold or unfold it. The
  // companion is shown first, and a collapse here hides it again.
  if (window->Right_Expanded != Expanded()) Toggle_Right_Panel();
  // Without a companion the information panel fills the space, even if the tab did not ask for it.
  Show_Right_Info(tab.Info_Panel_Shown || !window->Right_Window);
  Update_Right_Caption(window->Right_Window);
  window->Note_Current_Window();
  // The keyboard goes back to the control that last had it in this window, else to its main or
  // its content pane: that pane becomes the active one, and the pane menu and the reference bar
  // follow it at once.
  for (QWidget* target : {static_cast<QWidget*>(window->Focus_Memory.data()), static_cast<QWidget*>(window->Main_Pane.data()),
                          window->Content_Pane()})
    if (target && window->isAncestorOf(target) && app_core::Can_Focus(target)) {
      target->setFocus(Qt::OtherFocusReason);
      break;
    }
  Refresh_Right_Toggle();
  if (Current_Tab_Changed) Current_Tab_Changed();
}

void TTabbed_Arrangement::tab_state_synced(TTab* tab) {
  TVLDR_Window* window = tab && !tab->Is_Unbound() ? window_of(tab) : nullptr;
  if (!window) return;
  // Only a window that has already had the focus gets its companion or information panel set up
  // here. The focus itself is not moved, unlike in tab_window_shown.
  if (window->Focus_Memory) {
    if (window->Right_Window) {
      window->Right_Window->show();
      window->Right_Window->raise();
    } else {
      Set_Right_Panel_Window(nullptr);
    }
  }
  if (window->Right_Expanded != Expanded()) Toggle_Right_Panel();
}

bool TTabbed_Arrangement::close_tab_window(TTab& tab) {
  TVLDR_Window* window = window_of(&tab);
  if (!window) return false;
  // The window's close query decides; its bookkeeping (Window_Closed) takes its companion along
  // and leaves the tab to the row.
  closing_tab_window_ = window;
  bool closed = false;
  try {
    closed = window->close();
  } catch (...) {
    // A mark left behind would make Window_Closed skip this window's tab on a later close.
    closing_tab_window_ = nullptr;
    throw;
  }
  closing_tab_window_ = nullptr;
  return closed;
}

// Can run twice for one close, through On_Current_Changed and again through Window_Count_Changed.
// The test of Expanded() matters for that: a second toggle would open the panel again.
void TTabbed_Arrangement::after_last_tab() {
  if (closing()) return;
  if (Expanded()) Toggle_Right_Panel();
  Button_Strip->hide();
  Info_Toggle->setEnabled(false);
  if (welcome_) welcome_->show();
  Refresh_Right_Toggle();
  if (Current_Tab_Changed) Current_Tab_Changed();
}

void TTabbed_Arrangement::Window_Closed(TVLDR_Window& window) {
  // Handles both roles a window can have. A companion is only unlinked from its tab window and
  // ends at the Tab_Of test; a tab window goes on to close its companion and lose its tab.
  window.removeEventFilter(this);
  // A companion leaves the right-hand panel of its tab window.
  for (TVLDR_Window* tab_window : Tab_Windows())
    if (tab_window->Right_Window == &window) {
      tab_window->Right_Window = nullptr;
      if (tab_window == Current_Window()) {
        Info_Toggle->setEnabled(false);
        Show_Right_Info(true);
        Update_Right_Caption(nullptr);
      }
    }
  if (!Tab_Of(&window)) return;
  // The companion goes with its tab window.
  if (TVLDR_Window* companion = window.Right_Window.data()) {
    // Unlinked before it closes, because closing it leads back into this routine, which would
    // otherwise treat it as a companion still in use.
    window.Right_Window = nullptr;
    companion->close();
  }
  // Close_Current_Tab frees the tab itself once the window agreed to close.
  if (&window == closing_tab_window_) return;
  row_->Remove_Window_Tab(&window);
  if (Tab_Count() == 0) after_last_tab();
}

bool TTabbed_Arrangement::In_Right_Panel(const QWidget* widget) const {
  return widget && (widget == Right_Panel || Right_Panel->isAncestorOf(widget));
}

bool TTabbed_Arrangement::Replace_Tab_Window(TVLDR_Window* old_window, TVLDR_Window* new_window) {
  // A companion stands for the tab window whose companion it is.
  auto tab_window = [this](TVLDR_Window* window) {
    if (window && In_Right_Panel(window))
      for (TVLDR_Window* tabbed : Tab_Windows())
        if (tabbed->Right_Window == window) return tabbed;
    return window;
  };
  // After this step both names stand for windows with tabs of their own where possible. If a
  // companion is to replace its own tab window, the two become equal and the call is refused.
  old_window = tab_window(old_window);
  new_window = tab_window(new_window);
  if (!old_window || !new_window || old_window == new_window || !row_) return false;
  TTab* old_tab = Tab_Of(old_window);
  if (!old_tab) return false;
  // Asked before anything changes, so that a refusal leaves both tabs as they were.
  if (!old_window->Form_Close_Query()) return false;
  // The new window's own tab goes; the old window's tab, with its history, shows it.
  if (TTab* own = Tab_Of(new_window)) {
    // The tab may be in the strip or hidden. Extract takes it off the hidden list if it is there,
    // so that list does not keep a pointer to a deleted tab.
    row_->Hidden_Tabs().Extract(own);
    delete own;
  }
  // From here on Tab_Of finds this tab under the new window, which Select_Tab needs. It also means
  // that closing the old window below removes no tab.
  old_tab->Set_Form(new_window);
  old_tab->Set_Caption(caption_of(*new_window));
  row_->Enforce_Tab_Limit();
  Select_Tab(new_window);
  old_window->hide();
  old_window->close();
  Log("Window " + std::to_string(new_window->Serial()) + " took the tab of window " + std::to_string(old_window->Serial()));
  return true;
}

// ---- The current tab's back/forward history ----

bool TTabbed_Arrangement::Save_Tab_Snapshot() {
  TVLDR_Window* window = Current_Window();
  if (!window) return false;
  display::THistory_List& history = Current_Tab()->History();
  bool added = history.Add(window, new TStandard_History_Snapshot);
  // A history that was empty takes a second snapshot right after the first. The result is then
  // that of the second Add.
  if (added && history.Count() == 1) added = history.Add(window, new TStandard_History_Snapshot);
  return added;
}

bool TTabbed_Arrangement::History_Back() {
  TVLDR_Window* window = Current_Window();
  return window && Current_Tab()->History().Back(window);
}

bool TTabbed_Arrangement::History_Forward() {
  TVLDR_Window* window = Current_Window();
  return window && Current_Tab()->History().Forward(window);
}

bool TTabbed_Arrangement::History_Go_To(int32_t index) {
  TVLDR_Window* window = Current_Window();
  // Accepts 0 to Count() - 1; without a current window there is no history to go to.
  if (!window || index < 0 || index >= Current_Tab()->History().Count()) return false;
  return Current_Tab()->History().Go_To(index, window);
}

// ---- The mode switch ----

void TTabbed_Arrangement::Set_MDI_Mode(bool on) {
  if (on == Is_MDI_Mode()) return;
  if (on) {
    mdi_area_ = new QMdiArea(host_);
    mdi_area_->setObjectName("MDI_Area");
    mdi_area_->setGeometry(host_->rect());
    std::vector<TVLDR_Window*> windows = windows_.Created_Windows();
    // Tabs and their companions become children of the area, each at its place.
    for (TVLDR_Window* window : windows) {
      // Read before the window changes its parent, so that it describes the place the window had
      // among the tabs. An empty rectangle is replaced by 435 by 300.
      const QRect place = window->geometry();
      // Companions become independent windows of the area. The links are not restored on the way
      // back, where each window gets a tab of its own.
      window->Right_Window = nullptr;
      QMdiSubWindow* sub = mdi_area_->addSubWindow(window);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      sub->setGeometry(place.isEmpty() ? QRect(0, 0, 435, 300) : place);
      window->show();
      sub->show();
    }
    // The tabs go with the row; a new, empty row is mounted for the way back.
    drop_row();
    make_row();
    hide();
    mdi_area_->show();
    windows_.Set_Area(mdi_area_);
    Log("Arrangement: the frame of document windows");
  } else {
    std::vector<TVLDR_Window*> windows = windows_.Created_Windows();
    windows_.Set_Area(nullptr);
    for (TVLDR_Window* window : windows) {
      QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
      // The subwindow has to let go of the window and the window needs its new parent before the
      // subwindow is deleted, because Qt deletes children together with their parent.
      if (sub) sub->setWidget(nullptr);
      window->setParent(Window_Area, Qt::Widget);
      delete sub;
      Add_Tab(*window);
    }
    // Deleted after the loop for the same reason: no document window may still be inside the area.
    delete mdi_area_;
    mdi_area_ = nullptr;
    show();
    lay_out();
    Log("Arrangement: tabbed");
  }
}

}  // namespace app_shell
