/*
 * Supplies the shell's captions, sheets and tabbed page control, and a framework object that
 * answers questions about panes from the main form, the window list or the tabbed arrangement. The
 * page control keeps its sheets in the order of its tab bar, so one index serves both, and a
 * sheet's destructor reports back so that both shrink together. Program messages arrive as Qt
 * events and are routed on unless a part answers or drops them itself. Pane_Parts can be used only
 * between Start_Pane_Parts and Finish_Pane_Parts.
 */
#include "app_shell/pane_parts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <memory>

#include "app_script/dispatcher.h"
#include "app_script/entered_controls.h"
#include "app_script/pane_control.h"
#include "app_shell/list_controls.h"
#include "app_shell/vldr_dialog.h"
#include "app_shell/vldr_panel.h"
#include "foundation/utility_numbers.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/pane_replacement_host.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/window_list.h"

#include <algorithm>

namespace app_shell {

namespace {
// The program messages the window parts answer themselves, by index.
constexpr int32_t kMessage_Key_Down = 5, kMessage_Enter = 20, kMessage_Exit = 21, kMessage_Destroyed = 23,
                  kMessage_Query_Command_Key_Text = 27, kMessage_Global_State_Notification = 55;
}  // namespace

// ---- Caption ----

namespace {
// The list is built on first use. Captions enter it in their constructor and leave it in their
// destructor, so a walk over it meets no deleted caption.
std::vector<TShell_Caption*>& captions() {
  static std::vector<TShell_Caption*> list;
  return list;
}
}  // namespace

const std::vector<TShell_Caption*>& Caption_List() { return captions(); }

namespace {
bool captions_centred = false;
}  // namespace

bool Captions_Centred() { return captions_centred; }

void Set_Captions_Centred(bool centred) {
  if (centred == captions_centred) return;
  captions_centred = centred;
  for (TShell_Caption* caption : captions()) caption->update();
}

// Rounds up, so the blanks cover at least the indent: an indent of 10 with blanks 4 wide gives 13
// / 4 = 3 blanks, 12 pixels. An indent or width of zero or less gives no blanks, which also keeps
// the division from meeting zero.
int32_t Prefix_Blank_Count(int32_t indent, int32_t blank_width) {
  if (blank_width <= 0 || indent <= 0) return 0;
  return (indent + blank_width - 1) / blank_width;
}

TShell_Caption::TShell_Caption(QWidget* parent) : TCaption(parent) {
  // paintEvent fills the whole rectangle, so Qt need not clear the background first. A paint that
  // left gaps would show stale pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
  captions().push_back(this);
}

TShell_Caption::~TShell_Caption() {
  auto& list = captions();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TShell_Caption::Set_Title(const std::string& title) { Set_Text(title); }

// A Focus_Target takes the focus without further tests. Otherwise the parent pane gets it, but
// only when it has a content child or a visible page control in tabbed mode, accepts focus and is
// enabled.
void TShell_Caption::Focus_Owner() {
  if (Focus_Target) {
    Focus_Target->setFocus();
    return;
  }
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(parentWidget());
  if (!pane) return;
  const bool has_content = pane->Find_Content_Child() != nullptr || (pane->Is_Tabbed() && pane->Page_Control().isVisible());
  if (has_content && pane->focusPolicy() != Qt::NoFocus && pane->isEnabled()) pane->setFocus();
}

// On a pane, a left click follows Focus_Owner. Elsewhere the target must be enabled and visible,
// or the parent widget takes the focus instead. Other buttons than left and middle do nothing, yet
// the event is accepted, so it does not travel on to the parent.
void TShell_Caption::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (dynamic_cast<app_script::TVLDR_Control*>(parentWidget())) {
      Focus_Owner();
    } else if (Focus_Target && Focus_Target->isEnabled() && Focus_Target->isVisible()) {
      Focus_Target->setFocus();
    } else if (parentWidget()) {
      parentWidget()->setFocus();
    }
  } else if (event->button() == Qt::MiddleButton) {
    Focus_Owner();
  }
  event->accept();
}

void TShell_Caption::mouseDoubleClickEvent(QMouseEvent* event) {
  Focus_Owner();
  event->accept();
}

// A caption is not expected to hold the focus, so gaining it is reported as an application error
// when there is a main form to report to.
void TShell_Caption::focusInEvent(QFocusEvent* event) {
  TCaption::focusInEvent(event);
  if (TVLDR_Main_Form* form = Main_Form()) form->Report_Application_Error("TCaption being focused");
}

void TShell_Caption::resizeEvent(QResizeEvent* event) {
  TCaption::resizeEvent(event);
  // A caption of no height takes no input; otherwise its font fills it less 8 pixels.
  setEnabled(height() != 0);
  // A height of 24 gives a font of 16 pixels. At 8 or less the earlier font stays, since a pixel
  // size must be above zero.
  if (height() > 8) {
    QFont caption_font = font();
    caption_font.setPixelSize(height() - 8);
    setFont(caption_font);
  }
}

