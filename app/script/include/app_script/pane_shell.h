#pragma once
// What the pane control uses of the window shell and of the content panes, declared here and
// built once above this layer (app/shell makes the caption strip and the page control with its
// sheets; app/panes the popup panel, the footnote pane and the background
// jobs), registered at start. Asking for one before it is registered raises EPane_Shell_Missing,
// so that no pane is ever built half.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace app_script {

class TVLDR_Control;

class EPane_Shell_Missing : public std::logic_error {
 public:
  explicit EPane_Shell_Missing(const char* what) : std::logic_error(what) {}
};

// The caption strip of a pane: a prefix and a title, drawn in active or inactive colours, with
// room kept free at its right end for the close button.
class TCaption : public QWidget {
 public:
  using QWidget::QWidget;
  // The caption text without its prefix.
  virtual std::string Get_Title() const = 0;
  virtual void Set_Title(const std::string& title) = 0;
  virtual bool Is_Active() const = 0;
  virtual void Set_Active(bool active) = 0;
  virtual int32_t Right_Margin() const = 0;
  virtual void Set_Right_Margin(int32_t pixels) = 0;
};

// The page on which a pane of a tabbed parent sits; its text is its tab's caption.
class TVLDR_Sheet : public QWidget {
 public:
  using QWidget::QWidget;
  virtual std::string Text() const = 0;
  virtual void Set_Text(const std::string& text) = 0;
  virtual bool Tab_Visible() const = 0;
  virtual void Set_Tab_Visible(bool visible) = 0;
};

// The tabs of a pane that shows its children as tabs. Every page fills the control below its
// tabs; On_Change runs when the user picks another tab.
class TVLDR_Page_Control : public QWidget {
 public:
  using QWidget::QWidget;
  // A new page at the end, owned by the control; its tab shows the text.
  virtual TVLDR_Sheet* Add_Sheet() = 0;
  virtual int32_t Page_Count() const = 0;
  virtual TVLDR_Sheet* Page(int32_t index) const = 0;
  // nullptr when there is no visible page.
  virtual TVLDR_Sheet* Active_Page() const = 0;
  virtual void Set_Active_Page(TVLDR_Sheet* page) = 0;
  // Lays the pages out again.
  virtual void Realign_Pages() = 0;
  std::function<void()> On_Change;
};

// The window shell's part.
class TPane_Shell {
 public:
  virtual TCaption* Create_Caption(QWidget* parent) = 0;
  virtual TVLDR_Page_Control* Create_Page_Control(QWidget* parent) = 0;
  // The program's list box (the list child of a pane); enabled, with TabStop.
  virtual QWidget* Create_List_Box(QWidget* parent) = 0;

 protected:
  ~TPane_Shell() = default;
};

// The content panes' part.
class TPane_Builders {
 public:
  // The popup panel of the owner pane: a pane made by Create_For_Work with no border, no caption
  // and no work, parented to the owner.
  virtual TVLDR_Control* Create_Popup_Panel(TVLDR_Control* owner) = 0;
  // Makes the pane a footnote pane and gives its editor the footnotes of the work and kind as
  // its data source.
  virtual void Build_Footnote_Pane(TVLDR_Control* pane, int32_t work, uint8_t kind) = 0;
  // Hands a built content pane to the popup panel (its control factory with the kind).
  virtual void Add_Popup_Content(TVLDR_Control* panel, TVLDR_Control* content, uint8_t kind) = 0;
  // The background cross-reference, Pathmark and map Pathmark jobs: released (a running one is
  // only marked finished), and made anew for a pane.
  virtual void Release_Background_Jobs() = 0;
  virtual void Start_Background_Jobs(TVLDR_Control* pane) = 0;
  // Makes the pane a Bible pane over its work (the Bible pane's template, its editor and data
  // source); false when the builders make no Bible panes.
  virtual bool Build_Bible_Pane(TVLDR_Control* pane) {
    (void)pane;
    return false;
  }

 protected:
  ~TPane_Builders() = default;
};

// Registration (nullptr takes it back); the objects stay the caller's. The getters raise
// EPane_Shell_Missing without one.
void Set_Pane_Shell(TPane_Shell* shell);
TPane_Shell& Pane_Shell();
void Set_Pane_Builders(TPane_Builders* builders);
TPane_Builders& Pane_Builders();
bool Has_Pane_Builders();

}  // namespace app_script
