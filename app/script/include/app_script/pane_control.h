#pragma once
// The pane control: every document window is a tree of panes, and every pane (Bible pane,
// commentary pane, search-result pane, the popup panel) is a TVLDR_Control or derives from it.
//
// A pane is a script control over the constraint layout with
//   - a caption strip (hidden with height 0 for a pane made by Create, the system caption height
//     less one for a pane made for a work with its caption shown) and a close button on it, as
//     high as the caption less 2 (never below 1) and as wide as high;
//   - one content control (as a rule the program's editor control) whose four edges follow the
//     pane, except that its top stays below the caption, its bottom above a visible popup
//     splitter and its right edge left of the multipane scroll bar;
//   - child panes side by side, in a grid (multipane: up to 8, an even number above 3, rows of
//     two) or on tabs, and a popup panel below a splitter;
//   - a tools list recording the command states it set (app_core/command_state.h).
// Panes are kept in a program-wide list while they exist; Last_Active_Pane is the pane made
// active last, cleared when it goes.
//
// A command whose number lies in another template's block at 156 or above is not the pane's: it
// runs as the global id (-1, number) through Run_Script_For_Command and never reaches the pane's
// handler.
//
// Window handles are never re-created: moving panes between tabs and side by side re-parents
// them and lays them out again.
#include <QPointer>
#include <functional>
#include <utility>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_script/dispatcher.h"
#include "app_script/pane_position.h"
#include "app_script/pane_shell.h"
#include "app_script/reference_boxes.h"
#include "app_script/script_control.h"
#include "app_core/command_state.h"
#include "app_core/pane_framework.h"
#include "engine_api/tag.h"
#include "engine_navigate/iterator_position.h"

class QFileDialog;
class QMenu;

class Tattachment_list_api;

namespace app_core {
class TSearch_Hit_List;
}  // namespace app_core

namespace display {
class TCaption_Button;
class TVLDR_Splitter;
class TVLDR_Virtual_Editor;
class TKey_Translator;
class TGeneric_Iterator;
class TRender_Interface;
struct TClicked_Reference;
}  // namespace display

namespace app_script {

class TFind_Dialog;

// The most blank characters a copied or printed selection may hold.
inline constexpr int32_t COPY_LIMIT_BLANKS = 23890;

// Built-in commands of the pane.
enum : int32_t {
  Script_Defocus = 9,
  Script_Size = 10,
  Script_Close_Window = 11,
  Script_Sibling_Focus_Change = 12,
  Script_Activate_Text = 17,
  Script_Properties = 18,
  Script_Select = 19,
  Script_Close_Button = 20,
  Script_Child_Reference_Work_Change = 31,
  Script_Caret_Moved = 33,
  Script_Scrolled = 34,
  Script_New_Child = 35,
  Script_Visibility = 39,
  Script_Child_Caption_Change = 42,
  Script_Child_Size_Change_Notice = 51,
  Script_Copy = 54,
  Script_Reference_Works_Change = 61,
  Script_Change_Reference = 79,
  Script_Focus_Next = 89,
  Script_Focus_Prior = 90,
  Script_Child_Reference_Change = 91,
  Script_Reload_RSK = 97,
  Script_Selection_Changed = 98,
  Script_Pane_Added = 99,
  Script_Remove_Pane = 100,
  Script_Add_Pane = 102,
  Script_Toggle_Multipane_Link = 103,
  Script_Toggle_Multipane_Paging = 104,
  Script_Request_Caption_Change = 95,
  Script_Toggle_Footnote = 110,
};

// What a pane answers a request to close or to change its reference.
enum TClose_Action : uint8_t { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

// The pane's flags.
enum : uint8_t {
  PANE_ACTIVATING = 1,
  PANE_IN_DISPATCHER = 2,
  PANE_DESTROYING = 4,
  PANE_APPLYING_KEY = 8,
  PANE_FOCUSED = 16,
};

// One constraint the pane set for a child (relation 4 throughout); a null target is the pane.
struct TPane_Constraint {
  QWidget* Control = nullptr;
  int32_t Edge = 0;
  int32_t Relation = 4;
  QWidget* Target = nullptr;
  int32_t Target_Edge = 0;
  int32_t Offset = 0;
};

// The geometry of one child in a layout record.
struct TChild_Bounds {
  int32_t Left = 0, Width = 0, Top = 0, Height = 0;
  bool Visible = false;
};

// A pane's layout record in the window layout stream, integers 32-bit little-endian, a text its
// length as an integer and that many bytes: template base code, work index, data kind, key,
// category index, layout text, reference text, then for every child control in child order its
// left, width, top, height and visible (0 or 1). The data kind, key and reference text are those
// of the key pane: the pane itself, or while the key is -1 and the content is a pane, that
// content pane followed down (the reference text is the last non-empty one met on the way).
// As read back: every length and count checked.
struct TPane_Layout_Record {
  int32_t Template_Base = 0;
  int32_t Work = -1;
  int32_t Data_Kind = 0;
  int32_t Key = -1;
  int32_t Category = -1;
  std::string Layout_Text;
  std::string Reference_Text;
  std::vector<TChild_Bounds> Children;
};

class TVLDR_Control : public TScript_Control, public app_core::TPane_Face {
 public:
  // A pane without a work, its caption hidden with height 0.
  explicit TVLDR_Control(QWidget* owner = nullptr);
  // A pane for a work (-1 for none): one use of the work's catalogue entry is taken.
  static TVLDR_Control* Create_For_Work(QWidget* owner, bool border, bool caption_shown, int32_t work);
  ~TVLDR_Control() override;

  // ---- The command road ----
  void Send_Command(int32_t code, TScript_Cell& cell) override;
  using TScript_Control::Send_Command;
  TScript_Control* New_Instance(QWidget* owner) const override;
  bool Pane_Work(int32_t& work) const override;
  bool Refuses_Change() const override { return Change_Action == caNone; }
  // The pane's own commands of the built-in handler that this layer answers: Script_Size (the
  // grid), Script_Add_Pane, Script_Remove_Pane, Script_Toggle_Footnote.
  void Handle_Command(int32_t code, TScript_Cell& cell) override;

  TClose_Action Close_Action = caNone;
  TClose_Action Change_Action = caNone;

  // ---- What the core asks of a pane ----
  std::string Script_Class_Name() const override { return Script_Name(); }
  std::string Pane_Caption_Text() const override { return Caption_Title(); }
  // Set from the end of Script_Focus to the end of Script_Defocus.
  bool Active_Mark() const override { return (Flags & PANE_FOCUSED) != 0; }
  // A caret movement that was waiting for the pane: Script_Caret_Moved with the value.
  void Activate(intptr_t value) override;
  // The caption title: a template without a free caption ignores it unless Script_Focus runs and
  // the current pane is a child of this one. The title goes through the caption format; a pane
  // whose parent is its window gives the window its text; otherwise the parent pane hears
  // Script_Child_Caption_Change when either caption is visible, else takes the same title through
  // its own Set_Pane_Caption (so a title climbs captionless panes up to their window).
  void Set_Pane_Caption(const std::string& text) override;