bool TShell_Caption::event(QEvent* event) {
  auto* message = dynamic_cast<display::TProgram_Message_Event*>(event);
  if (!message) return TCaption::event(event);
  // The parameter is read as a widget address for the comparison below only. It must not be
  // dereferenced, because the widget it names may already be going.
  const auto* gone = reinterpret_cast<const QWidget*>(message->Parameter);
  if (message->Index == kMessage_Destroyed || (message->Index == kMessage_Global_State_Notification && message->Word == 0)) {
    // Forgetting the target here keeps a later click from setting the focus on a deleted widget.
    if (gone && Focus_Target == gone) Focus_Target = nullptr;
  } else {
    Route_Program_Message(*this, *message);
  }
  return true;
}

// The blanks are measured with the font and Indent of this moment, so a later change of either
// counts only at the next call.
void TShell_Caption::Set_Text(const std::string& title) {
  const int32_t blank = QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));
  Prefix.assign(size_t(Prefix_Blank_Count(Indent, blank)), ' ');
  Full_Text = Prefix + title;
  update();
}

void TShell_Caption::Set_Active(bool active) {
  active_ = active;
  update();
}

void TShell_Caption::Set_Right_Margin(int32_t pixels) {
  right_margin_ = pixels;
  update();
}

void TShell_Caption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), active_ ? colours.color(QPalette::Active, QPalette::Highlight)
                                   : colours.color(QPalette::Inactive, QPalette::Mid));
  painter.setPen(active_ ? colours.color(QPalette::Active, QPalette::HighlightedText)
                         : colours.color(QPalette::Inactive, QPalette::WindowText));
  // With a width of 200, a Text_Offset of 0 and a right margin of 20, the text gets the 176 pixels
  // from 4 up to 180. The background still covers the full width.
  const QRect text_area = rect().adjusted(Text_Offset + 4, 0, -right_margin_, 0);
  painter.drawText(text_area, (captions_centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                   Shown_Text());
}

QString TShell_Caption::Shown_Text() const { return platform::ui::toolkit_text(Full_Text); }

// ---- Sheet ----

namespace {
std::vector<TShell_Sheet*>& sheets() {
  static std::vector<TShell_Sheet*> list;
  return list;
}
// The sheet's dialog: its first child when that is a TVLDR_Dialog.
TVLDR_Dialog* sheet_dialog(const QWidget& sheet) {
  // Children that are not widgets are passed over. The first widget settles the answer, so a
  // dialog standing behind another widget is not found.
  for (QObject* child : sheet.children())
    if (child->isWidgetType()) return dynamic_cast<TVLDR_Dialog*>(child);
  return nullptr;
}
}  // namespace

const std::vector<TShell_Sheet*>& Sheet_List() { return sheets(); }

TShell_Sheet::TShell_Sheet(QWidget* parent, QTabBar* tabs)
    : TVLDR_Sheet(parent), Serial(foundation::utility::Next_Serial_Number()), tabs_(tabs) {
  sheets().push_back(this);
}

TShell_Sheet::~TShell_Sheet() {
  auto& list = sheets();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // A control that is itself going (its own destruction frees its sheets) is no page control by now.
  if (auto* pages = dynamic_cast<TShell_Page_Control*>(parentWidget())) pages->Sheet_Gone(this);
}

// The answer starts as yes, so a sheet without a dialog may close. With a dialog, the flag is
// handed over for it to decide.
bool TShell_Sheet::Close_Query() {
  bool can_close = true;
  if (TVLDR_Dialog* dialog = sheet_dialog(*this)) dialog->Close_Query(this, can_close);
  return can_close;
}

void TShell_Sheet::Form_Close() {
  if (TVLDR_Dialog* dialog = sheet_dialog(*this)) dialog->Dialog_Closed(this);
}

void TShell_Sheet::Form_Show() {
  if (TVLDR_Dialog* dialog = sheet_dialog(*this)) dialog->Form_Show(this);
}

void TShell_Sheet::Restore() {
  if (TVLDR_Dialog* dialog = sheet_dialog(*this)) dialog->Restore_Values();
}

void TShell_Sheet::Save() {
  if (TVLDR_Dialog* dialog = sheet_dialog(*this)) dialog->Keep_Values();
}

