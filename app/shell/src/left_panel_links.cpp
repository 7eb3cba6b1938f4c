// The navigation panel's Links tree (cross references and Pathmarks of the current reference by
// category) and its Bookmarks list with the add and remove buttons.
#include <QListWidget>
#include <algorithm>

#include "app_core/background_jobs.h"
#include "app_core/bookmarks.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/command_state.h"
#include "app_core/categories.h"
#include "app_core/key_input.h"
#include "app_core/message_boxes.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"
#include "left_panel_texts.h"

namespace app_shell {

namespace {

using namespace left_panel_texts;

// Data kinds the Links tree groups by.
constexpr uint8_t kTopics_Kind = 11, kCommentary_Kind = 6, kLexicon_Kind = 17, kBooks_Kind = 5, kMaps_Kind = 21,
                  kPhotos_Kind = 23, kSongs_Kind = 27, kTimelines_Kind = 31;
constexpr int32_t kScript_Add_Bookmark = 241;
constexpr int32_t kWork_Missing_Help = 3980;

// Looks up a data kind's index in the category list. A lookup that throws gives -1, which flag()
// and outline_of take as "no such category", so callers need no check of their own.
int32_t find_kind(uint8_t kind) {
  try {
    return app_core::Category_List().Find_Kind(kind);
  } catch (const std::exception&) {
    return -1;
  }
}

bool flag(const foundation::TBoolean_List& flags, int32_t index) { return index >= 0 && flags.Get(index); }

bool any_flag(const foundation::TBoolean_List& flags) {
  for (int32_t i = 0; i < flags.Count(); ++i)
    if (flags.Get(i)) return true;
  return false;
}

// Removes the leaves without a record below the entry, depth first.
void prune_inside(TLeft_Panel::TLinks_Entry& entry) {
  // Children are pruned before the erase below, so a branch whose leaves have all gone is itself a
  // leaf by then. With A > B > C and no records, C leaves B first, then B leaves A.
  for (TLeft_Panel::TLinks_Entry& child : entry.Children) prune_inside(child);
  entry.Children.erase(std::remove_if(entry.Children.begin(), entry.Children.end(),
                                      [](const TLeft_Panel::TLinks_Entry& child) {
                                        return child.Children.empty() && !child.Has_Record;
                                      }),
                       entry.Children.end());
}

// Top-level entries with children are pruned inside; top-level leaves without a record go.
void prune(TLeft_Panel::TLinks_Outline& outline) {
  for (TLeft_Panel::TLinks_Entry& entry : outline)
    if (!entry.Children.empty()) prune_inside(entry);
  // Runs after the loop, so a top-level entry emptied by prune_inside counts as a leaf here and
  // goes too, unless it has a record.
  outline.erase(std::remove_if(outline.begin(), outline.end(),
                               [](const TLeft_Panel::TLinks_Entry& entry) {
                                 return entry.Children.empty() && !entry.Has_Record;
                               }),
                outline.end());
}

// The top-level heading a node is under (itself for a heading).
TXTree_Node* heading_of(TXTree_Node* node) {
  while (node && node->Parent_Node()) node = node->Parent_Node();
  return node;
}

// Counts the steps up to the top level: 0 for a heading such as Cross-references (and for null), 1
// for a category, 2 or more for what lies below.
int32_t depth_of(TXTree_Node* node) {
  int32_t depth = 0;
  for (; node && node->Parent_Node(); node = node->Parent_Node()) ++depth;
  return depth;
}

// Panels are entered by Wire_Links_And_Bookmarks and taken out by Unwire_Links_And_Bookmarks. The
// list owns none of them, so a panel must be unwired before it is destroyed.
std::vector<TLeft_Panel*>& live_panels() {
  static std::vector<TLeft_Panel*> panels;
  return panels;
}

}  // namespace

// Refreshes the wired panels for callers that hold no panel pointer. The loop runs over the live
// list itself, so Update_Links must not wire or unwire a panel.
void Update_Navigation_Links() {
  for (TLeft_Panel* panel : live_panels()) panel->Update_Links();
}

// ---- Links ----

void TLeft_Panel::Fill_Links() {
  const int32_t topics = find_kind(kTopics_Kind), commentary = find_kind(kCommentary_Kind),
                lexicons = find_kind(kLexicon_Kind), books = find_kind(kBooks_Kind), maps = find_kind(kMaps_Kind),
                photos = find_kind(kPhotos_Kind), songs = find_kind(kSongs_Kind),
                timelines = find_kind(kTimelines_Kind);
  Links_Tree->Clear_Quietly();
  Cross_References_Node = Pathmarkers_Node = nullptr;
  // Keeps the expand and current-item handlers from running on a half-built tree. The previous
  // state is kept and put back at the end, so a block set by a caller survives.
  const bool blocked = Links_Tree->blockSignals(true);
  const auto heading = [&](const std::string& caption, const foundation::TBoolean_List& flags) {
    auto* node = new TXTree_Node(Links_Tree, caption);
    node->Record = New_Heading_Data();
    // A heading is made even without hits, but then gets no children, and Links_Expanding refuses
    // to open it.
    node->Record->Available = any_flag(flags) ? 1 : 0;
    if (!node->Record->Available) return node;
    const auto category = [&](int32_t index, const std::string& name) {
      auto* child = new TXTree_Node(node, name);
      child->Record = New_Heading_Data();
      // Links_Expanding reads this index back to know which outline to ask for, since the entries
      // themselves are fetched when the node is expanded.
      child->Record->Category = index;
      new TXTree_Node(child);  // the placeholder that lets it expand
    };
    if (flag(flags, topics)) category(topics, message(1609, "Topics"));
    if (flag(flags, commentary)) category(commentary, message(1604, "Commentary"));
    if (flag(flags, lexicons)) category(lexicons, message(1606, "Greek/Hebrew"));
    if (flag(flags, books)) category(books, message(1605, "Books"));
    // Four kinds share one Media node, shown when at least one has hits. It carries the maps
    // index, by which Links_Expanding recognises it and appends photos, timelines and songs.
    if (flag(flags, maps) || flag(flags, photos) || flag(flags, songs) || flag(flags, timelines))
      category(maps, message(1608, "Media"));
    return node;
  };
  Cross_References_Node = heading(message(1610, "Cross-references"), app_core::Cross_Reference_Category_Hits());
  Pathmarkers_Node = heading(message(1587, "Pathmarkers"), app_core::Pathmark_Category_Hits());
  Links_Tree->blockSignals(blocked);
  Links_Tree->viewport()->update();
  Dump_State();
}

void TLeft_Panel::Update_Links() {
  const bool enabled =
      any_flag(app_core::Cross_Reference_Category_Hits()) || any_flag(app_core::Pathmark_Category_Hits());
  if (Links_Item->isEnabled() != enabled) {
    Links_Item->setEnabled(enabled);
    Menu->update();
  }
  // A refill makes all nodes anew, which closes open branches and outdates node pointers held
  // elsewhere. Without hits the tree is left as it is behind the disabled item.
  if (enabled) Fill_Links();
}

// Resets the reference first, so without a callback the caller gets a default one and false. The
// callers here ignore the result and go on with that default.
bool TLeft_Panel::Links_Place(TLinks_Reference& reference) {
  reference = TLinks_Reference();
  return Links_Reference && Links_Reference(reference);
}

void TLeft_Panel::Add_Links_Entries(TXTree_Node* parent, const TLinks_Outline& outline) {
  for (const TLinks_Entry& entry : outline) {
    auto* node = new TXTree_Node(parent, without_ampersands(entry.Caption));
    if (entry.Has_Record) {
      node->Record = New_Outline_Node_Data();
      // Copying the entry's record overwrites the whole structure, so the node's own serial is
      // saved and put back. If the new record has 40 and the entry's has 7, the node ends with 40.
      const int32_t serial = node->Record->Serial;
      *node->Record = entry.Record;
      node->Record->Serial = serial;
    }
    Add_Links_Entries(node, entry.Children);
  }
}

// Tells whether an expansion may stand. The tree has already opened the node when this runs, so on
// false the itemExpanded handler closes it again.
bool TLeft_Panel::Links_Expanding(TXTree_Node* node) {
  if (!node) return false;
  TXTree_Node* heading = heading_of(node);
  if (node == heading && node->Record && !node->Record->Available) return false;
  // Accordion: every sibling of the node and of each of its ancestors closes.
  const bool blocked = Links_Tree->blockSignals(true);
  // Climbs from the node to its heading, closing the siblings at each level. Expanding Commentary
  // under Cross-references first closes the other categories there, then the Pathmarkers heading.
  for (TXTree_Node* at = node; at; at = at->Parent_Node()) {
    QTreeWidgetItem* parent = at->parent();
    const int32_t count = parent ? parent->childCount() : Links_Tree->topLevelItemCount();
    for (int32_t i = 0; i < count; ++i) {
      QTreeWidgetItem* sibling = parent ? parent->child(i) : Links_Tree->topLevelItem(i);
      if (sibling == at) continue;
      // The whole branch is closed, not just its top. A category inside it must therefore be
      // expanded again later, and that signal fills it afresh.
      std::vector<QTreeWidgetItem*> open{sibling};
      while (!open.empty()) {
        QTreeWidgetItem* item = open.back();
        open.pop_back();
        item->setExpanded(false);
        for (int32_t c = 0; c < item->childCount(); ++c) open.push_back(item->child(c));
      }
    }
  }
  Links_Tree->blockSignals(blocked);
  if (node->Parent_Node() != heading || !heading || !node->Record) return true;  // only category nodes are filled
  // The mode is told by caption, so this must be the same message that Fill_Links gave the
  // heading.
  const int32_t mode = heading->Caption() == message(1587, "Pathmarkers") ? LINKS_PATHMARKS : LINKS_CROSS_REFERENCES;
  const int32_t category = node->Record->Category;
  TLinks_Reference reference;
  Links_Place(reference);
  const auto pending = [this] { return Key_Pending ? Key_Pending() : app_core::Key_Down_Pending(); };
  const auto outline_of = [&](int32_t index) {
    return Xref_Outline && index >= 0 ? Xref_Outline(index, mode, reference) : TLinks_Outline();
  };
  TLinks_Outline outline = outline_of(category);
  // Tested after the first fetch but before the tree's children are touched. The old children or
  // the placeholder remain, and the next expansion starts over.
  if (pending()) return false;  // the node stays as it was
  if (category >= 0 && category == find_kind(kMaps_Kind)) {
    for (const uint8_t kind : {kPhotos_Kind, kTimelines_Kind, kSongs_Kind}) {
      // Unlike the test above, a key pressed here only ends the gathering: the kinds fetched so
      // far are still shown.
      if (pending()) break;
      const int32_t other = find_kind(kind);
      if (other < 0 || other == category) continue;
      TLinks_Outline more = outline_of(other);
      for (TLinks_Entry& entry : more) outline.push_back(std::move(entry));
    }
  }
  prune(outline);
  // Holds the pruned entries of the category filled last. The word studies added below are not
  // part of it.
  Links_Outline = std::move(outline);
  const bool quiet = Links_Tree->blockSignals(true);
  // takeChildren detaches the children before they are deleted, be they the placeholder or an
  // earlier fill. Signals are blocked because losing the current item would otherwise call
  // Links_Change in the middle of the refill.
  for (QTreeWidgetItem* child : node->takeChildren()) delete child;
  Add_Links_Entries(node, Links_Outline);
  if (category >= 0 && category == find_kind(kCommentary_Kind)) {
    // Stays -1 when the name lookup throws. outline_of then returns an empty outline and no word
    // study node is added.
    int32_t word_studies = -1;
    try {
      word_studies = app_core::Category_List().Find_Name(message(953, "WORD STUDIES"));
    } catch (const std::exception&) {
    }
    TLinks_Outline studies = outline_of(word_studies);
    prune(studies);
    if (!studies.empty()) Add_Links_Entries(new TXTree_Node(node, message(1588, "Word Study Commentaries")), studies);
  }
  Links_Tree->blockSignals(quiet);
  Dump_State();
  return true;
}

void TLeft_Panel::Links_Change(TXTree_Node* node) {
  // Headings (depth 0) and categories (depth 1) carry records too, so the depth test is what keeps
  // selecting them from opening anything.
  if (!node || !node->Record || depth_of(node) < 2) return;
  TLinks_Reference reference;
  Links_Place(reference);
  if (heading_of(node) == Cross_References_Node) {
    if (Open_Cross_Reference_Node) Open_Cross_Reference_Node(*node->Record, reference.Kind);
  } else if (heading_of(node) == Pathmarkers_Node) {
    uint8_t kind = reference.Kind;
    // Kinds 21 to 24 and 31 are handed on as 11, the Topics kind: 23 becomes 11, while 27 stays
    // 27. The cross-reference branch passes its kind unchanged.
    if ((kind >= 21 && kind <= 24) || kind == 31) kind = 11;
    if (Open_Pathmark_Node) Open_Pathmark_Node(*node->Record, reference.Key_Text, kind);
  }
}

void TLeft_Panel::Expand_Links_Branch(bool cross_references) {
  if (Menu->Expanded_Index != Links_Index) {
    Menu->Open_Sub_Menu(Links_Index);  // fills the tree anew
    Panel_Resize();
  }
  // The nodes are read only now: opening the item made them anew.
  TXTree_Node* open = cross_references ? Cross_References_Node : Pathmarkers_Node;
  TXTree_Node* closed = cross_references ? Pathmarkers_Node : Cross_References_Node;
  if (closed) closed->setExpanded(false);
  // Expanding emits itemExpanded, so Links_Expanding runs from here and closes the heading again
  // if it has no hits.
  if (open) open->setExpanded(true);
}

void TLeft_Panel::Show_Cross_References() { Expand_Links_Branch(true); }

void TLeft_Panel::Show_Pathmarks() { Expand_Links_Branch(false); }

// ---- Bookmarks ----

void TLeft_Panel::Fill_Bookmarks() {
  QListWidget* list = Subpanels->Bookmarks_List_Box;
  list->clear();
  for (const std::string& entry : app_core::Bookmark_Entries()) {
    if (entry.empty()) continue;
    app_core::TBookmark bookmark;
    // Empty and unparsable entries get no row, so a row number is not an entry index. If entry 1
    // is empty, row 1 shows entry 2; the click and remove handlers therefore look bookmarks up by
    // name.
    if (!app_core::Parse_Bookmark(entry, bookmark)) continue;
    // The tab ends the name: both handlers cut the row's text there to get their search key.
    list->addItem(platform::ui::toolkit_text(bookmark.Name + "\t" + bookmark.Work_Name));
  }
  Bookmark_Buttons_Follow();
  Dump_State();
}

void TLeft_Panel::Bookmark_Buttons_Follow() {
  if (Remove_Bookmark_Button) Remove_Bookmark_Button->setEnabled(Subpanels->Bookmarks_List_Box->currentRow() >= 0);
}

void TLeft_Panel::Bookmark_Click(int32_t row) {
  QListWidget* list = Subpanels->Bookmarks_List_Box;
  if (row < 0 || row >= list->count()) return;
  const std::string line = platform::ui::stored_text(list->item(row)->text());
  const std::string name = line.substr(0, line.find('\t'));
  app_core::TBookmark bookmark;
  if (!app_core::Parse_Bookmark(app_core::Bookmark_Entry_At(app_core::Find_Bookmark(name)), bookmark)) return;
  // A lookup that throws leaves -1 and so ends in the same message as a work that is not found.
  int32_t work = -1;
  try {
    work = app_core::Find_Reference_Work(bookmark.Work_Name);
  } catch (const std::exception&) {
  }
  if (work < 0) {
    const std::string text = message(417, "Reference Work is not available!");
    if (Show_Message)
      Show_Message(text, kWork_Missing_Help);
    else
      app_core::Message_Box(text, kWork_Missing_Help);
  } else if (Open_Bookmark) {
    // Only the low eight bits of the kind are passed on: 0x105 arrives as 0x05.
    Open_Bookmark(work, uint8_t(bookmark.Kind & 0xFF), bookmark.Key, bookmark.Position, bookmark.Offset);
  }
  app_core::Broadcast_Command({app_core::GLOBAL_COMMANDS, 240}, app_core::Has_Bookmarks(), nullptr, true);
}

void TLeft_Panel::Remove_Bookmark_Click() {
  QListWidget* list = Subpanels->Bookmarks_List_Box;
  const int32_t row = list->currentRow();
  if (row < 0 || row >= list->count()) return;
  const std::string line = platform::ui::stored_text(list->item(row)->text());
  const int32_t index = app_core::Find_Bookmark(line.substr(0, line.find('\t')));
  if (index < 0) return;
  // Must come before the save, whose observer rebuilds the rows from the remaining entries. Item
  // pointers taken earlier are invalid after that; the name was copied out above.
  app_core::Delete_Bookmark_Entry(index);
  app_core::Save_Bookmarks();  // its observer fills the list again
  // Sent after the deletion, so removing the last bookmark broadcasts false.
  app_core::Broadcast_Command({app_core::GLOBAL_COMMANDS, 240}, app_core::Has_Bookmarks(), nullptr, true);
}

void TLeft_Panel::Enable_Search_Items(bool enabled) {
  if (Search_Item) Search_Item->setEnabled(enabled);
}

// Meant to run once per panel: a second call would double the connections and enter the panel
// twice in the live list.
void TLeft_Panel::Wire_Links_And_Bookmarks() {
  connect(Links_Tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (!Links_Expanding(static_cast<TXTree_Node*>(item))) {
      const bool blocked = Links_Tree->blockSignals(true);
      item->setExpanded(false);
      Links_Tree->blockSignals(blocked);
    }
    Dump_State();
  });
  // Follows the current item, not the click, so moving through the tree with the arrow keys opens
  // entries as well.
  connect(Links_Tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now, QTreeWidgetItem*) { Links_Change(static_cast<TXTree_Node*>(now)); });
  for (TSub_Panel& sub : Sub_Panels) {
    if (sub.Cross_Reference_Button)
      connect(sub.Cross_Reference_Button, &QAbstractButton::clicked, this, [this] { Show_Cross_References(); });
    if (sub.Pathmark_Button)
      connect(sub.Pathmark_Button, &QAbstractButton::clicked, this, [this] { Show_Pathmarks(); });
  }
  QListWidget* list = Subpanels->Bookmarks_List_Box;
  connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) { Bookmark_Click(list->row(item)); });
  // Moving the selection by keys only updates the remove button; opening a bookmark takes a click.
  connect(list, &QListWidget::currentRowChanged, this, [this] { Bookmark_Buttons_Follow(); });
  // The add button runs its command as every program speed button does, and follows that
  // command's broadcast enabled state.
  if (Add_Bookmark_Button) Add_Bookmark_Button->Command = {app_core::GLOBAL_COMMANDS, kScript_Add_Bookmark};
  if (Remove_Bookmark_Button)
    connect(Remove_Bookmark_Button, &QAbstractButton::clicked, this, [this] { Remove_Bookmark_Click(); });
  bookmarks_observer_ = app_core::Add_Bookmarks_Observer([this] { Fill_Bookmarks(); });
  live_panels().push_back(this);
}

// The observer and the live list both hold this panel's raw pointer, so this must run while the
// panel still exists.
void TLeft_Panel::Unwire_Links_And_Bookmarks() {
  app_core::Remove_Bookmarks_Observer(bookmarks_observer_);
  auto& panels = live_panels();
  panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

}  // namespace app_shell