  // ---- Caption and close button ----
  TCaption& Caption() const { return *caption_; }
  display::TCaption_Button& Close_Button() const { return *close_button_; }
  // The caption's height when it is visible, else 0.
  int32_t Caption_Height() const;
  bool Caption_Visible() const;
  void Set_Caption_Visible(bool visible);
  // Close button height 1 below 3, else h - 2; its width equals its height.
  void Set_Caption_Height(int32_t height);
  bool Close_Button_Visible() const { return close_button_shown_; }
  // Shown: the caption keeps a right margin of the button's width plus its top offset.
  void Set_Close_Button_Visible(bool visible);
  int32_t Client_Height_Below_Caption() const;
  // "$1" in the format stands for the title; empty: the title as given.
  std::string Caption_Format;
  const std::string& Raw_Caption() const { return raw_caption_; }
  // Sets the title through the caption format: a title that starts with the byte 0xD8 and a
  // blank keeps that prefix in front of the formatted text. Only a changed title is set; the
  // parent pane then hears Script_Child_Caption_Change, and the pane's own sheet takes the text.
  void Set_Caption_Text(const std::string& title);
  // The caption's title.
  std::string Caption_Title() const;

  // ---- Flags ----
  bool Border() const { return border_; }
  int32_t Work_Index() const { return work_index_; }
  int32_t Parsed_Bible_Reference = -1;
  int32_t Category_Index = -1;
  uint8_t Data_Kind = 0;
  int32_t Stored_Key = -1;
  std::string Reference_Text;
  // The text the pane's template keeps in the layout record.
  std::string Layout_Text;
  uint8_t Flags = 0;
  bool Skip_Focus() const { return skip_focus_; }
  void Set_Skip_Focus(bool skip);
  bool Subordinate() const { return subordinate_; }
  bool Not_Subordinate() const { return !subordinate_; }
  void Set_Subordinate(bool subordinate);
  TVLDR_Control* Linked_Pane = nullptr;
  TVLDR_Control* Popup_Owner = nullptr;
  QPointer<QWidget> Header_Control;
  // A control below the grid of a group pane (a study-note splitter): while it shows, the grid's
  // rows end at its top.
  QPointer<QWidget> Footer_Control;
  std::string Group_Script_Name;

  // ---- Content and children ----
  QWidget* Content() const { return content_; }
  // Parents, enables and gives TabStop to the control, tells it to wrap its caret, then makes
  // it the active child.
  void Insert_Content(QWidget* control);
  // The previous content's constraints go; the control's four edges follow the pane.
  void Set_Active_Child(QWidget* control);
  // Unless the content is an editor control already, makes one, inserts it and makes it
  // read-only; answers it.
  display::TVLDR_Virtual_Editor* Ensure_Editor();
  display::TVLDR_Virtual_Editor* Editor() const;
  // The first windowed child that is neither the caption nor the page control.
  QWidget* Find_Content_Child() const;
  TVLDR_Control* Parent_Pane() const;
  std::string Parent_Script_Name() const;
  TVLDR_Control* Named_Ancestor() const;
  // The first child pane, directly or on a page, whose script name is the name.
  TVLDR_Control* Find_Child_By_Name(const std::string& name) const;

  TVLDR_Control* Add_Child_Pane(int32_t work, bool caption_shown, bool border);
  TVLDR_Control* Add_Editor_Child(int32_t work, const std::string& caption);
  TVLDR_Control* Add_Blank_Child(bool caption_shown, bool border);
  TVLDR_Control* Add_Editor_Pane(int32_t work, bool border);

  // ---- Layout (pane_layout.cpp) ----
  // Ties an edge (relation 4, a null target for the pane) with the redirections around the
  // caption, the popup splitter and the scroller, and records it.
  void Add_Constraint(QWidget* control, int32_t edge, int32_t offset, int32_t target_edge, QWidget* target,
                      int32_t relation = 4);
  void Remove_Constraint(QWidget* control, int32_t edge);
  const std::vector<TPane_Constraint>& Constraint_List() const { return constraints_; }
  void Renew_Constraints();
  bool Is_Tabbed() const;
  void Set_Tabbed(bool tabbed);
  TVLDR_Page_Control& Page_Control() const { return *page_control_; }
  TVLDR_Sheet* Own_Tab_Sheet() const { return own_sheet_; }
  void Place_Child(TVLDR_Control* child);
  void Set_Pane_Visible(bool visible);
  bool Multipane() const { return multipane_; }
  // The multipane grid's vertical scroll bar; nullptr outside multipane. It is the grid's only
  // vertical bar: the editors of its panes have none of their own, and it drives the editor of
  // the pane added first until another pane of the grid is activated.
  QWidget* Scroller() const { return scroller_; }
  // The editor the multipane scroll bar drives (nullptr none).
  QWidget* Scrolled_Content() const { return scrolled_content_; }
  // The editor (nullptr: none) takes the multipane scroll bar; the editor that had it loses it.
  void Take_Scroll_Bar(display::TVLDR_Virtual_Editor* editor);
  void Set_Multipane(bool on);
  bool Multipane_Link() const { return multipane_link_; }
  void Set_Multipane_Link(bool on);
  int32_t Child_Pane_Count() const;
  // The (n+1)-th child pane; a negative n: the current focus child when a pane, else the first.
  TVLDR_Control* Child_Pane(int32_t n) const;
  TVLDR_Control* Add_Grid_Pane(int32_t work);
  void Remove_Grid_Pane();
  void Layout_Grid();
  void Update_Pane_Count_Commands();
  void Show_Popup_Panel(bool show);
  TVLDR_Control* Popup_Panel() const { return popup_panel_; }
  display::TVLDR_Splitter* Popup_Splitter() const { return popup_splitter_; }
  TVLDR_Control* Build_Popup_Content(int32_t work, uint8_t kind, int32_t key);
  int32_t Next_Grid_Work();
  // Saved bounds of a child pane while it sits on a tab.
  QRect Saved_Bounds;
  bool Saved_Caption_Visible = true;

  // ---- Command states (pane_states.cpp) ----
  app_core::TTools_List& Tools_List() { return tools_list_; }
  const app_core::TTools_List& Tools_List() const { return tools_list_; }
  // The state goes to the shared menus and toolbars at once while the pane is the focused one,
  // and always into the tools list; a number below 156, or of the pane's own block, also sets
  // the pane's suppression of that command to the opposite (a disabled built-in command is not
  // carried out by the pane).
  void Enable_Command(const TScript_Id& id, bool enabled);
  void Check_Command(const TScript_Id& id, bool checked);
  bool Is_Command_Enabled(int32_t slot) const { return !tools_list_.Test(slot, app_core::TTools_List::DISABLED); }
  bool Is_Command_Checked(int32_t slot) const { return tools_list_.Test(slot, app_core::TTools_List::CHECKED); }
  // The pane made active last: its reference text becomes the key text that macros read
  // (SYSTEM_KEY_TEXT); when its work, kind, key or sub-reference changed (or with force) the
  // current context takes them and the background reference jobs start again for it.
  void Update_Current_Context(bool force);
  // Script_Focus: the tools list goes to the shared menus and toolbars (the template's own
  // slots 500 to 999 every time), the pane becomes Last_Active_Pane and, when the activation
  // changed nothing else, the current context is brought up to date.
  void Activate();
  // Script_Defocus.
  void Deactivate();
  bool Applied() const { return applied_; }
  int32_t Activation_Count = 0;
  std::string Sub_Reference_Text;

