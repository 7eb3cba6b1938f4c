#pragma once
// The window shell's parts of every pane: the caption strip and the page control with its
// sheets, the pane framework and the host of pane replacement. Start_Pane_Parts registers them
// at start; Finish_Pane_Parts takes them back.
#include <QPointer>
#include <QTabBar>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/pane_framework.h"
#include "app_script/pane_shell.h"

namespace app_shell {

// How many blanks cover the indent in pixels with blanks of that width (rounded up); 0 for a
// width of 0 or less.
int32_t Prefix_Blank_Count(int32_t indent, int32_t blank_width);

// The caption strip (TCaption). Its full text is a prefix of blanks that covers Indent pixels in
// the caption's font (room for buttons at its left end) followed by the title; the title is drawn
// Text_Offset + 4 pixels from the left. Every caption is in the caption list while it exists.
class TShell_Caption final : public app_script::TCaption {
 public:
  explicit TShell_Caption(QWidget* parent);
  ~TShell_Caption() override;
  // The full text without its prefix.
  std::string Get_Title() const override { return Full_Text.substr(std::min(Full_Text.size(), Prefix.size())); }
  // Set_Text.
  void Set_Title(const std::string& title) override;
  // The prefix for Indent, then Full_Text := Prefix + Title; repainted.
  void Set_Text(const std::string& title);
  int32_t Indent = 0;
  int32_t Text_Offset = 0;
  std::string Prefix;
  std::string Full_Text;
  // Full_Text as the screen shows it: captions carry stored text (a verse's pilcrow, a work's
  // accented name), converted from its code page.
  QString Shown_Text() const;
  // The control a click focuses; cleared when that control goes.
  QPointer<QWidget> Focus_Target;
  // The focus goes to Focus_Target, else to the parent pane when it shows a content or its pages
  // and takes the focus.
  void Focus_Owner();
  bool Is_Active() const override { return active_; }
  void Set_Active(bool active) override;
  int32_t Right_Margin() const override { return right_margin_; }
  void Set_Right_Margin(int32_t pixels) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A left press focuses the owner (above), else Focus_Target or the parent; a middle press and a
  // double click focus the owner.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A caption that takes the focus itself is an application error ("TCaption being focused").
  void focusInEvent(QFocusEvent* event) override;
  // Height 0 disables the caption; otherwise its font is the height less 8 pixels high.
  void resizeEvent(QResizeEvent* event) override;
  // Destroyed (and Global_State_Notification with word 0) forget Focus_Target when it is the
  // control named; the rest by the shared routing.
  bool event(QEvent* event) override;

 private:
  bool active_ = false;
  int32_t right_margin_ = 0;
};

// The page of a page control (TVLDR_Sheet): a pane's page, or the page that hosts a dialog page.
// The operations below pass on to the sheet's first child when it is a TVLDR_Dialog and do nothing
// otherwise. Every sheet is in the sheet list while it exists. Program messages: Key_Down goes to
// the parent's parent, Enter and Exit are swallowed, Query_Command_Key_Text goes to the parent,
// the rest by the shared routing.
class TShell_Sheet final : public app_script::TVLDR_Sheet {
 public:
  TShell_Sheet(QWidget* parent, QTabBar* tabs);
  ~TShell_Sheet() override;
  int32_t Dialog = 0;
  int32_t Reference_Work = -1;
  int32_t Serial = 0;
  // The dialog's close query decides (true without a dialog).
  bool Close_Query();
  void Form_Close();
  void Form_Show();
  void Restore();
  void Save();
  std::string Text() const override { return text_; }
  void Set_Text(const std::string& text) override;
  bool Tab_Visible() const override { return tab_visible_; }
  void Set_Tab_Visible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int Tab_Index() const;
  QTabBar* tabs_;
  std::string text_;
  bool tab_visible_ = true;
};

class TShell_Page_Control final : public app_script::TVLDR_Page_Control {
 public:
  explicit TShell_Page_Control(QWidget* parent);
  app_script::TVLDR_Sheet* Add_Sheet() override;
  int32_t Page_Count() const override { return int32_t(pages_.size()); }
  app_script::TVLDR_Sheet* Page(int32_t index) const override;
  app_script::TVLDR_Sheet* Active_Page() const override;
  void Set_Active_Page(app_script::TVLDR_Sheet* page) override;
  void Realign_Pages() override;
  QTabBar& Tabs() { return *tabs_; }
  // A sheet that is freed leaves the control with its tab.
  void Sheet_Gone(TShell_Sheet* sheet);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Enter and Exit are swallowed; the rest by the shared routing.
  bool event(QEvent* event) override;

 private:
  void Show_Current();
  QTabBar* tabs_;
  std::vector<TShell_Sheet*> pages_;
};

class TPane_Parts final : public app_script::TPane_Shell {
 public:
  app_script::TCaption* Create_Caption(QWidget* parent) override { return new TShell_Caption(parent); }
  app_script::TVLDR_Page_Control* Create_Page_Control(QWidget* parent) override {
    return new TShell_Page_Control(parent);
  }
  QWidget* Create_List_Box(QWidget* parent) override;

};

// The program-wide answers about panes and document windows, from the window list and the pane
// control's globals.
class TShell_Pane_Framework final : public app_core::TPane_Framework {
 public:
  // The windows of the listed root panes, in opening order.
  std::vector<QWidget*> Document_Windows() const override;
  // The window of the live tabbed arrangement's current tab; nullptr without one.
  QWidget* Current_Tab_Window() const override;
  QWidget* Last_Activated_Pane() const override;
  void Clear_Last_Activated_Pane() override;
  // The current tab's pane (TTabbed_Arrangement::Current_Tab_Pane), also while the keyboard focus
  // is outside the panes; nullptr without a current tab.
  QWidget* Last_Active_Pane() const override;
  QWidget* Macro_Dialog_Pane() const override { return nullptr; }
  void Leave_Control(QWidget* control) override;
  void Remove_Dispatcher_Links(QWidget* pane) override;
  QWidget* Add_Window_Page(QWidget*, const std::string&, bool) override { return nullptr; }
  // Through the main window; without one ENo_Document_Windows.
  QWidget* Open_Document_Window(int32_t work, const std::string& caption, int32_t window_kind) override;
  int32_t Open_Window_Count() const override;
  // The tab that shows the pane takes the pane's caption (tabbed arrangement only).
  void Retitle_Tab(QWidget* pane) override;
};

// Every caption strip in creation order.
const std::vector<TShell_Caption*>& Caption_List();
// Whether every caption draws its title centred in the room it has (else from its left end);
// setting it repaints the captions that differ.
bool Captions_Centred();
void Set_Captions_Centred(bool centred);
// Every sheet in creation order.
const std::vector<TShell_Sheet*>& Sheet_List();

// Registers the pane shell, the pane framework and the pane replacement host
// (pane_replacement_host.h), and takes them back.
void Start_Pane_Parts();
void Finish_Pane_Parts();
TPane_Parts& Pane_Parts();

}  // namespace app_shell
