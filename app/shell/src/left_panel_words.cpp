// The navigation panel's Greek/Hebrew word list (a dictionary's keys, following the typed word)
// and what choosing a node of the Greek/Hebrew or Books tree does: the label above the edit, the
// word list, the testament switch, and the current pane following the chosen work.
#include <QTreeWidgetItemIterator>
#include <exception>

#include "app_core/bible_references.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_flags.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/virtual_list_box.h"
#include "foundation/data_kinds.h"
#include "left_panel_texts.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

using namespace foundation;
using namespace left_panel_texts;

namespace {

// Gives null for a missing widget as well as for one of another class, so callers test this result
// rather than Word_List itself.
TCustomVirtualListBox* virtual_list(QWidget* widget) { return dynamic_cast<TCustomVirtualListBox*>(widget); }

// The node that carries the work's record: the node itself or the nearest ancestor with one.
TOutline_Node_Data* work_record(TXTree_View* tree, TXTree_Node* node) {
  // Where a record hangs depends on the tree: in Object_Mode on the node's Object, otherwise on
  // the node's Record. Selection_Info reads records by the same rule, so the two must change
  // together.
  const auto record_of = [tree](TXTree_Node* n) { return tree->Object_Mode ? Node_Data(n->Object) : n->Record; };
  while (node && !record_of(node) && node->Parent_Node()) node = node->Parent_Node();
  // The climb ends at a top node even when that has no record, so the result can be null and
  // callers test it before reading Available.
  return node ? record_of(node) : nullptr;
}

// A catalogue lookup that fails counts as "no".
template <class F>
bool asked(F&& ask) {
  // Only exceptions derived from std::exception become "no"; anything else passes through to the
  // caller.
  try {
    return ask();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// ---- The word list ----

void TLeft_Panel::Load_Word_List(int32_t work) {
  // Stays empty when no information is found for the work. Callers pass -1 to empty the list on
  // purpose.
  std::vector<std::string> strings;
  if (auto* info = work_info(work)) {
    try {
      // A work that is mainly a dictionary names its words through its markers; a work of another
      // main kind gives its dictionary entries instead.
      strings = info->Main_Data_Kind() == DK_Dictionary ? info->Marker_Names() : info->Dictionary_Entries();
    } catch (const std::exception&) {
      strings.clear();  // a work whose tables cannot be read gives an empty list
    }
  }
  // The strings are replaced before the count is set. The list fetches its row texts from this
  // vector through Word_String, so count and vector have to describe the same work.
  word_strings_ = std::move(strings);
  if (auto* list = virtual_list(Word_List)) {
    list->Set_Count(int32_t(word_strings_.size()));
    list->update();
  }
}

// An index outside the current words gives an empty text instead of reading past the vector, so a
// row asked for after a shorter list was loaded is simply blank.
std::string TLeft_Panel::Word_String(int32_t index) const {
  return index >= 0 && size_t(index) < word_strings_.size() ? word_strings_[size_t(index)] : std::string();
}

void TLeft_Panel::Word_List_Click() {
  auto* list = virtual_list(Word_List);
  if (!list) return;
  const int32_t row = list->ItemIndex();
  // No chosen row is a negative index. The upper bound matters too, because Load_Word_List may
  // have replaced the words since the row was chosen.
  if (row < 0 || size_t(row) >= word_strings_.size()) return;
  {
    // Without the blocker setText would run Key_Text_Changed and, through it, Follow_Word_List,
    // which could move the row to the first word with that beginning. The block ends before the
    // buttons are set by hand below.
    const QSignalBlocker quiet(Subpanels->Greek_Hebrew_Edit);
    Subpanels->Greek_Hebrew_Edit->setText(platform::ui::toolkit_text(word_strings_[size_t(row)]));
  }
  Update_Word_Buttons();
}

void TLeft_Panel::Update_Word_Buttons() {
  if (Greek_Hebrew_Index < 0) return;
  TSub_Panel& sub = Sub_Panels[size_t(Greek_Hebrew_Index)];
  // The whole word has to match here, apart from case, while Follow_Word_List is content with a
  // beginning: with AARON in the list, "aar" finds its row there but leaves both buttons disabled
  // here.
  const std::string typed = upper(platform::ui::stored_text(Subpanels->Greek_Hebrew_Edit->text()));
  bool enabled = false;
  if (!typed.empty())
    for (const std::string& word : word_strings_)
      if (upper(word) == typed) enabled = true;
  if (sub.Go_Button) sub.Go_Button->setEnabled(enabled);
  if (sub.New_Button) sub.New_Button->setEnabled(enabled);
}

// The kind is what Key_Text_Changed made of the typed text. The list shows only with some text, a
// chosen work, and a dictionary either as that kind or as the selected work's kind.
void TLeft_Panel::Follow_Word_List(uint8_t kind, const std::string& typed) {
  if (!Word_List) return;
  const std::string u = upper(typed);
  const TSelection_Info selection = Selection_Info(Greek_Hebrew_Tree);
  if (u.empty() || selection.Work < 0) {
    Word_List->hide();
    return;
  }
  // Updating is set while Sync_To_Pane writes the edit; a text that the program put there must not
  // pop up the list.
  if ((kind != DK_Dictionary && selection.Kind != DK_Dictionary) || Updating) {
    Word_List->hide();
    return;
  }
  int32_t found = -1;
  // rfind with position 0 tests the beginning only, and the loop stops at the first hit: for "mo"
  // in LOT, MOAB, MOSES it gives row 1.
  for (size_t i = 0; i < word_strings_.size() && found < 0; ++i)
    if (upper(word_strings_[i]).rfind(u, 0) == 0) found = int32_t(i);
  if (found < 0) return;  // no word begins so: the list stays as it is
  auto* list = virtual_list(Word_List);
  if (!list) return;
  // The handler is taken off while the row is set, so that moving the row cannot run
  // Word_List_Click and replace the half-typed text with the full word.
  const auto on_click = list->OnClick;
  list->OnClick = nullptr;
  list->SetItemIndex(found);
  list->OnClick = on_click;
  Show_List(Word_List);
}

// ---- Choosing a Greek/Hebrew node ----

void TLeft_Panel::Greek_Hebrew_Click(TXTree_Node* node) {
  if (!Greek_Hebrew_Tree || !node) return;
  // During an update the choice takes effect at once. A user's click goes through
  // Defer_Tree_Click, and a double click calls Cancel_Pending_Click before it makes the choice
  // itself.
  if (Updating || Synchronising) return Greek_Hebrew_Choose(node);
  Defer_Tree_Click(Greek_Hebrew_Tree, node);
}

void TLeft_Panel::Greek_Hebrew_Double_Click(TXTree_Node* node) {
  Cancel_Pending_Click();
  if (node) Greek_Hebrew_Choose(node);
}

void TLeft_Panel::Greek_Hebrew_Choose(TXTree_Node* node) {
  if (!node) return;
  // This comes before the kind is read, because Selection_Info looks at the tree's current item.
  // If the node was not current yet, the change signal also runs Greek_Hebrew_Tree_Change here.
  Greek_Hebrew_Tree->setCurrentItem(node);
  if (!node->Has_Data()) return;
  const uint8_t kind = Selection_Info(Greek_Hebrew_Tree).Kind;
  std::string label;
  if (kind == DK_Book) label.clear();
  else if (kind == DK_Dictionary) label = message(1585, "Type a word");
  else if (kind == DK_Englishmans || kind == DK_Lexicon) label = message(1584, "Type a Strongs number");
  else label = message(1583, "Type a reference");
  Subpanels->Greek_Hebrew_Label->setText(platform::ui::toolkit_text(label));
  Dump_State();
}

void TLeft_Panel::Greek_Hebrew_Tree_Change(TXTree_Node* node) {
  if (app_core::Shutting_Down || !Greek_Hebrew_Tree) return;
  TLeft_Edit* edit = Subpanels->Greek_Hebrew_Edit;
  Greek_Hebrew_Tree->Last_Node = node;
  // The first run judges the works with the old words and switch. It is repeated below, since
  // Key_Text_Changed reads both the word list and the testament switch, and both may change in
  // between.
  Run_Edit_Change(edit);
  edit->selectAll();
  const TSelection_Info selection = Selection_Info(Greek_Hebrew_Tree);
  if (!node || !node->Has_Data() || selection.Work == -1) return;

  // The word list holds a dictionary's keys, and only then can its button show it.
  const bool words = selection.Kind == DK_Dictionary;
  // Enabling has to precede the click() below, which does nothing on a disabled button.
  if (Word_List_Button) Word_List_Button->setEnabled(words);
  Load_Word_List(words ? selection.Work : -1);
  if (words && Word_List && Word_List->isHidden() && Word_List_Button) Word_List_Button->click();
  if (!words && Word_List) Word_List->hide();

  // The testament switch: free for lists of numbers; for a lexicon it shows (and fixes) the
  // testament its keys belong to.
  if (TVLDR_Speed_Button* sw = Greek_Hebrew_Switch) {
    auto* info = work_info(selection.Work);
    bool enabled = selection.Kind == DK_Englishmans;
    if (selection.Kind == DK_Lexicon && info && asked([&] { return info->Has_Kind(DK_Lexicon); })) {
      sw->Forced_Image = 0;
      // Unchecked stands for OT, checked for NT. First and last key both Hebrew: unchecked and
      // fixed. First key not Hebrew: checked and fixed. Hebrew first but not last: the lexicon
      // spans both testaments, so the switch keeps its state and stays free. A failed lookup
      // counts as not Hebrew.
      const bool first_hebrew = asked([&] { return app_core::Is_Hebrew_Strongs_Key(info->First_Key(DK_Lexicon)); });
      const bool last_hebrew = asked([&] { return app_core::Is_Hebrew_Strongs_Key(info->Last_Key(DK_Lexicon)); });
      if (first_hebrew && last_hebrew) sw->setChecked(false);
      else if (!first_hebrew) sw->setChecked(true);
      enabled = first_hebrew && !last_hebrew;
    } else if (selection.Kind == DK_Lexicon) {
      sw->Forced_Image = 5;
    }
    sw->setEnabled(enabled);
    sw->update();
  }
  // setChecked does not emit clicked, the signal wired to Key_Text_Changed, so the new switch
  // state reaches the tree and the buttons only through this call.
  Run_Edit_Change(edit);
  Dump_State();

  // A current pane that shows this kind (a book: this book) moves to the chosen work.
  TOutline_Node_Data* record = work_record(Greek_Hebrew_Tree, node);
  // Available was just renewed by Key_Text_Changed: a work that cannot show the typed key leaves
  // the pane alone.
  if (!record || !record->Available) return;
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  TPane_Place place;
  if (!pane || !Pane_Place || !Pane_Place(pane, place) || (place.Kind & 0x7F) != selection.Kind ||
      (selection.Kind == DK_Book && place.Work != selection.Work))
    return;
  const std::string typed = platform::ui::stored_text(edit->text());
  int32_t key = selection.Key;
  if (!typed.empty()) {
    std::string text = typed;
    // The key is looked up with its testament, for example "7225" with the switch unchecked
    // becomes "OT:7225". Replace_Work still gets the text as typed.
    if (selection.Kind == DK_Englishmans || selection.Kind == DK_Lexicon)
      text = Normalise_Strongs_Text(text, Greek_Hebrew_Switch && Greek_Hebrew_Switch->isChecked() ? 'N' : 'O');
    try {
      key = app_core::Parse_Reference_For_Kind(text, selection.Work, selection.Kind);
    } catch (const std::exception&) {
      key = -1;
    }
  }
  if (Replace_Work) Replace_Work(pane, selection.Work, selection.Kind, key, typed);
}

// ---- Choosing a Books node ----

void TLeft_Panel::Book_Tree_Change(TXTree_Node* node) {
  if (!Books_Tree || Books_Index < 0) return;
  const TSelection_Info selection = Selection_Info(Books_Tree);
  TSub_Panel& sub = Sub_Panels[size_t(Books_Index)];
  // The buttons are set before the early return below, so they follow the selection even when the
  // node is the one handled last.
  if (sub.Go_Button) sub.Go_Button->setEnabled(selection.Work != -1);
  if (sub.New_Button) sub.New_Button->setEnabled(selection.Work != -1);
  // Last_Node drops a repeated report of the same node, so the pane is not sent to the same place
  // twice.
  if (app_core::Shutting_Down || !node || node == Books_Tree->Last_Node) return;
  Books_Tree->Last_Node = node;
  TOutline_Node_Data* record = work_record(Books_Tree, node);
  Dump_State();
  if (!record || !record->Available || selection.Kind != DK_Book) return;
  // The current pane shows this book: it moves to the chosen place of the outline.
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  TPane_Place place;
  if (!pane || !Pane_Place || !Pane_Place(pane, place) || (place.Kind & 0x7F) != DK_Book ||
      place.Work != selection.Work)
    return;
  if (Replace_Work) Replace_Work(pane, selection.Work, DK_Book, selection.Key, std::string());
}

void TLeft_Panel::Book_Go_Click() {
  if (Menu->Expanded_Index < 0 || !Books_Tree || !Books_Tree->currentItem()) return;
  const TSelection_Info selection = Selection_Info(Books_Tree);
  if (selection.Work < 0) return;
  if (Open_Work) Open_Work(selection.Work, selection.Kind, selection.Key, std::string());
  // The empty text makes Sync_To_Pane leave the edits alone; it only opens the sub-panel and marks
  // the work and its outline place.
  Sync_To_Pane(DK_Book, std::string(), std::string(), selection.Work, selection.Key);
}

void TLeft_Panel::Book_New_Click() {
  if (Menu->Expanded_Index < 0 || !Books_Tree || !Books_Tree->currentItem()) return;
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  // With no pane to change, New acts like Go and opens the work.
  if (!pane) return Book_Go_Click();
  const TSelection_Info selection = Selection_Info(Books_Tree);
  if (selection.Work < 0) return;
  if (Replace_Work) Replace_Work(pane, selection.Work, selection.Kind, selection.Key, std::string());
  if (Focus_Content) Focus_Content();
}

void TLeft_Panel::Wire_Word_List_And_Trees() {
  // Runs once the controls exist: a control that is null at this point is skipped and stays
  // unconnected. The static_casts below rely on the trees holding TXTree_Node items.
  if (auto* list = virtual_list(Word_List)) {
    list->Set_OnGetString([this](QObject*, int32_t index, std::string& text) { text = Word_String(index); });
    list->OnClick = [this](QObject*) { Word_List_Click(); };
  }
  if (Greek_Hebrew_Tree) {
    connect(Greek_Hebrew_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Greek_Hebrew_Tree_Change(static_cast<TXTree_Node*>(node)); });
    connect(Greek_Hebrew_Tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Greek_Hebrew_Click(static_cast<TXTree_Node*>(node)); });
    connect(Greek_Hebrew_Tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { Greek_Hebrew_Double_Click(static_cast<TXTree_Node*>(node)); });
  }
  if (Books_Tree)
    connect(Books_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Book_Tree_Change(static_cast<TXTree_Node*>(node)); });
  // An expanded node's new children are written to the dump (after the tree made them).
  if (Books_Tree) connect(Books_Tree, &QTreeWidget::itemExpanded, this, [this] { Dump_State(); });
  if (Books_Index >= 0) {
    TSub_Panel& sub = Sub_Panels[size_t(Books_Index)];
    if (sub.Go_Button) connect(sub.Go_Button, &QAbstractButton::clicked, this, [this] { Book_Go_Click(); });
    if (sub.New_Button) connect(sub.New_Button, &QAbstractButton::clicked, this, [this] { Book_New_Click(); });
  }
}

}  // namespace app_shell