  // ---- Command-state groups (pane_command_groups.cpp) ----
  // Each state goes through Enable_Command with category -1.
  // 117 and 118 by the flag unless the work is read-only; the editing commands (123 to 138, the
  // global 263) by whether the content is a writable editor; then the Bible-insert commands.
  void Update_Editing_Commands(bool enabled);
  // With a writable editor only: 115 enabled when the selection holds text without markup that
  // is a valid Bible reference.
  void Update_Bible_Insert_Commands();
  // Without keep_navigation 27 and 28 disabled; the editing commands; the paste commands.
  void Update_Navigation_Commands(bool enabled, bool keep_navigation);
  // The paste commands enabled when the clipboard holds text and a study note is being edited.
  void Update_Paste_Commands();
  // 114 checked by the auto-tag preference, enabled for a writable editor.
  void Update_Auto_Tag_Command();
  // 140, 117, 118, 52 and 249: disabled without content, else enabled when the pane has a work
  // that is not read-only and the content is an editor with a data source.
  void Update_Content_Commands();
  // For an editor over a text-section iterator: 47 and 48 by whether a tag of the type lies after
  // and before the position, 45 and 46 the same for any tag, 65 and 66 for Strong's numbers, 49
  // and 50 for verses.
  void Update_Tag_Commands(const Titerator_position& position, uint32_t offset, Ttag_type type);
  // Update_Tag_Commands at the editor's caret for verses (nothing for another content).
  void Update_Tag_Commands_At_Caret();
  // 47 and 48, 45 and 46, 49 and 50 disabled.
  void Disable_Tag_Commands();
  // A content's data changed (child command 65527): an editor without a data source disables the
  // tag commands, one over a text-section iterator sets 45, 46, 49 and 50 at its caret; then the
  // content commands, and while the pane is focused the bookmark command.
  void Update_Embedding_Commands(QWidget* content);
  // 241: no editor disables it; an editor over a text-section iterator enables it unless a note is
  // being edited; any other data source disables it on the shared tools only.
  void Update_Bookmark_Command();
  bool Has_Writable_Editor() const;

  // ---- Activation states (pane_activation.cpp) ----
  // Set by the first activation, cleared by the next ones.
  bool First_Activation() const { return first_activation_; }
  // Before the tools list is applied: on a later activation the content of a popup enables 28
  // and 27 by whether its work has a key before and after its key; on the first activation 25
  // and 26 by whether the
  // template's work box has another work to step to (never for a book pane while book panes keep
  // one work); 110 checked when the popup panel shows (always for a subordinate pane) and enabled
  // for an editor over a work; 181 disabled.
  void Activation_Opening_States(bool first);
  // After it: 58 and 59 by the template's display-navigation rule, auto-tag, bookmark and
  // content commands, Script_Alignment with the content, 181 by the template, the tag commands at
  // the caret (or disabled), 211, the print commands, 56 and the paste commands.
  void Activation_States();
  // 181 by the template and the work (as an activation sets it) and 211 by "Hide search" under a
  // window that hides its search pane; in the tools list, and on the shared tools while the pane
  // is focused. The preferences call it for every open pane when "Hide search" changes.
  void Update_Search_Commands();
  // The parent hears the child-focus change (0) and the window's root pane
  // Script_Window_Child_Focus_Notification with the pane.
  void Activation_Closing_Notices();
  // A focus destination that is the pane or a direct child of it is cancelled; unless the pane
  // is being destroyed its parent hears the child-focus change (65535).
  void Deactivation_States();
  // The labels the pane owns with their texts: an applied pane sets the text at once; the text
  // replaces the label's entry or is added with it.
  void Set_Label_Text(QObject* label, const std::string& text);
  void Apply_Labels() const;
  std::vector<std::pair<std::string, QPointer<QObject>>> Label_List;

  // ---- Upkeep (pane_upkeep.cpp) ----
  // Script_Reference_Works_Change: a listed work with data of the template's kind joins a
  // non-empty works list (once), any other leaves it; a work entered at the pane's own index
  // moves the pane's index one on.
  void Reference_Works_Changed(int32_t work);
  // The pane's height becomes the height plus the content's top and bottom margins plus the
  // visible caption.
  void Set_Content_Height(int32_t height);
  // The template's key box (only when it can take the focus, or in the tabbed arrangement) and
  // work box take the focus; nothing while the pane goes or without a script name.
  void Send_Focus_Reference() override;
  void Send_Focus_Reference_Work() override;
  // The linked pane is hidden, with the first splitter among the parent pane's children, and the
  // parent pane lays itself out again (Script_Size); the window shell uses it before making the
  // pane fill its parent.
  void Hide_Linked_Pane();
  // The system's settings changed (Qt's style change): a line "WM_WinIniChange in " and the
  // script name in the log (Windows), and the close button centred on the caption again.
  void System_Settings_Changed();

  // ---- Layout record (pane_record.cpp) ----
  // The key of the pane (its stored key); the key pane follows content panes down while the key
  // is -1.
  virtual int32_t Pane_Key() const { return Stored_Key; }
  void Write_Pane_Layout(std::string& stream) const;
  // Reads one record of a pane with that many layout children at the offset, which moves past
  // it; false for a damaged record (the offset is then left where it was).
  static bool Read_Pane_Layout(const std::string& stream, size_t& offset, int32_t child_count,
                               TPane_Layout_Record& record);
  // Read_Pane_Layout for this pane; a damaged record writes "Damaged pane layout record for " and
  // the script name to the log (Errors) and answers false, the pane keeping its default layout.
  bool Read_Layout(const std::string& stream, size_t& offset, TPane_Layout_Record& record);
  // Places the children by the record's child bounds (as far as both have children).
  void Apply_Child_Bounds(const TPane_Layout_Record& record);

  // The pane's child controls that a layout record describes, in child order.
  std::vector<QWidget*> Layout_Children() const;

  // ---- Messages, keys and focus (pane_messages.cpp) ----
  // What a caret movement in the content does: sent at once, sent (through the caret queue when
  // there is one) or ignored.
  enum TCaret_Movement_Mode : uint8_t { CMM_Normal, CMM_Immediate, CMM_Ignore };
  TCaret_Movement_Mode Caret_Movement_Mode = CMM_Normal;
  // The pane's own key bindings; without them the template's are used.
  std::unique_ptr<display::TKey_Translator> Key_Translator;
  // The program message of that index, as the pane answers it.
  intptr_t Default_Handler(int32_t index, intptr_t word, intptr_t parameter);
  // A content event: 65527 to 65535 by their meaning, a negative code a pane command (or a macro
  // command from 268435456 up), any other number an error in the log.
  void Child_Command(int32_t code, QWidget* sender);
  // A key the content did not use: Tab moves the focus, a bound key runs its commands in the
  // translator's order (a command whose slot is disabled in the tools list skipped), an unbound
  // key goes to the parent. The translator is the pane's own, else its template's, else the
  // global one; it is asked for codes below 128 as they are, for a code of 128 to 255 (a
  // virtual key) the character its key types unshifted when it types one.
  void Key_Down(uint8_t shift, int32_t key);
  // Enter on the pane's read-only text that has the keyboard: Script_Activate_Text for it; false
  // (nothing done) elsewhere.
  bool Activate_Text_At_Caret();
  // The key text of the id's binding for menus ("" when none).
  std::string Command_Key_Text(const TScript_Id& id);
  void Focus_Next() { Focus_Step(true); }
  void Focus_Prior() { Focus_Step(false); }
  void Focus_Child();
  QWidget* Focus_Candidate() const;
  // The program's entered-control chain reached the pane: its caption is drawn active and, when
  // it was not, the pane sends itself Script_Focus.
  void Entered();
  // The chain left the pane (once it was activated): the caption is drawn inactive and, with the
  // defocus switch on, the pane sends itself Script_Defocus.
  void Left();
  bool Activated_Once() const { return activated_once_; }
  QWidget* Current_Focus_Child() const { return current_focus_child_; }

