// The navigation panel's Topics and Media sub-panels: their trees filled from the category
// outlines, the typed topic or subject marking the works that hold it, the drop-down lists of
// topics and subjects, choosing a node, and the Go and New commands.
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <memory>

#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/topic_list.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/virtual_list_box.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "left_panel_texts.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

using namespace foundation;

namespace {

using namespace left_panel_texts;

// One entry of a category's bookshelf taken for a data kind: a work offered under a kind, or a
// folder of entries (an entry without a work and without entries is an empty folder).
struct Tshelf_entry {
  std::string Caption;
  int32_t Work = -1;
  uint8_t Kind = 0;
  std::vector<Tshelf_entry> Children;
  bool Is_Work() const { return Work >= 0; }
};

// The bookshelf as entries for the kind: an entry of kind 0 stands for the kind when its work
// holds it (and keeps kind 0 otherwise).
std::vector<Tshelf_entry> shelf_for_kind(const app_core::TCategory_Entry_List* list, uint8_t kind) {
  std::vector<Tshelf_entry> out;
  if (!list) return out;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const app_core::TCategory_Entry* entry = list->Get_Item(i);
    Tshelf_entry e;
    e.Caption = entry->Caption;
    if (entry->Sub_Entries) {
      e.Children = shelf_for_kind(entry->Sub_Entries, kind);
    } else if (entry->Work >= 0) {
      e.Work = entry->Work;
      e.Kind = entry->Kind != 0 ? entry->Kind : (has_kind(entry->Work, kind) ? kind : uint8_t(0));
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Depth first from the last entry to the first: a folder left without entries goes, and so does
// a work of another kind (at the top level too unless keep_top_works).
void prune(std::vector<Tshelf_entry>& entries, uint8_t kind, bool keep_top_works) {
  for (size_t i = entries.size(); i-- > 0;) {
    Tshelf_entry& e = entries[i];
    if (!e.Is_Work()) {
      prune(e.Children, kind, false);
      if (e.Children.empty()) entries.erase(entries.begin() + std::ptrdiff_t(i));
    } else if (e.Kind != kind && !keep_top_works) {
      entries.erase(entries.begin() + std::ptrdiff_t(i));
    }
  }
}

// The caption of a work entry: the work's name.
std::string entry_caption(const Tshelf_entry& e) {
  auto* info = work_info(e.Work);
  if (!info) return without_ampersands(e.Caption).substr(0, 255);
  return (info->Full_Name().empty() ? info->Short_Name() : info->Full_Name()).substr(0, 255);
}

TXTree_Node* new_node(TXTree_View* tree, TXTree_Node* parent, const std::string& caption) {
  return parent ? new TXTree_Node(parent, caption) : new TXTree_Node(tree, caption);
}

TOutline_Node_Data* work_record(int32_t work, uint8_t kind) {
  TOutline_Node_Data* record = New_Outline_Node_Data();
  record->Work = work;
  record->Kind = kind;
  record->Available = 1;
  return record;
}

TOutline_Node_Data* record_of(TXTree_Node* node) { return node ? node->Record : nullptr; }

// The strings of a topic list that do not begin with "^"; nothing when the list cannot be read.
std::vector<std::string> topic_strings(app_core::TTopic_List* list) {
  std::vector<std::string> out;
  if (!list) return out;
  std::unique_ptr<app_core::TTopic_List> owned(list);
  try {
    const int32_t count = owned->Count();
    for (int32_t i = 0; i < count; ++i) {
      std::string text = owned->Strings(i);
      if (text.empty() || text[0] != '^') out.push_back(std::move(text));
    }
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

// The index of the text among the strings, compared without case; -1 when absent.
int32_t index_of(const std::vector<std::string>& strings, const std::string& text) {
  const std::string wanted = upper(text);
  for (size_t i = 0; i < strings.size(); ++i)
    if (upper(strings[i]) == wanted) return int32_t(i);
  return -1;
}

// The entries of a pruned outline under the parent (nullptr: the top level): works that hold
// topics, and folders as headings; a made node named "TOPICAL BIBLES" is expanded.
void add_topic_outline(TXTree_View* tree, TXTree_Node* parent, const std::vector<Tshelf_entry>& outline) {
  for (const Tshelf_entry& e : outline) {
    TXTree_Node* made = nullptr;
    if (e.Is_Work()) {
      if (e.Kind != DK_Encyclopedia || !has_kind(e.Work, DK_Encyclopedia)) continue;
      made = new_node(tree, parent, entry_caption(e));
      made->Record = work_record(e.Work, DK_Encyclopedia);
    } else {
      made = new_node(tree, parent, e.Caption);
      made->Record = New_Heading_Data();
      add_topic_outline(tree, made, e.Children);
    }
    if (made->Caption() == message(952, "TOPICAL BIBLES")) made->setExpanded(true);
  }
}

// One entry of a pruned outline under the heading of its kind: a work that holds the kind with one
// leaf per key, or a group as a heading holding its entries.
void add_media_node(TXTree_Node* parent, const Tshelf_entry& e, uint8_t kind) {
  if (e.Is_Work()) {
    if (e.Kind != kind) return;
    auto* info = work_info(e.Work);
    if (!info || Is_Internal_Work(e.Work) || !info->Has_Kind(kind)) return;
    auto* node = new TXTree_Node(parent, entry_caption(e));
    node->Record = work_record(e.Work, kind);
    // One leaf per key of the work, captioned with the key's text.
    try {
      const uint32_t last_key = info->Last_Key(kind);
      for (uint32_t key = info->First_Key(kind), count = 0; key <= last_key && count < 10000; ++count) {
        auto* leaf = new TXTree_Node(node, app_core::Reference_Text_For_Kind(e.Work, kind, int32_t(key)));
        leaf->Record = New_Outline_Node_Data();
        leaf->Record->Work = e.Work;
        leaf->Record->Key = int32_t(key);
        leaf->Record->Available = 1;
        const uint32_t next = info->Next_Key(kind, key);
        if (next <= key) break;
        key = next;
      }
    } catch (const std::exception&) {
      // A work whose keys cannot be read offers no subjects.
    }
    return;
  }
  // A group: one heading holding its entries.
  auto* heading = new TXTree_Node(parent, e.Caption);
  heading->Record = New_Heading_Data();
  for (const Tshelf_entry& child : e.Children) add_media_node(heading, child, kind);
}

}  // namespace

// ---- Filling the trees ----

void TLeft_Panel::Fill_Topics() {
  TXTree_View* tree = Topics_Tree;
  if (!tree) return;
  {
    const QSignalBlocker quiet(tree);
    Drop_Pending_Click(tree);
    tree->Clear_Quietly();
    topic_strings_.clear();
    if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Topic_List)) list->Set_Count(0);
    // The encyclopedia category first, then every other one but the syntax notes.
    app_core::TCategory_List& categories = app_core::Category_List();
    const int32_t encyclopedias = categories.Find_Kind(DK_Encyclopedia);
    const int32_t syntax_notes = categories.Find_Name(message(1385, "SYNTAX NOTES"));
    std::vector<int32_t> order;
    if (encyclopedias >= 0) order.push_back(encyclopedias);
    for (int32_t i = 0; i < categories.Count(); ++i)
      if (i != encyclopedias && i != syntax_notes) order.push_back(i);
    for (int32_t index : order) {
      std::vector<Tshelf_entry> outline = shelf_for_kind(categories.Get_Item(index)->Bookshelf, DK_Encyclopedia);
      prune(outline, DK_Encyclopedia, false);
      add_topic_outline(tree, nullptr, outline);
    }
    Select_First_Topic();
  }
  if (!Subpanels->Topic_Edit->text().isEmpty()) Run_Edit_Change(Subpanels->Topic_Edit);
  tree->Propagate_Availability();
}

void TLeft_Panel::Select_First_Topic() {
  for (QTreeWidgetItemIterator it(Topics_Tree); *it; ++it) {
    auto* node = static_cast<TXTree_Node*>(*it);
    if (!node->Record || node->Record->Work < 0) continue;
    node->Record->Available = 1;
    Topics_Tree->setCurrentItem(node);
    Topics_Tree->Last_Node = node;
    Load_Topic_List(node->Record->Work);
    break;
  }
  Topics_Tree->Propagate_Availability();
}

void TLeft_Panel::Fill_Media() {
  TXTree_View* tree = Media_Tree;
  if (!tree) return;
  const QSignalBlocker quiet(tree);
  Drop_Pending_Click(tree);
  tree->Clear_Quietly();
  media_strings_.clear();
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Media_List)) list->Set_Count(0);
  app_core::TCategory_List& categories = app_core::Category_List();
  TXTree_Node* last = nullptr;
  for (const TMedia_Heading& h : Media_Headings()) {
    auto* heading = new TXTree_Node(tree, message(h.Message, h.Caption));
    heading->Record = New_Heading_Data();
    heading->Record->No_Radio = 1;
    last = heading;
    const int32_t index = categories.Find_Kind(h.Kind);
    if (index < 0 || index >= categories.Count()) continue;
    std::vector<Tshelf_entry> outline = shelf_for_kind(categories.Get_Item(index)->Bookshelf, h.Kind);
    prune(outline, h.Kind, true);
    for (const Tshelf_entry& e : outline) add_media_node(heading, e, h.Kind);
  }
  // The Music heading is selected.
  tree->setCurrentItem(last);
  tree->Last_Node = last;
  tree->Propagate_Availability();
}

