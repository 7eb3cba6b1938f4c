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
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/subpanels.h"
#include "app_shell/two_d_menu.h"
#include "app_shell/xtree_view.h"

class QAbstractButton;
class QKeyEvent;
class QListWidget;

namespace app_core {
class TCategory_Entry_List;
}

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
  // The two command buttons: open in a new window, show in the current pane.
  TVLDR_Speed_Button* Go_Button = nullptr;
  TVLDR_Speed_Button* New_Button = nullptr;
};

// The tag a work's radio button carries: the catalogue index in the low 16 bits, the data kind
// (low seven bits) above them.
int32_t Make_Panel_Tag(int32_t work, uint8_t kind);
inline int32_t Tag_Reference_Work(int32_t tag) { return tag & 0xFFFF; }
inline int32_t Tag_Flag(int32_t tag) { return tag >> 16; }

// One work offered by a sub-panel: catalogue index, the data kind it is offered under, a key.
struct TRSK_Entry {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = 0;
  bool operator==(const TRSK_Entry& other) const {
    return Work == other.Work && Kind == other.Kind && Key == other.Key;
  }
};
using TRSK_List = std::vector<TRSK_Entry>;

// The works of a category's bookshelf, depth first in its order, whose entry kind is compatible
// with one of the three kinds (an entry of kind 0 stands for the first of them the work holds).
TRSK_List Collect_Works(const app_core::TCategory_Entry_List* outline, uint8_t kind1, uint8_t kind2, uint8_t kind3);
// The works of the first category whose kind is compatible with kind.
TRSK_List Works_Of_Kind(uint8_t kind, uint8_t kind2, uint8_t kind3);
// The works of the given kind shelved in the lexicon category.
TRSK_List Lexicon_Works_Of_Kind(uint8_t kind);
// The commentaries shelved in the category "WORD STUDIES".
TRSK_List Word_Study_Works();
// Whether the panel never offers the work: a scratch work or the program's parsings work.
bool Is_Internal_Work(int32_t work);
// The expository dictionary's two volumes, placed under their testaments by short name.
inline constexpr const char* EXPOSITORY_OT_SHORT_NAME = "VinesOT";
inline constexpr const char* EXPOSITORY_NT_SHORT_NAME = "VinesNT";

// Completes a typed Strong's-number text: upper case, a colon after "OT"/"NT", "T:" after a
// lone "O"/"N" (the last character is never looked at), and letter + "T:" in front when no
// testament is named.
std::string Normalise_Strongs_Text(const std::string& text, char letter);
// The data kind a Greek/Hebrew key text stands for: 17 one Strong's number, 12 a list of them,
// 9 a verse range, 10 a word or topic, 16 a Bible reference.
uint8_t Key_Kind(const std::string& text);

// What a tree's selected node names: the work, its kind and the key (-1 none).
struct TSelection_Info {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = -1;
};