  // ---- Work, keys and navigation (pane_works.cpp) ----
  // Switches the pane to the work (nothing when it is the current one): the last dispatched key
  // is forgotten, one use of the old work released and one of the new taken (none for -1), and
  // the parent pane hears of the change (Script_Child_Reference_Work_Change with this pane).
  void Set_Pane_Reference_Work(int32_t work);
  // The works the pane steps through; empty: the works of its category's bookshelf.
  std::vector<int32_t> Works_List;
  // What the pane is to show when it next binds its key box: a key of 0 or more, a text.
  int32_t Pending_Key = -1;
  std::string Pending_Reference_Text;
  int32_t Last_Dispatched_Key = -1;
  // The key the pane stands at: the pending key when there is one, else the stored key.
  int32_t Key_Value() const { return Pending_Key >= 0 ? Pending_Key : Stored_Key; }
  // Stores the key; while the pane does not show it (not focused) it becomes the pending key, and
  // a stored key equal to the one shown drops a different pending key.
  void Store_Key_Value(int32_t key);
  // A pending key or reference text is applied (moved to the stored key and reference text) as
  // the pane becomes active; answers whether one was.
  bool Apply_Pending_Key();
  // The next (previous) work after the given one: from its place in the works list (the front
  // when it is not listed) the list is walked forward (backward), round its end, to the next work
  // that is available for the pane's data kind; a list whose other works are all unavailable
  // gives the work itself. Without a list, the next (previous) work of the pane's category.
  int32_t Next_Work(int32_t work) const;
  int32_t Previous_Work(int32_t work) const;
  // Steps the pane to the next (previous) work, as Script_Next_Reference_Work and
  // Script_Previous_Reference_Work do, when the pane and its linked panes allow a change. A Bible
  // pane (data kind 3) goes on through the works in that direction until one holds the verse of
  // its reference text or a nearest verse of its book (the reference text becomes that verse's),
  // and stays on its work when the walk comes round. Answers whether the work changed.
  bool Step_Work(bool forward);
  // Whether the pane allows a change of reference: Script_Change_Reference with the flag leaves
  // Change_Action other than caNone.
  bool Query_Change(bool flag);

  // ---- Panes that follow each other (pane_dispatch.cpp) ----
  // Dispatch modes (the dispatch's link kind): a plain move, a search-hit move.
  static constexpr uint8_t DISPATCH_MOVE = 1;
  static constexpr uint8_t DISPATCH_SEARCH_HIT = 4;
  // A dispatch whose work is another non-negative one does not apply to a pane that keeps to
  // its own work.
  bool Own_Work_Only = false;
  // The pane becomes the focus destination when a dispatch moves it.
  bool Focus_On_Dispatch = false;
  // Set while the pane passes a test dispatch on (its children and links are asked, not moved).
  bool Test_Guard = false;
  // The editor key and caret offset the pane last reported.
  int32_t Editor_Key = -1;
  int32_t Editor_Offset = -1;
  // Script_Key_Changed's sender: with the flag the content's key goes to the linked panes first
  // (Dispatch_Key_Change), then the command runs.
  void Send_Key_Changed(bool answer_wanted) override;
  // Script_Dispatcher's sender: nothing while the pane is already inside it.
  void Send_Dispatcher(QWidget* source, int32_t work, int32_t paragraph, const std::array<uint32_t, 4>& reference,
                       const std::string& text, uint32_t offset, uint32_t key, uint8_t link_kind,
                       uint8_t kind) override;
  // The editor's key to the linked panes: nothing for the key dispatched last (except from a
  // verse commentary, whose key always goes) or when a linked pane refuses the change. A verse
  // commentary key goes as the Bible key of its first verse with work -2 and kind DK_Bible;
  // any other as the editor's kind in the pane's work.
  void Dispatch_Key_Change();
  // Script_Key_Changed: with the flag the current context is brought up to date and the pane's
  // key dispatched (mode DISPATCH_MOVE) when the pane has a key, a kind and a work; a pane whose
  // editor shows a work's text sent the editor's key already (Send_Key_Changed). A popup panel
  // last built for another key or work moves its content to the pane's key.
  void Key_Changed(bool flag);
  // Script_Dispatcher: the pane follows the dispatch when it applies (see the .cpp), then passes
  // it on (Forward_Dispatch).
  void Receive_Dispatch(const TDispatch& dispatch);
  // Script_Test_Dispatch: a pane the dispatch would move is asked (Script_Change_Reference with
  // the dispatch's flag); when it refuses, the asking pane's change action becomes caNone too and
  // the question goes no further. Otherwise the question is passed on.
  void Test_Dispatch(TScript_Control* asking, const TDispatch& dispatch);
  // Every child pane except the sender gets the dispatch (Script_Test_Dispatch while the test
  // guard is set, else Script_Dispatcher), then the dispatcher.
  void Forward_Dispatch(const TDispatch& dispatch);
  // Whether the dispatch would move this pane (its work or its key), by the tests Receive_Dispatch
  // makes.
  bool Dispatch_Moves_Pane(const TDispatch& dispatch) const;
  // What a dispatch that moves the pane does to it (the first part of Receive_Dispatch).
  void Follow_Dispatch(const TDispatch& dispatch);
  // The kind the pane's template shows (the pane's own kind without a template).
  uint8_t Template_Kind() const;
  // The position record of Script_Query_Pathmark_Reference_Info.
  void Get_Position(TPane_Position& position);
  // Script_Query_Pathmark_Reference_Info: a pane with a popup owner lets the owner answer (with
  // its own key when it has one); otherwise the pane's place and the target of its tag from
  // Get_Position.
  void Answer_Pathmark_Query(TPathmark_Reference_Info& info);
  // Script_Set_Reference's built-in part: a pane with a popup panel moves the panel's content to
  // its key; a pane whose template does not bind the command to a
  // script of its own, and whose editor stands elsewhere than the pane's key, takes the editor
  // there.
  void Follow_Reference();

  // ---- Search hits (pane_hit_list.cpp) ----
  // Attaches the hit list of the work (nullptr: none) with its text: the pane holds one reference
  // of the list and lets go of the one it held before; a subordinate pane hands the same to its
  // child panes and answers false; the popup panel gets the same. Answers whether the list
  // changed. The window's search pane showing the list is not the pane's.
  bool Set_Search_Hits(int32_t work, app_core::TSearch_Hit_List* list, const std::string& text, bool attach);
  // The hits the pane holds (nullptr none), their work and text.
  app_core::TSearch_Hit_List* Hit_List() const { return hit_list_; }
  int32_t Hit_List_Work() const { return hit_list_work_; }
  const std::string& Hit_List_Text() const { return hit_list_text_; }
  // The place in the window's hit list the pane took over when it was left.
  int32_t Hit_Index = -1;
  int32_t Top_Hit = 0;
  int32_t Hit_Count = 0;
  bool Hit_Count_Set = false;
  // The priority at which the hits are marked in the content's text.
  static constexpr uint32_t HIT_MARK_PRIORITY = 2;
  // The engine's mark of the hits the content shows (nullptr none); the pane holds one reference.
  Tattachment_list_api* Marked_Hits() const { return marked_hits_; }