// A key press goes two levels up, to the widget that holds the page control, while a question for
// a command key's text goes to the page control itself. Both answers are written back into the
// message for its sender. Enter and exit messages stop here, and the rest is routed as usual.
bool TShell_Sheet::event(QEvent* event) {
  auto* message = dynamic_cast<display::TProgram_Message_Event*>(event);
  if (!message) return TVLDR_Sheet::event(event);
  switch (message->Index) {
    case kMessage_Key_Down:
      message->Result = display::Perform_Program_Message(parentWidget() ? parentWidget()->parentWidget() : nullptr,
                                                         message->Index, message->Word, message->Parameter);
      break;
    case kMessage_Enter:
    case kMessage_Exit: break;
    case kMessage_Query_Command_Key_Text:
      message->Result = display::Perform_Program_Message(parentWidget(), message->Index, message->Word, message->Parameter);
      break;
    default: Route_Program_Message(*this, *message); break;
  }
  return true;
}

// Gives the sheet's place among the pages, which is also the place of its tab. The cast is
// unchecked and relies on the parent being the page control. At -1, Set_Text and Set_Tab_Visible
// still keep their value but touch no tab.
int TShell_Sheet::Tab_Index() const {
  auto* pages = static_cast<TShell_Page_Control*>(parentWidget());
  for (int32_t i = 0; i < pages->Page_Count(); ++i)
    if (pages->Page(i) == this) return i;
  return -1;
}

void TShell_Sheet::Set_Text(const std::string& text) {
  text_ = text;
  if (int at = Tab_Index(); at >= 0) tabs_->setTabText(at, platform::ui::toolkit_text(text));
}

void TShell_Sheet::Set_Tab_Visible(bool visible) {
  tab_visible_ = visible;
  if (int at = Tab_Index(); at >= 0) tabs_->setTabVisible(at, visible);
}

void TShell_Sheet::resizeEvent(QResizeEvent* event) {
  // The pane on the sheet fills it.
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(0, 0, event->size().width(), event->size().height());
  TVLDR_Sheet::resizeEvent(event);
}

// ---- Page control ----

TShell_Page_Control::TShell_Page_Control(QWidget* parent) : TVLDR_Page_Control(parent), tabs_(new QTabBar(this)) {
  tabs_->setDrawBase(true);
  // Runs on a user's click and on changes made by code alike. The pages are switched before
  // On_Change, so the callback finds the new page already showing.
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int) {
    Show_Current();
    if (On_Change) On_Change();
  });
}

app_script::TVLDR_Sheet* TShell_Page_Control::Add_Sheet() {
  auto* sheet = new TShell_Sheet(this, tabs_);
  // The sheet must be listed before its tab is added: the first tab of an empty bar becomes
  // current at once, and the change handler then looks for the page at that index.
  pages_.push_back(sheet);
  tabs_->addTab(QString());
  Realign_Pages();
  Show_Current();
  return sheet;
}

// Called from the sheet's destructor, so the pointer is only compared. The sheet leaves the list
// before its tab goes, because removing the current tab can fire the change handler, and
// Show_Current would then touch a sheet being destroyed. An unlisted sheet is ignored.
void TShell_Page_Control::Sheet_Gone(TShell_Sheet* sheet) {
  const auto at = std::find(pages_.begin(), pages_.end(), sheet);
  if (at == pages_.end()) return;
  const int index = int(at - pages_.begin());
  pages_.erase(at);
  tabs_->removeTab(index);
  Show_Current();
}

app_script::TVLDR_Sheet* TShell_Page_Control::Page(int32_t index) const {
  return index >= 0 && index < Page_Count() ? pages_[size_t(index)] : nullptr;
}

// A current tab that is hidden counts as no active page, just as an empty bar does.
app_script::TVLDR_Sheet* TShell_Page_Control::Active_Page() const {
  const int at = tabs_->currentIndex();
  if (at < 0 || at >= Page_Count() || !pages_[size_t(at)]->Tab_Visible()) return nullptr;
  return pages_[size_t(at)];
}

void TShell_Page_Control::Set_Active_Page(app_script::TVLDR_Sheet* page) {
  for (int32_t i = 0; i < Page_Count(); ++i)
    if (pages_[size_t(i)] == page) tabs_->setCurrentIndex(i);
  // The tab bar signals nothing when the index is already current, so visibility is brought up to
  // date here in any case. A page that is not found leaves the current tab as it was.
  Show_Current();
}

// With no current tab the index is -1, which matches no page, so every page is hidden.
void TShell_Page_Control::Show_Current() {
  const int at = tabs_->currentIndex();
  for (int32_t i = 0; i < Page_Count(); ++i) pages_[size_t(i)]->setVisible(i == at);
}

// The bar takes its preferred height and the sheets share the rest: 300 pixels with a bar of 24
// leave 276 from y = 24. The lower bound of 0 covers a control shorter than its bar.
void TShell_Page_Control::Realign_Pages() {
  const int tab_height = tabs_->sizeHint().height();
  tabs_->setGeometry(0, 0, width(), tab_height);
  for (TShell_Sheet* sheet : pages_) sheet->setGeometry(0, tab_height, width(), std::max(0, height() - tab_height));
}

