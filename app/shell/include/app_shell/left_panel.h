#pragma once
// The navigation panel of the tabbed arrangement: an accordion made of a left-docked
// two-dimensional menu whose items are the sub-panels Bibles, Concordance, Topics, Commentary,
// Greek/Hebrew, Books, Media, Links, Bookmarks and Search, in that order. One item at a time is
// open and shows its sub-panel in place under its caption.
//
// Layout (Panel_Resize): every sub-panel is given the height that makes the menu, with that
// sub-panel open, exactly as tall as the panel's client area, never lower than the sub-panel's
// minimum height. When the menu is still taller than the client area, two arrow buttons appear
// above and below it; holding one moves the menu (Inner_Panel) 10 pixels per tick of the scroll
// timer, 2 with Shift, half that with Ctrl (5, or 1 with both), until its end (or its start) is
// visible, and then disables that button.
//
// Shrinking (Toggle_Shrink) narrows the panel (or its host) to the glyph column and shows each
// sub-panel's hidden strip; restoring widens it to the menu's width again. With auto-hide on
// ("UI\Auto_Hide_Navigation") and the panel not anchored, a panel that has been shrunk once opens
// when the mouse enters it and shrinks again when the mouse leaves it, never while the keyboard
// focus is inside it or a mouse button is held; while it is open this way it floats over the main
// client control instead of pushing it aside (Floating).
//
// What the edits, lists and buttons do comes with the moving around from the panel; here each
// sub-panel is built with its controls, and the sub-panels open, close, scroll and shrink.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/subpanels.h"
#include "app_shell/two_d_menu.h"

class QAbstractButton;

namespace app_shell {

class TVLDR_Speed_Button;
class TVLDR_Caption_Button;
class TXTree_View;

// One sub-panel of the menu.
struct TSub_Panel {
  QWidget* Hidden_Panel = nullptr;   // nil for Concordance, Links, Bookmarks
  QWidget* Focus_Control = nullptr;  // nil for Concordance
  int32_t Minimum_Height = 0;
  TScroll_Box* Work_List = nullptr;  // Bibles, Commentary
  TSub_Panel_Frame* Panel = nullptr;  // nil for Concordance
  TVLDR_Speed_Button* Pathmark_Button = nullptr;
  TVLDR_Speed_Button* Cross_Reference_Button = nullptr;
  T2D_Menu* Item = nullptr;
};

class TLeft_Panel : public QWidget {
 public:
  explicit TLeft_Panel(QWidget* owner);
  ~TLeft_Panel() override;

  int32_t Hot_Item = -1;
  T2D_Menu* Menu = nullptr;
  QWidget* Inner_Panel = nullptr;
  QWidget* Client_Panel = nullptr;
  TVLDR_Caption_Button* Scroll_Up_Button = nullptr;
  TVLDR_Caption_Button* Scroll_Down_Button = nullptr;
  QWidget* Size_Buttons = nullptr;
  TVLDR_Speed_Button* Shrink_Button = nullptr;
  TVLDR_Speed_Button* Anchor_Button = nullptr;
  bool Shrunk = false;
  bool Anchored = false;
  bool Was_Shrunk = false;
  TVLDR_Caption_Button* Pressed_Scroll_Button = nullptr;
  QTimer* Scroll_Timer = nullptr;
  std::vector<TSub_Panel> Sub_Panels;
  bool Synchronising = false;
  TXTree_View* Books_Tree = nullptr;
  TXTree_View* Greek_Hebrew_Tree = nullptr;
  TXTree_View* Links_Tree = nullptr;
  TXTree_View* Topics_Tree = nullptr;
  TXTree_View* Media_Tree = nullptr;
  T2D_Menu* Links_Item = nullptr;
  T2D_Menu* Search_Item = nullptr;
  int32_t Glyph_Width = 0;
  int32_t Bibles_Index = -1, Concordance_Index = -1, Topics_Index = -1, Commentary_Index = -1,
          Greek_Hebrew_Index = -1, Books_Index = -1, Media_Index = -1, Links_Index = -1, Bookmarks_Index = -1;
  bool Updating = false;
  bool Text_Typed = false;
  TVLDR_Caption_Button* Word_List_Button = nullptr;
  TVLDR_Caption_Button* Topic_List_Button = nullptr;
  TVLDR_Caption_Button* Media_List_Button = nullptr;
  TVLDR_Speed_Button* Greek_Hebrew_Switch = nullptr;
  // The three drop-down lists (topics, media subjects, dictionary words).
  QWidget* Topic_List = nullptr;
  QWidget* Media_List = nullptr;
  QWidget* Word_List = nullptr;
  // The control whose width shrinking and restoring set (nullptr: the panel itself), and the
  // main client control that auto-hide lets the panel float over.
  QWidget* Host = nullptr;
  QWidget* Main_Client = nullptr;
  // Told after the panel shrank or was restored, or anchored, with whether the main client control
  // stands beside the panel (false: the panel floats over it); the host lays itself out again.
  std::function<void(bool beside)> On_Main_Client_Align;
  // Runs a global command (the Concordance and Search items).
  std::function<void(int32_t number)> On_Global_Command;
  // The modifier keys a scroll tick reads; replaced by tests.
  std::function<Qt::KeyboardModifiers()> Modifier_Source;
  // Whether auto-hide is on; reads "UI\Auto_Hide_Navigation" unless replaced.
  std::function<bool()> Auto_Hide;