const std::vector<TLeft_Panel::TMedia_Heading>& TLeft_Panel::Media_Headings() {
  static const std::vector<TMedia_Heading> headings = {
      {202, "Maps", DK_Map}, {206, "Photos", DK_Photo}, {1589, "Timelines", DK_Timeline}, {1590, "Music", DK_Song_Text}};
  return headings;
}

uint8_t TLeft_Panel::Media_Kind(TXTree_Node* node) {
  if (!node) return DK_Song_Text;
  while (node->Parent_Node()) node = node->Parent_Node();
  for (const TMedia_Heading& h : Media_Headings())
    if (h.Kind != DK_Song_Text && node->Caption() == message(h.Message, h.Caption)) return h.Kind;
  return DK_Song_Text;
}

// ---- The lists ----

void TLeft_Panel::Load_Topic_List(int32_t work) {
  auto* info = work_info(work);
  topic_strings_ = info ? topic_strings([&]() -> app_core::TTopic_List* {
    try {
      return info->Sorted_Topic_List(1);
    } catch (const std::exception&) {
      return nullptr;
    }
  }())
                        : std::vector<std::string>();
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Topic_List)) {
    list->Set_Count(int32_t(topic_strings_.size()));
    list->update();
  }
}

void TLeft_Panel::Load_Media_List(int32_t work, uint8_t kind) {
  std::vector<std::string> strings;
  auto* info = work_info(work);
  if (info && ((kind >= DK_Map && kind <= DK_Photo_Legend) || kind == DK_Timeline)) {
    const auto read = [](auto ask) -> app_core::TTopic_List* {
      try {
        return ask();
      } catch (const std::exception&) {
        return nullptr;
      }
    };
    strings = topic_strings(read([&] { return info->Topic_List(0); }));
    if (strings.empty()) strings = topic_strings(read([&] { return info->Sorted_Topic_List(0); }));
  }
  media_strings_ = std::move(strings);
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Media_List)) {
    list->Set_Count(int32_t(media_strings_.size()));
    list->update();
  }
}

