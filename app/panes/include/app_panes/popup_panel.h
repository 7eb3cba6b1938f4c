#pragma once
// The popup panel: a pane that keeps a stack of content panes, one level per piece of information
// the user pointed at (a footnote, a cross reference, a Strong's number, ...), newest first. The
// level on view is the panel's content and gives the panel its caption; Back goes to the level
// before it, Home to the first. A pane's own popup panel below its splitter and the popup area of
// a document window are both such panels; the second is the one pane of the "Popup Template"
// (category -34), whose commands reach the panel with their raw codes and are taken modulo 500.
#include <cstdint>
#include <string>
#include <vector>

#include "app_script/execute_script.h"
#include "app_script/pane_control.h"

class QLabel;

namespace app_panes {

inline constexpr int32_t POPUP_BASE_CODE = 16500;
inline constexpr int32_t POPUP_CATEGORY = -34;
// The template's own commands: Back, reopen behind, caption of a level's new work, Home, focus of
// a level.
inline constexpr int32_t POPUP_BACK = 156;
inline constexpr int32_t POPUP_REOPEN_BEHIND = 157;
inline constexpr int32_t POPUP_LEVEL_WORK_CHANGE = 158;
inline constexpr int32_t POPUP_HOME = 159;
inline constexpr int32_t POPUP_LEVEL_FOCUS = 160;
// Script_Open_To_Full_Window of the category (the button and menu entry of code 16645).
inline constexpr int32_t OPEN_TO_FULL_WINDOW = 145;

// How a newly opened pane joins the stack: true pushes it on the levels there are, false makes it
// the only level. Operations that open popups for a pane of their own set it for the time they
// run and put it back afterwards.
extern bool Popup_Stacking;

// Message 362 ("Level $1") for a count of levels.
std::string Level_Text(int32_t levels);
// The text of the one level indicator, shared by all popup panels: the count of the panel that
// last opened, went back or went home.
const std::string& Level_Label_Text();

// The level indicator on toolbar 0 that the "Popup Template" registration made ("Level"); it
// shows Level_Label_Text from then on. nullptr before the registration or after the label went.
QLabel* Level_Label();
// Makes the label the level indicator (nullptr: none); it shows the current text at once.
void Set_Level_Label(QLabel* label);

// The "Popup Template" registration: on toolbar 0 in group "Popup_Template" the level
// indicator, the Back (16656) and Home (16659) buttons created disabled and a spacer; on toolbar
// 2 the open-in-a-full-window button (16645) followed by a spacer, and a spacer on toolbar 0
// after it; the hidden submenu "Popup" with the three commands (Back and Home created
// disabled). The template's class takes the group and the submenu. Without the main window's
// command shell only the class is filled; without the class nothing is made.
void Register_Popup_Template();

class TPopup_Panel final : public app_script::TVLDR_Control {
 public:
  // No border, no caption, no work; parented to the owner.
  explicit TPopup_Panel(app_script::TVLDR_Control* owner);
  // Script_Done runs here, while the panel is still whole: the levels are forgotten and the
  // panel leaves its template, so the Done the pane sends as it goes reaches no command of the
  // template (which would come back to this half-destroyed panel without end).
  ~TPopup_Panel() override;

  // The control factory of a pane's own popup panel: the content becomes the newest level and
  // the panel's content, the level before it is hidden and the panel takes its caption.
  void Add_Content(app_script::TVLDR_Control* content, uint8_t kind);
  // Drops the levels down to the oldest (each retired), shows that one and takes its caption.
  void Clear_Stack();
  int32_t Stack_Count() const { return int32_t(levels_.size()); }
  // Level `index`, newest first (0 is the one on view); nullptr outside.
  app_script::TVLDR_Control* Stack_Item(int32_t index) const;

  // The window's popup area: script name "Popup Template", pane events 20, 1, 7, 6, 42 and 8 bound
  // to the template's codes, a Close button on the caption, the level indicator at 1, and the
  // focus destination when the panel stands in a window.
  void Build_Panel();
  // Script_Open with the fully built pane P: with no level or while Popup_Stacking, P becomes the
  // newest level; otherwise every level goes (Back down to the oldest, P put behind it, Back once
  // more) and P is the only one. P is made the panel's content, the level behind it hidden, a
  // Bible pane's short caption switched, the caption rule applied, P's dispatches linked to the
  // panel, Back and Home set, P's work change and focus notified to the panel, P focused, the
  // level count shown.
  void Open_Level(app_script::TVLDR_Control* pane);
  // With more than one level: the newest is hidden, forgotten and queued for freeing, the one
  // behind it shown and captioned (a lexicon level takes its caption as its reference text) and
  // made the focus destination; Back and Home set. The level count is shown in any case.
  void Back();
  // Reopen behind, for a pane whose content is an editor: the editor's current key of the pane's
  // work and kind is opened through the category-pane request from the panel; when that added a
  // level on top, the level that was on view goes back on top (shown, the focus destination) and
  // the new one waits behind it, hidden. Back and Home are set and the level count shown.
  void Reopen_Behind(app_script::TVLDR_Control* pane);
  // Back until one level is left; a lexicon level's reference text is its caption up to the
  // first "(" without the blanks before it.
  void Home();
  // The close button of `pressed`: a level's own with two or more levels acts as Back; otherwise
  // the whole popup area closes (Script_Popup unchecked, the window's Close_Popup_Panel hook or
  // the panel's parent hidden).
  void Close(app_script::TVLDR_Control* pressed);
  // The caption rule: the caption of the pane on view when it holds "(", else that caption, " (",
  // the short name of the pane's work and ")".
  void Apply_Caption_Rule(app_script::TVLDR_Control* pane);
  // A dispatch reaching the panel: handled only when the panel is in a popup and the dispatch is
  // of footnotes (DK_Footnote); true when it was handled.
  bool Accept_Dispatch(uint8_t kind) const;
  // The panel is in a popup: footnote dispatches reach it.
  bool In_Popup_Mark = false;

  // The command entry: a code of the template's block (16500 to 16999, as the popup category's
  // commands arrive) is the template's command of that number modulo 500 (Popup_Command), and so
  // are the bound pane events 1, 6, 7, 20 and 42 sent bare; any other code, the bare global
  // numbers 156 to 499 among them, goes the way of every pane.
  void Send_Command(int32_t code, app_script::TScript_Cell& cell) override;
  using TVLDR_Control::Send_Command;
  // Commands of the template: 1 forgets the levels, 6 a dispatch (Accept_Dispatch), 7 Open_Level
  // of the open record's target, 8 the built-in focus handling and 16645 enabled unless the panel
  // is in a popup, 20 Close (the cell: the pane whose button was pressed), 42 the caption rule on
  // the level on view, 156 Back, 158 the caption renewed from the level's work, 159 Home, 160
  // 16645 enabled (a level took the focus), 157 Reopen_Behind (the cell: the pane); any other
  // number to the built-in handler.
  void Popup_Command(int32_t number, app_script::TScript_Cell& cell);

  // How the window takes its popup area away (nullptr: the panel's parent is hidden).
  std::function<void(TPopup_Panel&)> On_Close_Area;

 private:
  void Show_Level_Count();
  void Update_Back_Home();
  void Pop_Newest(bool home);

  std::vector<app_script::TVLDR_Control*> levels_;
};

}  // namespace app_panes