  TSubpanels1* Subpanels = nullptr;

  // ---- Operations ----
  void Toggle_Shrink();
  void Anchor_Click();
  void Show_Size_Buttons(bool visible);
  void Focus_Open_Sub_Panel();
  bool Owns_Window(const QWidget* widget) const;
  void Hide_Popup_Lists();
  // Every application event the main form's hook sees, keys included while the keyboard focus
  // is in the panel or the menu is in keyboard mode; true when it was eaten.
  bool Mouse_Message(QObject* target, QEvent* event);
  void Sub_Panel_Opened(T2D_Menu* item);
  void Panel_Resize();
  void Scroll_Timer_Fired();
  void Scroll_Button_Down(TVLDR_Caption_Button* button);
  void Scroll_Button_Up();
  // Whether the panel floats over the main client control (auto-hide opened it).
  bool Floating() const { return floating_; }
  // The sub-panel of a menu item; nullptr for an item without one (Search).
  TSub_Panel* Sub_Panel_Of(const T2D_Menu* item);
  // The captions of the menu's items in order.
  std::vector<std::string> Item_Captions() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  T2D_Menu* New_Panel_Menu_Item(const std::string& caption, const std::string& glyph);
  TVLDR_Speed_Button* New_Panel_Button(QWidget* parent, const std::string& name, int32_t images);
  void Set_Glyph_Caption(const std::string& text, TVLDR_Speed_Button* button);
  TSub_Panel& Add_Sub_Panel(T2D_Menu* item, TSub_Panel_Frame* panel, const std::string& hint_name,
                            const std::string& default_hint, int32_t& index);
  void Finish_Sub_Panel(TSub_Panel& sub, T2D_Menu* item, const std::string& hint_name, const std::string& default_hint);
  void Add_Command_Buttons(TSub_Panel& sub, const std::string& prefix, const std::string& first_hint,
                           const std::string& second_hint, const std::string& disabled_hint, QWidget* beside);
  void Add_Reference_Buttons(TSub_Panel& sub, const std::string& sample_xref, const std::string& sample_pmk,
                             const std::string& disabled_xref, const std::string& disabled_pmk);
  void Add_Multipane_Buttons(TSub_Panel& sub);
  TXTree_View* New_Tree(TSub_Panel_Frame* panel, const char* name, bool object_mode);
  void Build_Bibles();
  void Build_Concordance();
  void Build_Topics();
  void Build_Commentary();
  void Build_Greek_Hebrew();
  void Build_Books();
  void Build_Media();
  void Build_Links();
  void Build_Bookmarks();
  void Lay_Out_Scroll_Buttons();
  int32_t Client_Height() const;
  void Set_Main_Client_Beside(bool beside);
  bool Focus_Inside() const;
  // The test hook VELDARO_NAVIGATION_DUMP=FILE: after every change of layout, opening, shrinking
  // and scrolling the panel's state is written to FILE (beside it first, then renamed): the item
  // captions, each caption's screen rectangle, the open and hot items, whether shrunk, the arrow
  // buttons' rectangles and states, the open sub-panel's focus control's rectangle and whether it
  // has the focus, the menu's top, height and the client height.
  void Dump_State();

  uint32_t colour_ = 0;
  bool resizing_ = false;
  bool floating_ = false;
  bool in_resize_ = false;
};

}  // namespace app_shell