  // ---- The current context (pane_current_context.cpp) ----
  // The Bible pane the pane's Bible references go to: from this pane up, the first pane with a
  // linked pane; under that linked pane (itself included) the first pane of kind DK_Bible.
  TVLDR_Control* Find_Bible_Pane() const;
  // Script_Current_Context: the Bible references at the caret of a pane with a Bible pane to
  // show them: one goes to the linked pane at once (dispatched as a plain move), several are
  // offered in a menu (the reference texts, hint "Set Bible pane to " and the text) and the one
  // chosen goes; none, another content or no Bible pane: the parent pane is asked. A pane with a
  // popup owner shows its own key in the owner's key box.
  void Current_Context();
  // Sends the verse to the linked pane of the Bible pane's chain as a plain Bible move, and makes
  // the Bible pane's content the focus destination.
  void Send_Bible_Reference(uint32_t verse);

  // ---- The template's shared boxes (pane_key_box.cpp) ----
  // The boxes of the pane's template; nullptr without a template or box.
  TReference_Box* Key_Box() const;
  TReference_Box* Work_Box() const;
  // The keys a selection-box key box lists, and the one selected (-1 none).
  std::vector<std::string> Key_Table;
  int32_t Key_Index = -1;
  // The box states that follow the key table: index -1 becomes 0; a table of one entry disables
  // the box; otherwise it is enabled, its previous controls off at index 0 and its next controls
  // off at the last entry; the box shows the table's text at the index.
  void Refresh_Key_Box();
  // Without a key box the text becomes the pending reference text (the reference text at once
  // while the pane is focused). With one, a focused pane shows it in the box (a selection box
  // selecting that entry), drops its pending text and sends itself Script_Key_Changed with
  // whether the text changed; an unfocused pane keeps it pending.
  void Set_Reference_Text(const std::string& text);
  // Set_Reference_Text, the key index of the text in the key table when it lists it, and with a
  // key box Script_Set_Reference.
  void Set_Pane_Key(const std::string& text);
  // The reference text the pane stands at: the one given while it did not hold the boxes (pending)
  // when there is one, else its own.
  const std::string& Pane_Reference_Text() const {
    return Pending_Reference_Text.empty() ? Reference_Text : Pending_Reference_Text;
  }
  // The pane becomes the one the boxes serve: their events come to it, a selection-box key box
  // lists its key table, the work box its works, and what the pane kept pending while another
  // pane had the boxes is shown (either counts as a key applied; answered).
  bool Bind_Boxes();
  // The boxes are left to the next pane: their events are dropped, and a reference edit's text
  // and key become the pending reference text and key, to be shown again on the next binding.
  void Unbind_Boxes();
  // The key box reported a new key (see the .cpp): refused by a linked pane, the box shows the
  // pane's reference text again; a Bible reference the work does not hold puts the box back too.
  void Key_Box_Change();
  // The work box named a work: the pane switches to it when the pane and its links allow.
  void Work_Box_New_Reference();
  // Fills the work box from the works list, selects the pane's work and enables the box only
  // with more than one work. An empty works list is first filled from the category (Fill_Works_
  // From_Category); the pane's work is added to the list when missing.
  void Fill_Work_Box();
  // Appends to the works list every work that the bookshelf of the pane's category (its folders
  // walked too) files for a kind compatible with the template's, once each, when the work is still
  // listed in the catalogue and holds that kind. When that gives none, the category becomes the
  // one of the work's category keyword when it files the pane's work for the pane's kind, else the
  // category of the template's kind when it does, else the first category that does, and is
  // walked the same way.
  void Fill_Works_From_Category();

  // ---- The sub-reference box and the key and sub-reference steps (pane_sub_reference.cpp) ----
  // The template's sub-reference box; nullptr without a template or box.
  TReference_Box* Sub_Reference_Box() const;
  // The sub-references the box lists, and the one selected (-1 none).
  std::vector<std::string> Sub_Reference_Table;
  int32_t Sub_Reference_Index = -1;
  // The pane's own sub-reference text (kept while the box serves another pane), else the box's.
  std::string Get_SubReference_Text() const;
  // A focused pane with a box shows the text there and stands at its entry; otherwise the text is
  // the pane's own, and a focused pane brings the current context up to date and sends itself
  // Script_Set_SubReference.
  void Set_SubReference_Text(const std::string& text);
  // Nothing when unchanged; a focused pane's box selects the entry.
  void Set_SubReference_Index(int32_t index);
  // Nothing when unchanged; a focused pane's selection-box key box selects the entry; then
  // Script_Key_Changed with true.
  void Set_Key_Index(int32_t index);
  // The key table a template gives its pane; a focused pane's selection-box key box lists it from
  // its first entry, enabled only with more than one; an empty table is logged ("Empty topic set").
  void Set_Key_Source(const std::vector<std::string>& table);
  void Refresh_Key_Source();
  // The works list a template gives its pane; an applied pane fills its work box again.
  void Set_Key_List(const std::vector<int32_t>& works);
  // The box states that follow the sub-reference table, as Refresh_Key_Box does for the keys.
  void Refresh_SubReference_Box();
  // The sub-reference box serves the pane (its change event, help context, list, entry and dialog
  // caption), and the pane's own text is given up to it; unbinding keeps the box's text as the
  // pane's own and drops the event.
  void Bind_Sub_Reference_Box();
  void Unbind_Sub_Reference_Box();
  // The box reported another entry: refused by the pane or a linked pane, the box goes back to
  // the pane's entry; otherwise the pane takes it and sends itself Script_Set_SubReference (and
  // Script_Focus when it is not focused).
  void Sub_Reference_Box_Change();
  // Script_Next_SubReference / Script_Previous_SubReference: one entry on (back) within the table,
  // then Script_Set_SubReference and Script_Focus; without a box messages 435 / 437 are logged.
  bool Step_SubReference(bool forward);
  // Script_Next_Reference / Script_Previous_Reference: a popup's content steps its work's keys
  // from the one its owner's key box shows (the box shows the new key, the pane stores it and 27
  // or 28 follows whether a further key exists); a pane with a selection-box key box moves one
  // entry and sends itself Script_Set_Reference and Script_Focus; a pane with neither does nothing.
  bool Step_Reference(bool forward);

  // The next and prior tag commands (45 and 46 any tag, 49 and 50 verses, 65 and 66 Strong's
  // numbers) over a content that is no editor (pane_search_hits.cpp): a content listing search hits
  // moves to the next (previous) hit of the kind that goes with the tag type (Hit_Kind_Of_Tag),
  // staying when there is none; a list box to its next (previous) item, from none the first. With
  // the preference to open tags on navigation the pane then sends itself Script_Activate_Text with
  // the content. Answers whether the content moved.
  bool Step_Content_Item(Ttag_type type, bool forward);

  // ---- Popup display (pane_popup_display.cpp) ----
  // The key and work the popup panel was last built for.
  int32_t Popup_Target_Key = -1;
  int32_t Popup_Target_Work = -1;
  // The content of the pane's popup panel (the nearest ancestor's for a pane without one);
  // nullptr when there is none.
  TVLDR_Control* Popup_Content() const;
  // The popup content goes to the key (a negative key counts as none; nothing when it stands
  // there): its key is stored and its footnotes are those of the key.
  static void Switch_Popup_Key(TVLDR_Control& content, int32_t key);
  // Shows the target key in the popup panel, answering the popup content: a subordinate pane
  // hands anything but a footnote (DK_Footnote) to its parent pane; with the footnote flag the
  // panel is shown. A negative position only moves the content to the target. Otherwise a
  // footnote, or a target or work other than the last shown, gets new content on the panel's
  // stack; the content goes to the target and the footnote whose tag value is the position is
  // selected (selection 2) at the top.
  TVLDR_Control* Show_In_Popup_Panel(int32_t target, uint8_t kind, bool footnote, int32_t position);

