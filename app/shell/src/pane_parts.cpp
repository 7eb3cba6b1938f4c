#include "app_shell/pane_parts.h"

#include <QPainter>
#include <QResizeEvent>
#include <memory>

#include "app_script/dispatcher.h"
#include "app_script/entered_controls.h"
#include "app_script/pane_control.h"
#include "app_shell/list_controls.h"
#include "app_shell/main_form.h"
#include "app_shell/window_list.h"

#include <algorithm>

namespace app_shell {

// ---- Caption ----

namespace {
std::vector<TShell_Caption*>& captions() {
  static std::vector<TShell_Caption*> list;
  return list;
}
}  // namespace

const std::vector<TShell_Caption*>& Caption_List() { return captions(); }

int32_t Prefix_Blank_Count(int32_t indent, int32_t blank_width) {
  if (blank_width <= 0 || indent <= 0) return 0;
  return (indent + blank_width - 1) / blank_width;
}

TShell_Caption::TShell_Caption(QWidget* parent) : TCaption(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  captions().push_back(this);
}

TShell_Caption::~TShell_Caption() {
  auto& list = captions();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TShell_Caption::Set_Title(const std::string& title) { Set_Text(title); }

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
  const QRect text_area = rect().adjusted(Text_Offset + 4, 0, -right_margin_, 0);
  painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(Full_Text));
}

// ---- Sheet ----

TShell_Sheet::TShell_Sheet(QWidget* parent, QTabBar* tabs) : TVLDR_Sheet(parent), tabs_(tabs) {}

int TShell_Sheet::Tab_Index() const {
  auto* pages = static_cast<TShell_Page_Control*>(parentWidget());
  for (int32_t i = 0; i < pages->Page_Count(); ++i)
    if (pages->Page(i) == this) return i;
  return -1;
}

void TShell_Sheet::Set_Text(const std::string& text) {
  text_ = text;
  if (int at = Tab_Index(); at >= 0) tabs_->setTabText(at, QString::fromStdString(text));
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
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int) {
    Show_Current();
    if (On_Change) On_Change();
  });
}

app_script::TVLDR_Sheet* TShell_Page_Control::Add_Sheet() {
  auto* sheet = new TShell_Sheet(this, tabs_);
  pages_.push_back(sheet);
  tabs_->addTab(QString());
  Realign_Pages();
  Show_Current();
  return sheet;
}

app_script::TVLDR_Sheet* TShell_Page_Control::Page(int32_t index) const {
  return index >= 0 && index < Page_Count() ? pages_[size_t(index)] : nullptr;
}

app_script::TVLDR_Sheet* TShell_Page_Control::Active_Page() const {
  const int at = tabs_->currentIndex();
  if (at < 0 || at >= Page_Count() || !pages_[size_t(at)]->Tab_Visible()) return nullptr;
  return pages_[size_t(at)];
}

void TShell_Page_Control::Set_Active_Page(app_script::TVLDR_Sheet* page) {
  for (int32_t i = 0; i < Page_Count(); ++i)
    if (pages_[size_t(i)] == page) tabs_->setCurrentIndex(i);
  Show_Current();
}

void TShell_Page_Control::Show_Current() {
  const int at = tabs_->currentIndex();
  for (int32_t i = 0; i < Page_Count(); ++i) pages_[size_t(i)]->setVisible(i == at);
}

void TShell_Page_Control::Realign_Pages() {
  const int tab_height = tabs_->sizeHint().height();
  tabs_->setGeometry(0, 0, width(), tab_height);
  for (TShell_Sheet* sheet : pages_) sheet->setGeometry(0, tab_height, width(), std::max(0, height() - tab_height));
}

void TShell_Page_Control::resizeEvent(QResizeEvent* event) {
  TVLDR_Page_Control::resizeEvent(event);
  Realign_Pages();
}

// ---- The parts ----


// ---- The pane framework ----

std::vector<QWidget*> TShell_Pane_Framework::Document_Windows() const {
  std::vector<QWidget*> windows;
  for (app_script::TScript_Control* root : Window_List().Root_Panes())
    if (root) windows.push_back(root->parentWidget() ? root->parentWidget() : root);
  return windows;
}

QWidget* TShell_Pane_Framework::Last_Activated_Pane() const { return app_script::Last_Active_Pane(); }
void TShell_Pane_Framework::Clear_Last_Activated_Pane() { app_script::Set_Last_Active_Pane(nullptr); }
void TShell_Pane_Framework::Leave_Control(QWidget* control) { app_script::Leave_Removed_Control(control); }

void TShell_Pane_Framework::Remove_Dispatcher_Links(QWidget* pane) {
  if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Remove_Links(pane);
}

int32_t TShell_Pane_Framework::Open_Window_Count() const {
  if (TVLDR_Main_Form* form = Main_Form()) return form->Open_Window_Count();
  return Window_List().Open_Window_Count();
}

QWidget* TShell_Pane_Framework::Open_Document_Window(int32_t work, const std::string& caption, int32_t window_kind) {
  TVLDR_Main_Form* form = Main_Form();
  if (!form) throw app_core::ENo_Document_Windows();
  return form->Add_Window_Page(work, caption, window_kind);
}

QWidget* TPane_Parts::Create_List_Box(QWidget* parent) { return new TVLDR_List_Box(parent); }

namespace {
std::unique_ptr<TPane_Parts> parts;
TShell_Pane_Framework framework;
app_core::TPane_Framework* framework_before = nullptr;
}  // namespace

void Start_Pane_Parts() {
  parts = std::make_unique<TPane_Parts>();
  app_script::Set_Pane_Shell(parts.get());
  framework_before = app_core::Set_Pane_Framework(&framework);
}

void Finish_Pane_Parts() {
  app_core::Set_Pane_Framework(framework_before);
  framework_before = nullptr;
  app_script::Set_Pane_Shell(nullptr);
  parts.reset();
}

TPane_Parts& Pane_Parts() { return *parts; }

}  // namespace app_shell