// ---- Typing a topic or a subject ----

void TLeft_Panel::Update_Topic_Buttons() {
  if (Topics_Index < 0) return;
  TSub_Panel& sub = Sub_Panels[size_t(Topics_Index)];
  const std::string typed = platform::ui::stored_text(Subpanels->Topic_Edit->text());
  Renew_Command_Hints(sub, typed);
  const bool enabled = !typed.empty() && index_of(topic_strings_, typed) >= 0;
  if (sub.Go_Button) sub.Go_Button->setEnabled(enabled);
  if (sub.New_Button) sub.New_Button->setEnabled(enabled);
}

void TLeft_Panel::Topic_Text_Changed() {
  if (!Topics_Tree) return;
  Text_Typed = true;
  const std::string t = upper(platform::ui::stored_text(Subpanels->Topic_Edit->text()));
  Update_Topic_Buttons();
  for (QTreeWidgetItemIterator it(Topics_Tree); *it; ++it) {
    TOutline_Node_Data* record = static_cast<TXTree_Node*>(*it)->Record;
    if (!record || record->Work < 0) continue;
    try {
      auto* info = work_info(record->Work);
      record->Available = t.empty() || (info && info->Topic_Name_Has_Text(t)) ? 1 : 0;
    } catch (const std::exception&) {
      // A work that cannot be asked keeps its mark.
    }
  }
  Topics_Tree->Propagate_Availability();
  // The topic list stands at the first topic that begins with the text, else before the first
  // that sorts after it.
  auto* list = dynamic_cast<TCustomVirtualListBox*>(Topic_List);
  const std::string wanted = tidy(t);
  if (!list || wanted.empty()) return;
  int32_t chosen = -1;
  for (size_t i = 0; i < topic_strings_.size() && chosen < 0; ++i) {
    const std::string item = upper(topic_strings_[i]);
    if (item.rfind(wanted, 0) == 0) chosen = int32_t(i);
    else if (item > wanted) chosen = std::max(int32_t(i) - 1, 0);
  }
  if (chosen < 0) return;
  const auto on_click = list->OnClick;
  list->OnClick = nullptr;
  list->SetItemIndex(chosen);
  list->Set_TopIndex(chosen);
  list->OnClick = on_click;
}