  // ---- Text activation (pane_text_activation.cpp) ----
  // The data kind handed to the activation of embedded links (templates set DK_Bible).
  uint8_t Embedding_Activation_Kind = 0;
  // Script_Activate_Text for the pane's editor (any other content: nothing), by the tag before
  // the caret: a word tag (Activate_Word); a footnote shows in the popup panel at the footnote (the
  // footnote kind for a subordinate pane) and the pane becomes the focus destination; a parsings
  // tag's text goes to Show_Parsings; any other tag is carried out as an embedded link with the
  // embedding activation kind (mode 3 for a verse commentary kind), and a Bible reference it
  // opened without taking the focus gives it to the Bible pane's content.
  void Activate_Text(QWidget* content);
  // The word at the position: with the preference to pop up word notes, the first popup tag within
  // the word (up to the next word tag or the paragraph's end) takes the caret and is carried out,
  // and nothing more; otherwise, with the preference to show information on words and the main
  // window shown, the global Script_Information (67) runs for the pane.
  void Activate_Word(int32_t position);
  // The parsing codes (a parsings tag's text) decoded into the parsings pane: the open command of
  // the "Parsings" template runs with the lines for new content of the popup panel (of the first
  // pane up that is not subordinate), which it answers; nothing (nullptr) for codes that filter
  // to nothing.
  TVLDR_Control* Show_Parsings(const std::string& codes);

  // ---- The pane's own commands (pane_commands.cpp, pane_find.cpp) ----
  // The cases of the built-in handler for the commands common to every template that the
  // switch of Handle_Command leaves to this layer; commands without a case do nothing.
  void Handle_Pane_Command(int32_t number, TScript_Cell& cell);
  // Script_Contents: the content's selection text, the editor's refused (empty) above
  // COPY_LIMIT_BLANKS blank characters with message 261; other contents are never limited.
  std::string Contents_Query(bool with_tags);
  // Script_Close_Window: a note with changes is asked about (Cancel keeps the pane; Yes compiles
  // it, a failed compile keeps the pane too; No drops the changes), then every child pane, the
  // first control of every page included, is asked; false when any refused.
  bool Close_Query();
  // Script_Copy_Selection_Or_Reference: the selection with its selection reference and the
  // work's source line as text, rich text and source markup; message 257 when gathering failed.
  void Copy_Selection_Or_Reference();
  // The reference text, or, while the content has an active selection whose start and end keys
  // differ: for the Bible kind the Bible range text of the two keys; for the commentary kinds
  // (6 to 9) the verse-commentary texts of every key from start to end joined by "; ".
  std::string Get_Selection_Reference();
  // Script_Refresh_Display: the editor gets a new iterator of the pane's work and kind at the
  // pane's key, with caret movements ignored meanwhile.
  void Refresh_Display();
  void Show_Find_Dialog();
  void Show_Replace_Dialog();
  // Script_Find_Found / Script_Replace_Found: the next match of the dialog's text in the range
  // its options give; message 388 when there is none.
  void Find_Next(bool from_replace_dialog);
  // Script_Replace_Replaced.
  void Replace();
  TFind_Dialog* Find_Dialog() const { return find_dialog_; }
  TFind_Dialog* Replace_Dialog() const { return replace_dialog_; }
  // The close-button guard of the top pane.
  bool Close_Button_Guard = false;

  // ---- Commands the pane hands on (pane_hand_ons.cpp) ----
  // The global command of that number through Execute_Script with the pane and the cell.
  void Run_Global(int32_t number, TScript_Cell& cell);
  // Script_Help: from the pane up, the first pane with a help context shows it (a negative one
  // as the same page without a work); none shows nothing.
  void Show_Pane_Help();
  // The program message of that index with the cell as its parameter: to the parent control, to
  // the content, to every child control.
  void Tell_Parent(int32_t index, TScript_Cell cell);
  void Tell_Content(int32_t index, TScript_Cell cell);
  void Tell_Children(int32_t index, TScript_Cell cell);
  // Script_Notify_Alternate_Caption_Change: with its caption shown the pane asks its parent pane
  // to change the caption (Script_Request_Caption_Change with the pane); without, the pane takes
  // its alternate caption.
  void Notify_Alternate_Caption_Change();
  // Script_Selection_Changed: the selection commands follow whether the content has a selection.
  void Selection_Changed();
  // Script_Toggle_Multipane_Link and Script_Toggle_Multipane_Paging: a multipane pane flips the
  // switch (the link also updates its pane-count commands); another pane hands the command to its
  // parent pane.
  void Toggle_Multipane(int32_t number);
  bool Multipane_Paging = false;
  // Script_Open_To_Full_Window for an editor: a Bible pane opens its key in a new Bible window;
  // another kind opens the pane's work, kind and key in a new window at the caret's paragraph,
  // whose text is shown there. Answers whether a pane took it.
  bool Open_To_Full_Window();
  // Script_Save_Source (pane_save_source.cpp): a save dialog titled with message 215 for the
  // work, starting at the work's file name with the extension "ktx"; the work written to the
  // chosen file as compiler source. Answers whether it was written. On the offscreen platform
  // without a chooser watcher (Set_Save_Source_Chooser_Watcher) the dialog is not shown, this is
  // logged, and nothing is written.
  bool Save_Source();
  // The data source the pane made for its editor (Refresh_Display), freed when replaced.
  std::shared_ptr<display::TGeneric_Iterator> Own_Source;

  // ---- Study-note editing (pane_notes.cpp) ----
  // The note being edited: its work, key, the reference text before editing, the editor's caret
  // place (paragraph key packed with the offset) and data source, the caption while editing.
  int32_t Note_Work = -1;
  int32_t Note_Key = -1;
  std::string Saved_Reference_Text;
  uint32_t Saved_Caret_Place = 0;
  display::TGeneric_Iterator* Saved_Iterator = nullptr;
  std::string Alternate_Caption;
  bool Alternate_Caption_Guard = false;
  // The reference text a new study note is made for.
  std::string Note_Range_Text;
  // The editor's editing mark; false for any other content.
  bool Is_Editing() const;
  void Remember_Note_Reference();
  bool Begin_Note_Edit();
  // The note's stored record (Note_Key of Data_Kind in the pane's work) rendered into the editor
  // as a free document, in place of what it held; an empty editor when the work has no such note.
  void Show_Note_For_Editing();
  // Runs the render call with the editor's program render interface (paragraph types styled as
  // the pane's work styles them), writing at the editor's insertion point.
  void Render_Into_Editor(const std::function<void(display::TRender_Interface&)>& render);
  // 6 Yes, 7 No, 2 Cancel (only 6 or 7 without cancel).
  int32_t Ask_Save(bool with_cancel);
  bool Compile_Note();
  // Low byte 1 when the caller may go on; the restore flag in the high byte when it did.
  uint16_t Query_Save_Note(bool restore);
  void End_Note_Edit();
  void Discard_Note_Edits();
  bool Has_Markup();
  void Send_Save_Edits() override { Compile_Note(); }
  // The note work is no longer the pane's: editing ends without restoring the saved iterator.
  void Lost_Key();