// Every navigation panel's Update_Links: the background searches have new cross-reference or
// Pathmark flags.
void Update_Navigation_Links();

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
  // Told of the topic or word list just shown: the main form takes it out beside the panel
  // (reparenting and placing it). Unset: the list stays a drop-down inside the panel. A list
  // taken out is freed with the panel.
  std::function<void(QWidget* list)> On_Show_List;
  // The modifier keys a scroll tick reads; replaced by tests.
  std::function<Qt::KeyboardModifiers()> Modifier_Source;
  // Whether auto-hide is on; reads "UI\Auto_Hide_Navigation" unless replaced.
  std::function<bool()> Auto_Hide;

  TSubpanels1* Subpanels = nullptr;

  // ---- Moving around ----
  // The ways out to the application core; replaced by tests. Open_Work opens a work in a new
  // window; Replace_Work shows it in a pane; Current_Pane gives the pane the second buttons work
  // on (nullptr: none, and the second buttons open a new window instead).
  std::function<bool(int32_t work, uint8_t kind, int32_t key, const std::string& search)> Open_Work;
  std::function<void(QWidget* pane, int32_t work, uint8_t kind, int32_t key, const std::string& typed)> Replace_Work;
  std::function<QWidget*()> Current_Pane;
  // After a second button showed a work in the current pane: the current content pane becomes the
  // focus destination, so that the keyboard focus goes back to it; nothing unless set.
  std::function<void()> Focus_Content;
  // What a pane shows: its work and data kind; false when it cannot tell. Unset: nothing is known
  // of any pane, and choosing a topic or subject does not move the current pane.
  struct TPane_Place {
    int32_t Work = -1;
    uint8_t Kind = 0;
    // The innermost pane inside it that answered (nullptr: the pane itself).
    QWidget* Pane = nullptr;
  };
  std::function<bool(QWidget* pane, TPane_Place& place)> Pane_Place;
  // How many document windows are open (the main form's count); 0 unless replaced.
  std::function<int32_t()> Open_Window_Count;
  // The pending single click and its 1 ms timer: a work radio button, or a node of the Topics or
  // Media tree.
  QTimer* Click_Timer = nullptr;
  QPointer<QRadioButton> Pending_Radio;
  QPointer<TXTree_View> Pending_Tree;
  TXTree_Node* Pending_Node = nullptr;

  void Fill_Bibles();
  void Fill_Commentary();
  void Fill_Greek_Hebrew();
  void Refill_Greek_Hebrew();
  void Fill_Books();
  // The Topics tree: the outline of the encyclopedia category, then of every other category but
  // the syntax notes, each pruned to the works that hold topics (folders as headings, "TOPICAL
  // BIBLES" expanded); the first work is selected and its topics fill the topic list.
  void Fill_Topics();
  void Select_First_Topic();
  // The Media tree: Maps, Photos, Timelines and Music headings, under each the outline of the
  // first category of its kind (groups as headings) with every work and one leaf per key; the
  // Music heading is selected.
  void Fill_Media();
  void Refill_Media();
  // The four media headings: message number, default caption and data kind.
  struct TMedia_Heading {
    int32_t Message;
    const char* Caption;
    uint8_t Kind;
  };
  static const std::vector<TMedia_Heading>& Media_Headings();
  // The kind a Media node opens: its top-level heading's (Maps, Photos, Timelines), else music.
  static uint8_t Media_Kind(TXTree_Node* node);
  void Reference_Works_Changed(int32_t work);
  // The sub-panel index that shows a data kind.
  int32_t Sub_Panel_Of_Kind(uint8_t kind) const;
  void Sync_To_Pane(uint8_t kind, const std::string& text, const std::string& topic, int32_t work, int32_t key);
  // Marks the work in a work list (a TScroll_Box) or a tree; work -1 unmarks everything.
  void Mark_Current_Work(QWidget* control, int32_t work, uint8_t kind, int32_t key);
  // The Media tree's entry (a period, map or photo) that the pane shows: the leaf of the key
  // under the work's node of that very kind becomes the selected one (its radio checked) and
  // the current one, quietly; nothing when the work has no such leaf.
  void Follow_Media_Entry(int32_t work, uint8_t kind, int32_t key);
  TSelection_Info Selection_Info(TXTree_View* tree);
  // The checked radio button's work and kind of a work list (-1 and 0 when none is checked).
  std::pair<int32_t, uint8_t> Checked_Work(TScroll_Box* list) const;
  // The radio buttons of a work list in order.
  std::vector<QRadioButton*> Radio_Buttons(TScroll_Box* list) const;
  void Bible_Go_Click();
  void Bible_New_Click();
  void Commentary_Go_Click();
  void Commentary_New_Click();
  void Greek_Hebrew_Go_Click();
  void Greek_Hebrew_New_Click();
  void Radio_Click(QRadioButton* button);
  void Radio_Double_Click(QRadioButton* button);
  void Click_Timer_Fired();
  // The text-changed handlers of the Bibles and Commentary edits: which works can show the key
  // (bold), whether the command buttons can run, and the book-name list following the typing.
  void Bible_Text_Changed();
  void Commentary_Text_Changed();
  // The Greek/Hebrew edit's text-changed handler: the work nodes whose work can show the typed key
  // (classified by Key_Kind, Strong's numbers completed by the switch) stay available, the others
  // are greyed; the command buttons follow the selected node; a key that is no word hides the
  // word list.
  void Key_Text_Changed();
  // The Greek/Hebrew command buttons: enabled on an available work node with a key typed.
  void Greek_Hebrew_Buttons_Follow();
  // The Topics and Media edits' text-changed handlers: the works that hold the typed topic or
  // subject stay available, the others are greyed; the buttons follow (a topic the topic list
  // holds; a subject the media list holds, on an available node below a heading); the list
  // follows the typing.
  void Topic_Text_Changed();
  void Update_Topic_Buttons();
  void Media_Text_Changed();
  void Update_Media_Availability();
  // A node chosen in the Topics or Media tree: it is marked current and its work's topics or
  // subjects fill the list; while the edit holds the current pane's key, a pane that shows that
  // kind (of that work, for media) moves to the node.
  void Topic_Tree_Change(TXTree_Node* node);
  void Media_Tree_Change(TXTree_Node* node);
  // A single click on a Topics or Media node acts once the click's own handling is over (at once
  // while the panel is updating or synchronising); a double click acts at once, and on a Media
  // node then runs the first button when it is enabled.
  void Topic_Click(TXTree_Node* node);
  void Media_Click(TXTree_Node* node);
  void Topic_Double_Click(TXTree_Node* node);
  void Media_Double_Click(TXTree_Node* node);
  // A double click in the topic or word list (and Enter in it): the first button's command with
  // "Rabbit Trail" on, else the second's. A double click in the media list hides it.
  void Word_List_Double_Click();
  void Topic_List_Double_Click();
  // The keys of the sub-panels' edits, trees and lists: Enter runs the first button (or takes the
  // shown word or topic list's entry), Esc gives the focus back to the current pane, Up and Down
  // move the book-name or topic list's selection; true when the key was used.
  bool Sub_Panel_Key(QObject* target, QKeyEvent* event);
  // Go (a new window) and New (the current pane) of the Topics and Media sub-panels.
  void Topic_Go_Click();
  void Topic_New_Click();
  void Media_Go_Click();
  void Media_New_Click();
  // Go and New of the Books sub-panel: the chosen book at the chosen place of its outline (its
  // first key for the book's own node); nothing without a chosen work.
  void Book_Go_Click();
  void Book_New_Click();
  // The strings of the topic list and the media list (what their rows show).
  const std::vector<std::string>& Topic_Strings() const { return topic_strings_; }
  const std::vector<std::string>& Media_Strings() const { return media_strings_; }
  // ---- The Greek/Hebrew word list and the trees' selection ----
  // The word list takes the work's key table: the marker names for a work whose stored data is a
  // dictionary, else its dictionary entries; -1 empties it.
  void Load_Word_List(int32_t work);
  const std::vector<std::string>& Word_Strings() const { return word_strings_; }
  // A row's text; empty for a row outside the list.
  std::string Word_String(int32_t index) const;
  // A click in the word list: its entry goes into the edit (quietly) and the buttons follow.
  void Word_List_Click();
  // The Greek/Hebrew buttons run when the typed text is one of the word list's entries.
  void Update_Word_Buttons();
  // A node chosen in the Greek/Hebrew tree: the keys marked again, the word list for a
  // dictionary, the testament switch for the lexicons, and a current pane that shows the node's
  // kind moved to the node's work.
  void Greek_Hebrew_Tree_Change(TXTree_Node* node);
  // A single click on a Greek/Hebrew node acts once the click's own handling is over (at once
  // while updating or synchronising): the node is selected and the label above the edit says what
  // to type; a double click acts at once.
  void Greek_Hebrew_Click(TXTree_Node* node);
  void Greek_Hebrew_Double_Click(TXTree_Node* node);
  // A node chosen in the Books tree: the buttons follow, and a current pane showing that book
  // moves to the chosen place of its outline.
  void Book_Tree_Change(TXTree_Node* node);
  QListWidget* Bible_Book_List = nullptr;
  QListWidget* Commentary_Book_List = nullptr;
  // The last outline path Selection_Info found.
  std::string Last_Outline_Path;

  // ---- Links ----
  // One entry of a category's outline of reference works for the current reference: its
  // caption, its record when it stands for a work (or a place in one), and its entries below.
  struct TLinks_Entry {
    std::string Caption;
    bool Has_Record = false;
    TOutline_Node_Data Record;
    std::vector<TLinks_Entry> Children;
  };
  using TLinks_Outline = std::vector<TLinks_Entry>;
  // The current pane's reference as the Links tree asks for it: its work, kind, key and the key
  // text of its editor ("" for other contents).
  struct TLinks_Reference {
    int32_t Work = -1;
    uint8_t Kind = 0;
    int32_t Key = -1;
    std::string Key_Text;
  };
  // The outline modes of Xref_Outline.
  static constexpr int32_t LINKS_CROSS_REFERENCES = 2, LINKS_PATHMARKS = 3;
  // The ways out of the Links tree, set by the main form; replaced by tests. Links_Reference
  // answers false without a current pane.
  std::function<bool(TLinks_Reference&)> Links_Reference;
  std::function<TLinks_Outline(int32_t category, int32_t mode, const TLinks_Reference&)> Xref_Outline;
  std::function<void(const TOutline_Node_Data&, uint8_t kind)> Open_Cross_Reference_Node;
  std::function<void(const TOutline_Node_Data&, const std::string& text, uint8_t kind)> Open_Pathmark_Node;
  // Whether a key press waits (an expansion is then dropped); the platform's query unless replaced.
  std::function<bool()> Key_Pending;
  TXTree_Node* Cross_References_Node = nullptr;
  TXTree_Node* Pathmarkers_Node = nullptr;
  TLinks_Outline Links_Outline;
  // Rebuilds the two headings from the per-category cross-reference and Pathmark flags.
  void Fill_Links();
  // Enables the Links item when any flag is set, and refills the tree then.
  void Update_Links();
  // A node about to expand: false refuses (a heading nothing is under); a category node is
  // filled from its outline, its siblings and its ancestors' siblings are collapsed.
  bool Links_Expanding(TXTree_Node* node);
  // Opens what a node two or more levels deep stands for.
  void Links_Change(TXTree_Node* node);
  // The reference buttons of the other sub-panels: Links opened with one branch expanded.
  void Show_Cross_References();
  void Show_Pathmarks();

  // ---- Bookmarks ----
  TVLDR_Speed_Button* Add_Bookmark_Button = nullptr;
  TVLDR_Speed_Button* Remove_Bookmark_Button = nullptr;
  // Opens a bookmark's place in a new window; replaced by tests.
  std::function<bool(int32_t work, uint8_t kind, int32_t key, int32_t position, int32_t offset)> Open_Bookmark;
  // Shows a message box (text, help context); replaced by tests.
  std::function<void(const std::string& text, int32_t help_context)> Show_Message;
  // The list of bookmarks: "name<TAB>work" per non-empty entry, in the stored order.
  void Fill_Bookmarks();
  // Opens the bookmark of the clicked line; a work no longer installed gives message 417.
  void Bookmark_Click(int32_t row);
  // Deletes the selected line's bookmark and saves the list (disabled with no line selected).
  void Remove_Bookmark_Click();
  // The Search item's enabled state follows the find command's.
  void Enable_Search_Items(bool enabled);

  // ---- Operations ----
  void Toggle_Shrink();
  void Anchor_Click();
  void Show_Size_Buttons(bool visible);
  void Focus_Open_Sub_Panel();
  // The widget lies in the panel or in its topic or word list.
  bool Owns_Window(const QWidget* widget) const;
  // The topic and the word list hidden.
  void Hide_Popup_Lists();
  // A press of the mouse or a focus change on the widget (nullptr: outside the program): the topic
  // and word lists hide unless the panel owns the widget (Hide_Popup_Lists), a book-name list
  // unless the widget is the list or its edit.
  void Dismiss_Popups(QWidget* widget);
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
  void Expand_Links_Branch(bool cross_references);
  void Add_Links_Entries(TXTree_Node* parent, const TLinks_Outline& outline);
  bool Links_Place(TLinks_Reference& reference);
  void Bookmark_Buttons_Follow();
  void Wire_Links_And_Bookmarks();
  void Unwire_Links_And_Bookmarks();
  int32_t bookmarks_observer_ = 0;
  void Lay_Out_Scroll_Buttons();
  int32_t Client_Height() const;
  void Set_Main_Client_Beside(bool beside);
  bool Focus_Inside() const;
  // The test hook VELDARO_NAVIGATION_DUMP=FILE: after every change of layout, opening, shrinking
  // and scrolling the panel's state is written to FILE (beside it first, then renamed): the item
  // captions, each caption's screen rectangle, the open and hot items, whether shrunk, the arrow
  // buttons' rectangles and states, the open sub-panel's focus control's rectangle and whether it
  // has the focus, the menu's top, height and the client height; the open tree's shown nodes with
  // their rectangles; on Greek/Hebrew the label and the testament switch. A Greek/Hebrew node
  // chosen writes it as well.
  void Dump_State();

  void Fill_Radio_List(TScroll_Box* list, bool commentary);
  QRadioButton* Add_Radio(TScroll_Box* list, int32_t& y, int32_t work, uint8_t kind, bool commentary);
  void Wire_Command_Buttons();
  void Wire_Topics_And_Media();
  void Wire_Keys_And_Clicks();
  // Starts the 1 ms click timer for the pending click.
  void Start_Click_Timer();
  // A node click that waits for the click timer (a double click may still come), and the
  // forgetting of it when the double click comes.
  void Defer_Tree_Click(TXTree_View* tree, TXTree_Node* node);
  void Cancel_Pending_Click();
  // A tree about to be cleared: a click pending on one of its nodes is forgotten.
  void Drop_Pending_Click(TXTree_View* tree);
  // The list's selected entry goes into the sub-panel's edit (quietly) and the first command runs.
  void Run_List_Entry(int32_t index);
  // Shows a hidden drop-down list in front (the media list at the panel's right edge), hides a
  // shown one.
  void Toggle_List(QWidget* list, bool at_right_edge);
  // Shows the topic or word list below its edit, in front, and hands it to On_Show_List.
  void Show_List(QWidget* list);
  void Load_Topic_List(int32_t work);
  void Load_Media_List(int32_t work, uint8_t kind);
  // The key of a Media command: a typed subject the work's subject list holds overrides it.
  int32_t Media_Subject_Key(int32_t work, uint8_t kind, int32_t key);
  std::vector<std::string> topic_strings_;
  // The lists handed to On_Show_List, which may live outside the panel since.
  std::vector<QPointer<QWidget>> shown_lists_;
  std::vector<std::string> media_strings_;
  std::vector<std::string> word_strings_;
  void Wire_Word_List_And_Trees();
  // The deferred Greek/Hebrew click's action: the node selected, the label set.
  void Greek_Hebrew_Choose(TXTree_Node* node);
  // The word list follows the typed word: its first entry beginning with it is selected and shown.
  void Follow_Word_List(uint8_t kind, const std::string& typed);
  void Renew_Command_Hints(TSub_Panel& sub, const std::string& text);
  void Fill_Book_Names(QListWidget* list);
  void Follow_Book_List(QListWidget* list, const std::string& text);
  void Command_Buttons_Follow(TSub_Panel& sub, bool enabled, TScroll_Box* works);
  void Run_Edit_Change(TLeft_Edit* edit);
  void Mark_Current_Node(TXTree_View* tree, TXTree_Node* node, int32_t work, uint8_t kind, int32_t key, bool& stop);
  // The Greek/Hebrew tree's records (its nodes hold only item objects).
  std::vector<std::unique_ptr<TOutline_Node_Data>> greek_hebrew_records_;

  uint32_t colour_ = 0;
  bool resizing_ = false;
  bool floating_ = false;
  bool in_resize_ = false;
};

}  // namespace app_shell