void TLeft_Panel::Update_Media_Availability() {
  if (!Media_Tree || Media_Index < 0) return;
  TSub_Panel& sub = Sub_Panels[size_t(Media_Index)];
  const std::string typed = platform::ui::stored_text(Subpanels->Media_Edit->text());
  const std::string t = upper(typed);
  Renew_Command_Hints(sub, typed);
  for (QTreeWidgetItemIterator it(Media_Tree); *it; ++it) {
    auto* node = static_cast<TXTree_Node*>(*it);
    TOutline_Node_Data* record = node->Record;
    if (!record || record->Work < 0 || (!node->Parent_Node() && node->childCount() == 0)) continue;
    try {
      auto* info = work_info(record->Work);
      record->Available = t.empty() || (info && info->Has_Topic(t)) ? 1 : 0;
    } catch (const std::exception&) {
      // A work that cannot be asked keeps its mark.
    }
  }
  Media_Tree->Propagate_Availability();
  auto* node = static_cast<TXTree_Node*>(Media_Tree->currentItem());
  TOutline_Node_Data* record = record_of(node);
  const bool enabled = node && node->Parent_Node() && record && record->Work >= 0 && record->Available != 0 &&
                       !t.empty() && index_of(media_strings_, t) >= 0;
  if (sub.Go_Button) sub.Go_Button->setEnabled(enabled);
  if (sub.New_Button) sub.New_Button->setEnabled(enabled);
}

void TLeft_Panel::Media_Text_Changed() {
  Text_Typed = true;
  Update_Media_Availability();
  auto* list = dynamic_cast<TCustomVirtualListBox*>(Media_List);
  if (!list) return;
  const std::string t = upper(platform::ui::stored_text(Subpanels->Media_Edit->text()));
  int32_t chosen = -1;
  if (!t.empty())
    for (size_t i = 0; i < media_strings_.size() && chosen < 0; ++i)
      if (upper(media_strings_[i]).rfind(t, 0) == 0) chosen = int32_t(i);
  if (!t.empty() && chosen < 0) return;
  const auto on_click = list->OnClick;
  list->OnClick = nullptr;
  list->SetItemIndex(chosen);
  list->OnClick = on_click;
}

// ---- Choosing a node ----