  // ---- Context menu, clicked references and children (pane_context_menu.cpp,
  //      pane_clicked_reference.cpp, pane_children.cpp) ----
  // Script_Properties: a pane without the focus takes it first (no menu when it cannot). The
  // shared context menu is rebuilt for the pane's script name; its "&Alignment" submenu checks
  // the entry of the content's alignment (when the content can align its text); the template's
  // own items follow a separator; an editor's tag at the caret adds the items that open it (a
  // reference: in the right pane, tabbed arrangement only, and in a new window; a Strong's number
  // likewise and the Englishman's search). The pane becomes Context_Menu_Pane and the menu pops
  // up at the mouse cursor. Answers whether it popped up.
  bool Context_Menu();
  // VLDR_Message_Child_RW_Change_Notice: the reference a clicked control stands for. Without a
  // work its key stands as given, with one the key is read from the key text in that work. A
  // Bible reference of a pane with a linked pane goes to the linked panes; anything else opens a
  // category pane for the work and kind. With a work, a search-hit dispatch (work, kind, the key
  // and its text) goes out from this pane.
  void Open_Clicked_Reference(const display::TClicked_Reference& reference);
  // The kinds of child (see Add_Child_Pane for the placing): a work child is an editor child
  // captioned "Gen 1:1"; a combination child is built at once by the combination pane's template
  // (category -23), nullptr while that template is not registered; a list child holds an enabled list box with TabStop as its active child;
  // nullptr when the window shell makes no list boxes.
  TVLDR_Control* Add_Work_Child(int32_t work, bool combination);
  // A child pane for the work built as a Bible pane by the pane builders (Build_Bible_Pane); a
  // blank child when they build none.
  TVLDR_Control* Add_Bible_Child(int32_t work, bool caption_shown, bool border);
  TVLDR_Control* Add_List_Child(int32_t work, bool caption_shown);
  // Before the pane is hidden: when the focus lies in the pane and the control that had it before
  // the pane got it lies outside, can take it and no modal window is open, that control gets it
  // back.
  void Visible_Changing();
  // The nearest ancestor pane whose popup panel holds this pane; nullptr when none. Activating
  // the pane takes the active role from that ancestor (when it has it); deactivating gives it
  // back.
  TVLDR_Control* Popup_Ancestor() const;
  // The control of the pane's window that had the focus when the focus entered the pane
  // (nullptr when it went); the caption is never remembered. Panes follow the focus from the
  // first pane made on.
  QWidget* Remembered_Focus() const { return remembered_focus_; }
  void Remember_Focus(QWidget* control);
  static void Follow_Focus_Changes();
  // ---- Printing, the tag at the caret, pictures and the information panel (pane_printing.cpp,
  // pane_caret_commands.cpp, pane_info_commands.cpp) ----
  // The cases of the built-in handler these files answer; false for any other number.
  bool Handle_Caret_And_Print_Command(int32_t number, TScript_Cell& cell);
  // Script_Print_Article: for an editor, a hidden editor holding the heading (the editor key's
  // text), the article of that key in the work (or, without a work, the editor's whole text) and
  // the work's source line is printed on the default printer under the work's full name.
  // Answers the number of pages printed.
  int32_t Print_Article();
  // Script_Print_Selection: without a selection the article; with one, the selection in place of
  // the article, unless its text holds more than COPY_LIMIT_BLANKS blanks (message 261).
  int32_t Print_Selection();
  // Script_Print: an editor draws the page it shows into the running print job, or into a job of
  // its own on the default printer when none runs. Answers whether it drew.
  bool Print_Shown_Page();
  // Script_Print_Default: the preference "Default Printing" chooses the print (an interlinear
  // pane always prints its page).
  void Print_Default(TScript_Cell& cell);
  // Script_Copy: the content's selection picture to the clipboard; false when it has none.
  bool Copy_Selection_Picture();
  // The tag just before the editor's caret (an invalid tag without an editor or a tag).
  Ttag Caret_Tag() const;
  // Script_Copy_Selection_Or_Reference without a selection: the Bible reference at the caret
  // copied as verses of the default Bible; another tag is an application error.
  void Copy_Reference_At_Caret();
  // Script_Copy_Paragraph: the caret's paragraph with the key's text and the source line.
  bool Copy_Paragraph();
  // Script_Copy_Article: the article of the editor's key with its heading and source line.
  bool Copy_Article();
  // Script_Open_Embedding_New: the tag at the caret opened in a new window (see the .cpp).
  bool Open_Tag_In_New_Window();
  // Script_Englishmans_Search: the Strong's number at the caret becomes the dispatcher's second
  // context text and the global Englishman's search runs.
  bool Englishmans_Search(TScript_Cell& cell);
  // Script_Select for an editor: the tag at the caret selected, the tag commands updated.
  void Select_At_Caret();
  // The next and prior tag commands (pane_tag_steps.cpp): the editor's caret goes to the next
  // (previous) tag of the type (TAG_ANY: of any type) in its text, more text loaded as needed, from
  // the caret or, without the preference "Embedding movement relative to caret", from the tag
  // selected last; the tag is selected in set 2, the tag commands follow and with "Display on
  // highlight" the pane sends itself Script_Activate_Text. False when there is none.
  bool Step_Tag(Ttag_type type, bool forward);
  // Script_Set_Reference_Work: without a work box in the classic interface the script-control
  // report gets message 438; the pane sends itself Script_Key_Changed with true and updates its
  // content commands.
  void Set_Reference_Work_Command();
  // Script_Toggle_Info, Script_Show_Info_Panel, Script_Scroll_Info_Down / _Up through the
  // information panel that answers for the pane (info_panel_face.h).
  void Toggle_Info_Panel();
  void Show_Info_Panel_For(TVLDR_Control* shown);
  void Scroll_Info_Panel(bool down);

  // ---- The pane's toolbar groups, editing tools, Edit menu and information panel while it is
  //      active or edits a note; the caret, the close button at the top, the full window of a
  //      content that is no editor (pane_tool_groups.cpp, pane_own_commands.cpp) ----
  // Whether the pane can send its context to a Bible pane. The pane asked is its window's last
  // focused pane when there is one, else this one; from there up, a pane whose template shows a
  // Bible-related kind, or whose Script_Current_Context is bound to a script, can; a pane whose
  // editor has a data source and which has a linked pane can when that source is a text-section
  // iterator; a pane without content right under the pane asked cannot.
  bool Can_Synchronise() const;
  // Shown: "Multipane_Group" for a multipane pane; with a script name the pane's group inside
  // "Embeddings", "Common" when the pane can synchronise (hidden under a "Multipane Bible
  // Window", with "Navigation" in the classic interface), the template's own group, its
  // related-references group inside "RelatedReferences", "CrossReference" by the template's flag
  // and the template's menu item; without a script name "Common" is hidden.
  void Show_Toolbars();
  // Hidden: the template's own group, "Multipane_Group", the related-references group, the pane's
  // group inside "Embeddings" and the template's menu item.
  void Hide_Toolbars();
  // A top-level group on every toolbar (nothing without the main window's toolbars).
  static void Show_Tool_Group(const std::string& name, bool shown);
  // "Editing_Tools" (shown only with the preference to show editing tools) and
  // "Base_Editing_Tools" on every toolbar.
  void Show_Editing_Tools(bool shown);
  // The main menu's item "Edit" enabled or shown (nothing without one).
  static void Enable_Edit_Menu_Item(bool enabled);
  static void Show_Edit_Menu_Item(bool shown);
  // The information panel at activation: with a window and a script name (in the classic
  // interface only when the window has a panel) 56 is enabled, else disabled; in the classic
  // interface a pane that reports to the panel and is not in a popup panel hides the panel when it
  // is (or lies inside) the panel itself, and on its first activation, not subordinate, shows it;
  // the panel is refreshed unless the content is a pane.
  void Activation_Info_Panel(bool first);
  // The window's (or the main form's) information panel shows the current pane's information anew.
  void Refresh_Info_Panel();
  // Whether the information panel follows this pane when it becomes active.
  bool Reports_To_Info_Panel = true;
  // Script_Caret_Moved: an editor over a work whose caret key's text differs from the reference
  // text (letter case aside) enables 107 when a selection is active, else disables it, and a pane
  // that is not subordinate sends itself Script_Set_Reference when the panes it is linked with let
  // it change (Query_Change). Then Content_Scrolled for the editor.
  void Caret_Moved();
  // The content moved: Track_Editor_Position, then, unless the tag selection is active while tag
  // steps go from the tag selected last (the caret preference off), the tag commands at the caret.
  void Content_Scrolled(QWidget* content);
  // When the editor's caret position differs from the one stored (or none was), both stored
  // positions take it and 68 (Script_Current_Context) follows whether Bible references stand at
  // the caret.
  void Track_Editor_Position(QWidget* content);
  // The editor's caret position as last stored (-1 none), and its copy.
  int32_t Editor_Position = -1;
  int32_t Editor_Position_Copy = -1;
  // Whether Bible references stand at the caret of the pane's editor (by the caret-reference
  // lookup, Set_Caret_References).
  bool Has_Caret_References();
  // Script_Close_Button at the top (no parent pane, the guard clear), by the window's last focused
  // pane: while the window's choice pane shows, the choice pane takes the focus when the focus is
  // not inside the last focused pane, else that pane gets Script_Close_Button (the guard set
  // meanwhile); otherwise the last focused pane takes the focus (the choice pane hidden) when it
  // is not the current pane and can take it, else it receives Script_Query_Reference.
  void Top_Close_Button();
  // The choice pane of the pane's window is hidden when it is shown for the pane given (nullptr:
  // for any pane); nothing outside a document window.
  void Hide_Window_Choice_Pane(QWidget* for_pane) const;
  // The tab of the pane's document window takes the window's caption anew (through the pane
  // framework; nothing without one or outside a document window); with only_as_root only when
  // the pane is its window's root pane.
  void Retitle_Window_Tab(bool only_as_root) const;
  // Script_Open_To_Full_Window for a content that is no editor: its position record names the
  // work, kind and key opened in a new window.
  bool Open_Position_To_Full_Window();