bool TShell_Page_Control::event(QEvent* event) {
  auto* message = dynamic_cast<display::TProgram_Message_Event*>(event);
  if (!message) return TVLDR_Page_Control::event(event);
  // Enter and exit messages are dropped here but still count as handled.
  if (message->Index != kMessage_Enter && message->Index != kMessage_Exit) Route_Program_Message(*this, *message);
  return true;
}

void TShell_Page_Control::resizeEvent(QResizeEvent* event) {
  TVLDR_Page_Control::resizeEvent(event);
  Realign_Pages();
}

// ---- The parts ----


// ---- The pane framework ----

std::vector<QWidget*> TShell_Pane_Framework::Document_Windows() const {
  std::vector<QWidget*> windows;
  // A root pane is represented by its parent widget, or by itself when it has none. Empty entries
  // are skipped.
  for (app_script::TScript_Control* root : Window_List().Root_Panes())
    if (root) windows.push_back(root->parentWidget() ? root->parentWidget() : root);
  return windows;
}

QWidget* TShell_Pane_Framework::Last_Activated_Pane() const { return app_script::Last_Active_Pane(); }
QWidget* TShell_Pane_Framework::Current_Tab_Window() const {
  TTabbed_Arrangement* tabs = TTabbed_Arrangement::Live();
  return tabs ? tabs->Live_Current_Window() : nullptr;
}

// Gives the pane of the current tab, unlike Last_Activated_Pane, which returns the one app_script
// has recorded. Without a live arrangement the answer is null.
QWidget* TShell_Pane_Framework::Last_Active_Pane() const {
  TTabbed_Arrangement* tabs = TTabbed_Arrangement::Live();
  return tabs ? tabs->Current_Tab_Pane() : nullptr;
}

void TShell_Pane_Framework::Clear_Last_Activated_Pane() { app_script::Set_Last_Active_Pane(nullptr); }
void TShell_Pane_Framework::Leave_Control(QWidget* control) { app_script::Leave_Removed_Control(control); }

// Without a dispatcher there are no links to remove, so nothing happens.
void TShell_Pane_Framework::Remove_Dispatcher_Links(QWidget* pane) {
  if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Remove_Links(pane);
}

// The main form's own count takes precedence; the window list is asked only when there is no main
// form.
int32_t TShell_Pane_Framework::Open_Window_Count() const {
  if (TVLDR_Main_Form* form = Main_Form()) return form->Open_Window_Count();
  return Window_List().Open_Window_Count();
}

QWidget* TShell_Pane_Framework::Open_Document_Window(int32_t work, const std::string& caption, int32_t window_kind) {
  TVLDR_Main_Form* form = Main_Form();
  // A missing main form is raised as an exception, so callers need not read a null result as that
  // case.
  if (!form) throw app_core::ENo_Document_Windows();
  return form->Add_Window_Page(work, caption, window_kind);
}

// Only a tabbed main form has a tab to rename, so an MDI frame or a form without an arrangement is
// left alone.
void TShell_Pane_Framework::Retitle_Tab(QWidget* pane) {
  TVLDR_Main_Form* form = Main_Form();
  if (!form || form->Is_MDI_Frame()) return;
  if (TTabbed_Arrangement* tabs = form->Arrangement()) tabs->Retitle_Tab(pane);
}

QWidget* TPane_Parts::Create_List_Box(QWidget* parent) { return new TVLDR_List_Box(parent); }

namespace {
std::unique_ptr<TPane_Parts> parts;
TShell_Pane_Framework framework;
app_core::TPane_Framework* framework_before = nullptr;
TShell_Pane_Replacement_Host replacement_host;
app_core::TPane_Replacement_Host* replacement_host_before = nullptr;
}  // namespace

// The framework and replacement host that were set before are kept for Finish_Pane_Parts to put
// back. Each start needs its finish: a second start in a row would record these same objects as
// the earlier ones.
void Start_Pane_Parts() {
  parts = std::make_unique<TPane_Parts>();
  app_script::Set_Pane_Shell(parts.get());
  framework_before = app_core::Set_Pane_Framework(&framework);
  replacement_host_before = app_core::Set_Pane_Replacement_Host(&replacement_host);
}

// Undoes the start in reverse order. The shell pointer is cleared before the parts are freed, so
// app_script is not left holding a deleted object.
void Finish_Pane_Parts() {
  app_core::Set_Pane_Replacement_Host(replacement_host_before);
  replacement_host_before = nullptr;
  app_core::Set_Pane_Framework(framework_before);
  framework_before = nullptr;
  app_script::Set_Pane_Shell(nullptr);
  parts.reset();
}

// Dereferences without a test, so it must not be called before the start or after the finish.
TPane_Parts& Pane_Parts() { return *parts; }

}  // namespace app_shell