void TLeft_Panel::Topic_Tree_Change(TXTree_Node* node) {
  TOutline_Node_Data* record = record_of(node);
  if (!node || node->childCount() > 0 || !record || node == Topics_Tree->Last_Node || record->Work < 0 ||
      record->Current)
    return;
  if (TOutline_Node_Data* previous = record_of(Topics_Tree->Last_Node)) previous->Current = 0;
  if (record->Available) record->Current = 1;
  Topics_Tree->viewport()->update();
  Topics_Tree->Last_Node = node;
  Load_Topic_List(record->Work);
  const bool typed = Text_Typed;
  Topic_Text_Changed();
  Text_Typed = typed;
  if (typed || !record->Available) return;
  // The edit holds the current pane's topic: the pane shows it in the chosen work.
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  TPane_Place place;
  if (!pane || !Pane_Place || !Pane_Place(pane, place) || !app_core::Kinds_Compatible(place.Kind, DK_Encyclopedia) ||
      !has_kind(record->Work, DK_Encyclopedia))
    return;
  const int32_t key = app_core::Parse_Reference_For_Kind(platform::ui::stored_text(Subpanels->Topic_Edit->text()),
                                                         record->Work, DK_Encyclopedia);
  if (Replace_Work) Replace_Work(pane, record->Work, DK_Encyclopedia, key, std::string());
  if (Focus_Content) Focus_Content();
}

void TLeft_Panel::Media_Tree_Change(TXTree_Node* node) {
  if (Media_List) Media_List->hide();
  if (node && Media_Tree->currentItem() != node) {
    // A deferred click: the clicked node becomes the selected one (this change is the action).
    const QSignalBlocker quiet(Media_Tree);
    Media_Tree->setCurrentItem(node);
  }
  if (node == Media_Tree->Last_Node) return;
  if (TOutline_Node_Data* previous = record_of(Media_Tree->Last_Node)) previous->Current = 0;
  Media_Tree->Last_Node = node;
  Media_Tree->viewport()->update();
  TSub_Panel& sub = Sub_Panels[size_t(Media_Index)];
  TOutline_Node_Data* record = record_of(node);
  if (!record || record->Work < 0) {
    if (sub.Go_Button) sub.Go_Button->setEnabled(false);
    if (sub.New_Button) sub.New_Button->setEnabled(false);
    return;
  }
  if (record->Current) return;
  record->Current = 1;
  Media_Tree->viewport()->update();
  // The subjects of the work, of the node's own kind (a key leaf: its work node's).
  TXTree_Node* kind_node = node->childCount() > 0 || !node->Parent_Node() ? node : node->Parent_Node();
  Load_Media_List(record->Work, record_of(kind_node) ? record_of(kind_node)->Kind : uint8_t(0));
  if (!node->Parent_Node()) return;
  if (node->childCount() > 0) {
    Media_Text_Changed();
    return;
  }
  if (sub.Go_Button) sub.Go_Button->setEnabled(true);
  if (sub.New_Button) sub.New_Button->setEnabled(true);
  {
    const QSignalBlocker quiet(Subpanels->Media_Edit);
    Subpanels->Media_Edit->clear();
  }
  // A subject of the work the current pane shows: the pane goes there.
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  TPane_Place place;
  const uint8_t kind = Media_Kind(node);
  if (!pane || !Pane_Place || !Pane_Place(pane, place) || !app_core::Kinds_Compatible(place.Kind, kind) ||
      place.Work != record->Work || !has_kind(record->Work, place.Kind))
    return;
  const int32_t key = app_core::Parse_Reference_For_Kind(node->Caption(), record->Work, kind);
  if (Replace_Work)
    Replace_Work(pane, record->Work, kind, key, platform::ui::stored_text(Subpanels->Media_Edit->text()));
  if (Focus_Content) Focus_Content();
}

// ---- The commands ----

void TLeft_Panel::Topic_Go_Click() {
  if (Menu->Expanded_Index < 0) return;
  if (Topic_List) Topic_List->hide();
  auto* node = static_cast<TXTree_Node*>(Topics_Tree->currentItem());
  TOutline_Node_Data* record = record_of(node);
  const int32_t work = record ? record->Work : -1;
  const int32_t key = app_core::Parse_Reference_For_Kind(platform::ui::stored_text(Subpanels->Topic_Edit->text()), work,
                                                         DK_Encyclopedia);
  if (Open_Work) Open_Work(work, DK_Encyclopedia, key, std::string());
}