 protected:
  // A right-button release sends the pane Script_Properties with 0.
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 public:
  // Script_Visibility follows every change of the pane's own visibility.
  void setVisible(bool visible) override;

 protected:

 private:
  // Marks the hits of the list (nullptr: none) in the content's text at HIT_MARK_PRIORITY,
  // replacing the mark of the list before; the content is reloaded when the mark changed.
  void Mark_Hits_In_Content(app_core::TSearch_Hit_List* list, bool changed);
  void Release_Marked_Hits();
  void Initialize_Pane();
  void Enable_Global(int32_t number, bool enabled);
  void Apply_Constraint(const TPane_Constraint& constraint);
  void Apply_Standard_Constraints();
  void Layout_Row(int32_t first, int32_t count, int32_t y, int32_t height, int32_t width);
  void Notify_Parent_Caption();
  void Focus_Step(bool forward);
  display::TKey_Translator* Translator() const;
  void Key_To_Parent(uint8_t shift, int32_t key);
  void Broadcast_To_Children(int32_t index, intptr_t word, intptr_t parameter);
  QPointer<QWidget> previous_focus_child_;

  TCaption* caption_ = nullptr;
  display::TCaption_Button* close_button_ = nullptr;
  TVLDR_Page_Control* page_control_ = nullptr;
  // Forgotten by itself when the sheet is freed (leaving page mode frees a pane's sheet).
  QPointer<TVLDR_Sheet> own_sheet_;
  QPointer<QWidget> content_;
  std::vector<TPane_Constraint> constraints_;
  app_core::TTools_List tools_list_;
  std::string raw_caption_;
  int32_t work_index_ = -1;
  bool border_ = false;
  bool subordinate_ = false;
  bool skip_focus_ = false;
  bool close_button_shown_ = false;
  bool caption_shown_ = true;
  bool multipane_ = false;
  bool multipane_link_ = false;
  bool pair_adding_ = false;
  bool applied_ = false;
  bool activated_once_ = false;
  bool first_activation_ = false;
  QPointer<QWidget> scroller_;
  QPointer<QWidget> scrolled_content_;
  TVLDR_Control* popup_panel_ = nullptr;
  display::TVLDR_Splitter* popup_splitter_ = nullptr;
  QPointer<QWidget> current_focus_child_;
  TFind_Dialog* find_dialog_ = nullptr;
  TFind_Dialog* replace_dialog_ = nullptr;
  bool editing_ = false;
  QPointer<QWidget> remembered_focus_;
  app_core::TSearch_Hit_List* hit_list_ = nullptr;
  int32_t hit_list_work_ = -1;
  Tattachment_list_api* marked_hits_ = nullptr;
  std::string hit_list_text_;
};

// The Bible verses (global verse keys) at the caret of a pane's editor, by the pane's work:
// replaceable so that tests and tools can give their own (nullptr: the work's references).
using TCaret_References = std::function<std::vector<uint32_t>(TVLDR_Control& pane)>;
void Set_Caret_References(TCaret_References lookup);
// What is chosen from a menu the pane offers: the index of the action taken, -1 for none. By
// default the menu opens at the mouse cursor and waits for the user; tests answer for the user.
using TMenu_Chooser = std::function<int32_t(QMenu& menu)>;
void Set_Menu_Chooser(TMenu_Chooser chooser);
// A look at the file chooser of Script_Save_Source once it is shown, before the user acts (it may
// choose a file and accept, or reject); nullptr: none.
void Set_Save_Source_Chooser_Watcher(std::function<void(QFileDialog& chooser)> watcher);

// What carrying out an embedded link of a pane's editor does: by default the tag is resolved
// through the editor's data source and carried out (Activate_Embedding) with the kind flags of
// the pane's window; tests and tools may give their own (nullptr: the default). Answers the data
// kind the tag led to; handled tells whether a pane took the focus.
using TTag_Activator =
    std::function<uint8_t(TVLDR_Control& pane, const Ttag& tag, int32_t position, uint8_t kind, uint8_t mode, bool& handled)>;
void Set_Tag_Activator(TTag_Activator activator);

// Every pane that exists, in making order.
const std::vector<TVLDR_Control*>& All_Panes();
// The pane made active last; nullptr when none or when it went.
TVLDR_Control* Last_Active_Pane();
void Set_Last_Active_Pane(TVLDR_Control* pane);
// The pane that runs the background cross-reference jobs; nullptr when none.
TVLDR_Control* Job_Pane();
// The current context: what the pane that last broadcast it showed.
struct TCurrent_Context {
  int32_t Work = -1;
  uint8_t Data_Kind = 0;
  int32_t Key = -1;
  std::string Sub_Reference;
  TVLDR_Control* Pane = nullptr;
};
const TCurrent_Context& Current_Context();
// Whether a pane the entered-control chain leaves sends itself Script_Defocus (on at start).
extern bool Pane_Defocus_Switch;
TCurrent_Context& Current_Context_Record();
void Set_Job_Pane(TVLDR_Control* pane);

// The pane whose context menu showed last; the menu's help and commands apply to it (nullptr
// when none or when it went).
TVLDR_Control* Context_Menu_Pane();
// Makes the pane the one the shown context menu applies to (the information panel's menu).
void Set_Context_Menu_Pane(TVLDR_Control* pane);

// The byte that may open a caption title and stays in front of its format.
inline constexpr char CAPTION_PREFIX_BYTE = char(0xD8);

}  // namespace app_script