void TLeft_Panel::Topic_New_Click() {
  if (Menu->Expanded_Index < 0) return;
  if (Topic_List) Topic_List->hide();
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  if (!pane) return Topic_Go_Click();
  TOutline_Node_Data* record = record_of(static_cast<TXTree_Node*>(Topics_Tree->currentItem()));
  const int32_t work = record ? record->Work : -1;
  if (!work_info(work)) return;
  const int32_t key = app_core::Parse_Reference_For_Kind(platform::ui::stored_text(Subpanels->Topic_Edit->text()), work,
                                                         DK_Encyclopedia);
  if (Replace_Work) Replace_Work(pane, work, DK_Encyclopedia, key, std::string());
  if (Focus_Content) Focus_Content();
}

int32_t TLeft_Panel::Media_Subject_Key(int32_t work, uint8_t kind, int32_t key) {
  // A typed subject that the work's subject list holds overrides the node's key (not for music).
  const std::string typed = tidy(platform::ui::stored_text(Subpanels->Media_Edit->text()));
  auto* info = work_info(work);
  if (kind == DK_Song_Text || typed.empty() || !info) return key;
  try {
    std::unique_ptr<app_core::TTopic_List> subjects(info->Topic_List(0));
    const int32_t i = subjects ? subjects->Index_Of(typed) : -1;
    return i >= 0 ? -i - 1 : key;
  } catch (const std::exception&) {
    return key;
  }
}

void TLeft_Panel::Media_Go_Click() {
  if (Menu->Expanded_Index < 0) return;
  auto* node = static_cast<TXTree_Node*>(Media_Tree->currentItem());
  TOutline_Node_Data* record = record_of(node);
  if (!record || record->Work < 0) return;
  const uint8_t kind = Media_Kind(node);
  int32_t key = 0;
  if (node->childCount() == 0)
    if (auto* info = work_info(record->Work)) key = info->Key_Of_Text(node->Caption(), kind);
  key = Media_Subject_Key(record->Work, kind, key);
  if (Open_Work) Open_Work(record->Work, kind, key, std::string());
}

void TLeft_Panel::Media_New_Click() {
  if (Menu->Expanded_Index < 0) return;
  QWidget* pane = Current_Pane ? Current_Pane() : nullptr;
  if (!pane) return Media_Go_Click();
  auto* node = static_cast<TXTree_Node*>(Media_Tree->currentItem());
  TOutline_Node_Data* record = record_of(node);
  if (!record || record->Work < 0) return;
  const uint8_t kind = Media_Kind(node);
  int32_t key = app_core::Parse_Reference_For_Kind(node->Caption(), record->Work, kind);
  key = Media_Subject_Key(record->Work, kind, key);
  if (Replace_Work)
    Replace_Work(pane, record->Work, kind, key, platform::ui::stored_text(Subpanels->Media_Edit->text()));
  if (Focus_Content) Focus_Content();
}

void TLeft_Panel::Toggle_List(QWidget* list, bool at_right_edge) {
  if (!list) return;
  if (list->isVisible()) {
    list->hide();
    return;
  }
  if (at_right_edge) {
    // As wide as the panel's client area at most, at the panel's right edge.
    QWidget* parent = list->parentWidget();
    const int32_t width = std::min(list->width(), Client_Panel->width());
    const int32_t right = parent ? parent->mapFrom(this, QPoint(this->width(), 0)).x() : this->width();
    list->setGeometry(right - width, list->y(), width, list->height());
    list->show();
    list->raise();
    return;
  }
  Show_List(list);
}

void TLeft_Panel::Show_List(QWidget* list) {
  if (!list) return;
  // The topic and word lists drop down from their edits over the rest of their sub-panel, a half
  // wider than the edit; the menu's captions above and below stay uncovered.
  const bool topics = list == Topic_List;
  const QWidget* edit = topics ? static_cast<QWidget*>(Subpanels->Topic_Edit)
                               : static_cast<QWidget*>(Subpanels->Greek_Hebrew_Edit);
  const int32_t index = topics ? Topics_Index : Greek_Hebrew_Index;
  const QWidget* frame = index >= 0 ? Sub_Panels[size_t(index)].Panel : nullptr;
  if (list->parentWidget() == this && edit->isVisible() && frame) {
    const QPoint at = edit->mapTo(this, QPoint(0, edit->height() + 1));
    const int32_t bottom = frame->mapTo(this, QPoint(0, frame->height())).y();
    const int32_t width = std::clamp(edit->width() * 3 / 2, 60, std::max(60, this->width() - at.x()));
    list->setGeometry(at.x(), at.y(), width, std::max(20, bottom - at.y()));
  }
  list->show();
  list->raise();
  if (!On_Show_List) return;
  if (std::find(shown_lists_.begin(), shown_lists_.end(), list) == shown_lists_.end()) shown_lists_.emplace_back(list);
  On_Show_List(list);
}

void TLeft_Panel::Wire_Topics_And_Media() {
  TSubpanels1& f = *Subpanels;
  connect(f.Topic_Edit, &QLineEdit::textChanged, this, [this] {
    Topic_Text_Changed();
    Dump_State();
  });
  connect(f.Media_Edit, &QLineEdit::textChanged, this, [this] {
    Media_Text_Changed();
    Dump_State();
  });
  if (Topics_Tree)
    connect(Topics_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Topic_Tree_Change(static_cast<TXTree_Node*>(node)); });
  if (Media_Tree)
    connect(Media_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Media_Tree_Change(static_cast<TXTree_Node*>(node)); });
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Topic_List))
    list->Set_OnGetString([this](QObject*, int32_t index, std::string& text) {
      text = index >= 0 && size_t(index) < topic_strings_.size() ? topic_strings_[size_t(index)] : std::string();
    });
  if (auto* list = dynamic_cast<TCustomVirtualListBox*>(Media_List))
    list->Set_OnGetString([this](QObject*, int32_t index, std::string& text) {
      text = index >= 0 && size_t(index) < media_strings_.size() ? media_strings_[size_t(index)] : std::string();
    });
  // The list buttons show or hide their lists; a click in a list puts its entry into the edit
  // (quietly) and the buttons follow.
  if (Topic_List_Button)
    connect(Topic_List_Button, &QAbstractButton::clicked, this, [this] { Toggle_List(Topic_List, false); });
  if (Media_List_Button)
    connect(Media_List_Button, &QAbstractButton::clicked, this, [this] { Toggle_List(Media_List, true); });
  if (Word_List_Button)
    connect(Word_List_Button, &QAbstractButton::clicked, this, [this] {
      if (!Updating) Toggle_List(Word_List, false);
    });
  const auto take_entry = [this](QWidget* widget, const std::vector<std::string>* strings, TLeft_Edit* edit,
                                 void (TLeft_Panel::*follow)()) {
    auto* list = dynamic_cast<TCustomVirtualListBox*>(widget);
    if (!list) return;
    list->OnClick = [this, list, strings, edit, follow](QObject*) {
      const int32_t row = list->ItemIndex();
      if (row < 0 || size_t(row) >= strings->size()) return;
      {
        const QSignalBlocker quiet(edit);
        edit->setText(platform::ui::toolkit_text((*strings)[size_t(row)]));
      }
      (this->*follow)();
    };
  };
  take_entry(Topic_List, &topic_strings_, f.Topic_Edit, &TLeft_Panel::Update_Topic_Buttons);
  take_entry(Media_List, &media_strings_, f.Media_Edit, &TLeft_Panel::Update_Media_Availability);
  // Enter and Esc in the edits, trees and lists: Sub_Panel_Key.
  const auto wire = [this](int32_t index, void (TLeft_Panel::*go)(), void (TLeft_Panel::*repl)()) {
    if (index < 0) return;
    TSub_Panel& sub = Sub_Panels[size_t(index)];
    if (sub.Go_Button) connect(sub.Go_Button, &QAbstractButton::clicked, this, [this, go] { (this->*go)(); });
    if (sub.New_Button) connect(sub.New_Button, &QAbstractButton::clicked, this, [this, repl] { (this->*repl)(); });
  };
  wire(Topics_Index, &TLeft_Panel::Topic_Go_Click, &TLeft_Panel::Topic_New_Click);
  wire(Media_Index, &TLeft_Panel::Media_Go_Click, &TLeft_Panel::Media_New_Click);
}

}  // namespace app_shell
