/*
 * Carries out the category commands: opening a work of a category, or popping up a menu of works
 * to open, cross-reference or Pathmark. Install_Bookshelf_Commands() routes each number of the
 * range to Run_Category_Number(), which finds the category and the list the number belongs to.
 * Menus are made in two steps: Select_Candidates() turns a category's list into a tree of
 * candidates, and Build_RW_Menu() turns that tree into menu items. Direct opening ends in
 * run_open(). The menu shown last and the text of the last action are kept between calls.
 */
#include "app_shell/bookshelf_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <algorithm>
#include <stdexcept>

#include "app_core/button_commands.h"
#include "app_core/current_pane.h"
#include "app_core/menu_factories.h"
#include "app_core/open_requests.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_display/data_kind_names.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/script_control.h"
#include "app_shell/shell_global_commands.h"
#include "app_shell/xref_outline.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

using app_core::TCategory;
using app_core::TCategory_Entry;
using app_core::TCategory_Entry_List;

// Both ends are included, which makes 221 numbers. category_command() in category_file.cpp tests
// for the same range, so the two must change together.
constexpr int32_t FIRST_CATEGORY_NUMBER = 277, LAST_CATEGORY_NUMBER = 497;
constexpr int32_t SCRIPT_ORGANIZE_RW = 268, SCRIPT_DOWNLOAD = 270;

std::string last_action_;

void note(const std::string& text) {
  last_action_ = text;
  foundation::Log_Message("Category command: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// Drops each ampersand, a doubled one too, so that captions with shortcut marks can be compared
// with plain names.
std::string without_ampersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

// Gives nullptr for a number outside the catalogue (such as -1) and for hidden or temporary works.
// Several callers use the result unchecked, which holds only for works that have already passed
// this test.
app_core::TReference_Work_Info* usable_work(int32_t work) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  if (work < 0 || work >= catalogue.Count()) return nullptr;
  app_core::TReference_Work_Info* entry = catalogue.Get_Item(work);
  return entry->Hidden() || entry->Temporary() ? nullptr : entry;
}

// These are the kinds that choose() may lift out of a one-item folder or gather under one
// sub-item.
bool commentary_kind(uint8_t kind) {
  return kind == foundation::DK_Commentary || kind == foundation::DK_Commentary_Book ||
         kind == foundation::DK_Commentary_Chapter || kind == foundation::DK_Commentary_Verse;
}

// In Pathmark mode these kinds run SCRIPT_OPEN_PATHMARK_TEXT instead of SCRIPT_OPEN_PATHMARK.
bool located_kind(uint8_t kind) {
  return kind == foundation::DK_Map || kind == foundation::DK_Map_Legend || kind == foundation::DK_Photo ||
         kind == foundation::DK_Photo_Legend || kind == foundation::DK_Timeline;
}

// The kind's name as a reader sees it: "DK_Commentary_Verse" reads "Commentary Verse".
std::string kind_caption(uint8_t kind) {
  std::string name = display::Data_Kind_Name(kind);
  if (name.rfind("DK_", 0) == 0) name.erase(0, 3);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// Fills one menu level in three passes: it collects folders (by recursion) and works, then tells
// apart equally named items of one work, then gathers commentary items in the classic interface.
// The order matters, because the gathered items keep the captions given in the second pass.
void choose(const TCategory_Entry_List& list, int32_t mode, const TRW_Qualifier& qualifies,
            const TRW_Choice_Options& options, std::vector<TRW_Candidate>& level) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries != nullptr) {
      TRW_Candidate sub;
      sub.Caption = entry.Caption;
      choose(*entry.Sub_Entries, mode, qualifies, options, sub.Children);
      // A folder in which nothing qualified is left out, so no empty submenu appears.
      if (sub.Children.empty()) continue;
      // True only when the folder holds exactly one item and that item is a work, not another
      // folder.
      const bool single = sub.Children.size() == 1 && sub.Children[0].Children.empty();
      const uint8_t kind = single ? sub.Children[0].Kind : 0;
      if (mode != RW_MODE_OPEN && options.Collapse && single &&
          (commentary_kind(kind) || (options.Tabbed && kind == foundation::DK_Encyclopedia))) {
        // The lone work takes its folder's place and caption: a folder "Notes" holding one verse
        // commentary becomes a single item "Notes" that opens that commentary.
        TRW_Candidate only = sub.Children[0];
        only.Caption = sub.Caption;
        level.push_back(only);
      } else {
        level.push_back(std::move(sub));
      }
      continue;
    }
    if (usable_work(entry.Work) == nullptr) continue;
    // An empty qualifier lets each usable work through, and in open mode the qualifier is not
    // asked at all.
    if (mode != RW_MODE_OPEN && qualifies && !qualifies(entry)) continue;
    TRW_Candidate item;
    item.Caption = entry.Caption;
    item.Work = entry.Work;
    item.Kind = entry.Kind;
    item.Script_Class = entry.Template;
    // The mode picks the command, and only Pathmark mode looks at the kind: a DK_Map entry gets
    // SCRIPT_OPEN_PATHMARK_TEXT, a DK_Commentary entry SCRIPT_OPEN_PATHMARK. In open mode the
    // entry's template decides.
    item.Command = mode == RW_MODE_OPEN             ? app_core::Script_Class_Open_Command(entry.Template)
                   : mode == RW_MODE_CROSS_REFERENCE ? SCRIPT_OPEN_CROSS_REFERENCE
                   : located_kind(entry.Kind)        ? SCRIPT_OPEN_PATHMARK_TEXT
                                                     : SCRIPT_OPEN_PATHMARK;
    level.push_back(std::move(item));
  }
  // Items of one work captioned with its full name are told apart by their kinds.
  for (size_t a = 0; a < level.size(); ++a)
    for (size_t b = a + 1; b < level.size(); ++b) {
      TRW_Candidate &first = level[a], &second = level[b];
      if (first.Work < 0 || first.Work != second.Work) continue;
      const std::string full = without_ampersands(usable_work(first.Work)->Full_Name());
      for (TRW_Candidate* item : {&first, &second}) {
        const std::string ending = " (" + kind_caption(item->Kind) + ")";
        // Once an ending is added the caption differs from the full name, so later pairs don't add
        // a second one. With three items of one work, pair (0,1) marks both and pair (0,2) marks
        // only the third.
        if (without_ampersands(item->Caption) == full) item->Caption += ending;
      }
    }
  if (options.Tabbed || mode == RW_MODE_OPEN) return;
  // The classic interface gathers the commentary items of one work (its verse, chapter and book
  // notes) under one sub-item named after the work, where the first of them stood.
  for (size_t a = 0; a < level.size(); ++a) {
    // Passes over submenus, including a folder this loop has just inserted.
    if (level[a].Work < 0 || !level[a].Children.empty() || !commentary_kind(level[a].Kind)) continue;
    const int32_t work = level[a].Work;
    const auto same_work = [work](const TRW_Candidate& item) {
      return item.Work == work && item.Children.empty() && commentary_kind(item.Kind);
    };
    // A lone commentary item stays where it is. Counting from a is enough, because an earlier item
    // of this work would already have drawn the rest into its folder.
    if (std::count_if(level.begin() + a, level.end(), same_work) < 2) continue;
    TRW_Candidate folder;
    folder.Caption = without_ampersands(usable_work(work)->Full_Name());
    // The index moves on only when nothing was erased, since erasing brings the next item to
    // position b. With a = 1, the level X, W, Y, W shrinks to X, Y and then becomes X, folder, Y.
    for (size_t b = a; b < level.size();) {
      if (same_work(level[b])) {
        folder.Children.push_back(std::move(level[b]));
        level.erase(level.begin() + b);
      } else {
        ++b;
      }
    }
    // Only items at or after a were removed, so a is still a valid place to insert.
    level.insert(level.begin() + a, std::move(folder));
  }
}

void add_items(QMenu* menu, int32_t category, const std::vector<TRW_Candidate>& candidates, int32_t mode) {
  for (const TRW_Candidate& candidate : candidates) {
    if (!candidate.Children.empty()) {
      QMenu* sub = menu->addMenu(platform::ui::toolkit_text(candidate.Caption));
      add_items(sub, category, candidate.Children, mode);
      continue;
    }
    const std::string caption = candidate.Caption + (mode == RW_MODE_OPEN ? foundation::Msg_277() : std::string());
    // The work's name is read without a null check: a candidate without children must hold a work
    // that passes usable_work(), as those from Select_Candidates() do.
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(
        caption, "Open |" + usable_work(candidate.Work)->Full_Name(), 0,
        {app_core::GLOBAL_COMMANDS, candidate.Command}, true, true);
    item->Class_Name = "*";
    app_core::TOpen_Request request;
    request.Work = candidate.Work;
    request.Category = category;
    app_core::Set_Open_Request(item->Action(), request);
    // What a cross-reference or Pathmark item opens besides the work.
    item->Action()->setProperty("XrefWork", candidate.Work);
    item->Action()->setProperty("XrefKind", int(candidate.Kind));
    item->Action()->setProperty("XrefClass", candidate.Script_Class);
    // Makes the menu the owner of the action, so the items go when the menu is deleted.
    item->Action()->setParent(menu);
    menu->addAction(item->Action());
  }
}

// The template's open command (in the tabbed interface that of its default pane) with an open
// request of the work in the category.
void run_open(int32_t work, int32_t category, int32_t script_class) {
  app_script::TScript_Open_Record record;
  record.Reference_Work = work;
  record.Category = category;
  const int32_t command = app_core::Script_Class_Open_Command(script_class);
  // The caller must have checked the work with usable_work(), as its name is read here unchecked.
  note("open " + usable_work(work)->Short_Name() + " command " + std::to_string(command));
  // A template without an open command is noted in the log, but nothing is run.
  if (command < 0) return;
  // The cell carries the address of the local record, which is valid only until this function
  // returns.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, command, nullptr, cell);
}

// The first work of the list, through first entries and first sub-lists.
const TCategory_Entry* first_work(const TCategory_Entry_List& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      // A sub-list without a usable work doesn't end the search; the loop goes on with the next
      // entry.
      if (const TCategory_Entry* found = first_work(*entry.Sub_Entries)) return found;
    } else if (usable_work(entry.Work)) {
      return &entry;
    }
  }
  return nullptr;
}

// The entry of the work in the list or its folders.
const TCategory_Entry* find_entry(const TCategory_Entry_List& list, int32_t work) {
  // Unlike first_work(), this compares only the work number, so callers must check for themselves
  // that the work is usable.
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      if (const TCategory_Entry* found = find_entry(*entry.Sub_Entries, work)) return found;
    } else if (entry.Work == work) {
      return &entry;
    }
  }
  return nullptr;
}

// Owns the menu shown last. QMenu::popup() returns at once, so the menu has to outlive
// show_menu(); it is freed when the next one is shown or when the commands are removed.
std::unique_ptr<QMenu>& shown_menu() {
  static std::unique_ptr<QMenu> menu;
  return menu;
}

void show_menu(QMenu* menu, QObject* sender) {
  shown_menu().reset(menu);
  QPoint at = QCursor::pos();
  // Under a speed button the menu opens one pixel below its lower edge; with another sender, or
  // none, it opens at the mouse pointer.
  if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(sender); button && button->Button()) {
    QWidget* widget = button->Button();
    at = widget->mapToGlobal(QPoint(0, widget->height() + 1));
  }
  menu->popup(at);
}

}  // namespace

// A mode outside the three known ones throws, while a category without a list for a valid mode
// gives an empty result.
std::vector<TRW_Candidate> Select_Candidates(const TCategory& category, int32_t mode, const TRW_Qualifier& qualifies,
                                             const TRW_Choice_Options& options) {
  const TCategory_Entry_List* list = mode == RW_MODE_OPEN              ? category.Bookshelf
                                     : mode == RW_MODE_CROSS_REFERENCE ? category.Cross_References
                                     : mode == RW_MODE_PATHMARK        ? category.Pathmarkers
                                                                       : nullptr;
  if (mode < RW_MODE_OPEN || mode > RW_MODE_PATHMARK)
    throw std::invalid_argument("Invalid parameter passed to Create_Xref_Outline");
  std::vector<TRW_Candidate> level;
  if (list) choose(*list, mode, qualifies, options, level);
  return level;
}

// The menu returned has no parent, so the caller owns it; show_menu() takes it over. In open mode
// the download and reorganize items are added even when there are no candidates.
QMenu* Build_RW_Menu(int32_t category, int32_t mode, const std::vector<TRW_Candidate>& candidates) {
  if (mode < RW_MODE_OPEN || mode > RW_MODE_PATHMARK)
    throw std::invalid_argument("Invalid parameter passed to Popup_RW_Menu");
  auto* menu = new QMenu();
  add_items(menu, category, candidates, mode);
  if (mode == RW_MODE_OPEN) {
    menu->addSeparator();
    for (const auto& [caption, number] : {std::pair{foundation::Msg_Download_New_Material_1527(), SCRIPT_DOWNLOAD},
                                          std::pair{foundation::Msg_Reorganize_Existing_Material_1473(), SCRIPT_ORGANIZE_RW}}) {
      app_core::TProgram_Menu_Item* item =
          app_core::Create_Menu_Item(caption, "", 0, {app_core::GLOBAL_COMMANDS, number}, true, true);
      item->Class_Name = "*";
      // Lets the handler of these two commands learn from which category they were chosen.
      item->Action()->setData(category);
      item->Action()->setParent(menu);
      menu->addAction(item->Action());
    }
  }
  return menu;
}

// Tries three ways in turn: a dropdown menu if the preference asks for one, the sender is a speed
// button and the category is not the Bibles; then the work of the sender's own open request; then
// the first usable work on the shelf.
void Open_Category(int32_t category, QObject* sender) {
  const TCategory& shelf = *app_core::Category_List().Get_Item(category);
  if (app_core::Preferences().Button_Dropdowns && shelf.Kind != foundation::DK_Bible &&
      app_core::As_Speed_Button(sender) != nullptr) {
    // No qualifier or options are needed, because choose() ignores both in open mode.
    const std::vector<TRW_Candidate> candidates = Select_Candidates(shelf, RW_MODE_OPEN, nullptr, {});
    note("menu " + std::to_string(candidates.size()) + " items of " + shelf.Caption);
    show_menu(Build_RW_Menu(category, RW_MODE_OPEN, candidates), sender);
    return;
  }
  // A control that carries an open request (a Bible's own button) opens its work.
  if (const app_core::TOpen_Request* request = sender ? app_core::Open_Request_Of(sender) : nullptr;
      request != nullptr && usable_work(request->Work) != nullptr) {
    const TCategory_Entry* entry = find_entry(*shelf.Bookshelf, request->Work);
    // A requested work that isn't on this shelf opens with the script class found for the
    // category's kind.
    run_open(request->Work, category, entry ? entry->Template : app_core::Find_Script_Class(shelf.Kind));
    return;
  }
  const TCategory_Entry* entry = first_work(*shelf.Bookshelf);
  if (entry == nullptr) return;
  run_open(entry->Work, category, entry->Template);
}

// Takes the same last resort as Open_Category(), but without looking at the dropdown preference or
// at a sender's request.
void Open_Category_First_Entry(int32_t category) {
  const TCategory& shelf = *app_core::Category_List().Get_Item(category);
  const TCategory_Entry* entry = first_work(*shelf.Bookshelf);
  if (entry == nullptr) return;
  run_open(entry->Work, category, entry->Template);
}

void Category_Popup(int32_t category, int32_t mode, QObject* sender) {
  TXref_Place place;
  if (!Current_Xref_Place(place)) {
    note("no pane for the menu");
    return;
  }
  const TCategory& shelf = *app_core::Category_List().Get_Item(category);
  TRW_Choice_Options options;
  options.Collapse = app_core::Preferences().Menus_Collapse;
  options.Tabbed = !app_core::Classic_UI;
  Set_Up_Search_Source(mode, shelf.Kind, place);
  const std::vector<TRW_Candidate> candidates =
      Select_Candidates(shelf, mode, Xref_Qualifier(mode, place, options.Tabbed), options);
  note("menu " + std::to_string(candidates.size()) + " items of " + shelf.Caption);
  // The count of 0 has already been noted, and no empty menu is shown.
  if (candidates.empty()) return;
  // The menu is placed by its sender, so when that is no speed button the invoking control stands
  // in for it.
  if (sender == nullptr || app_core::As_Speed_Button(sender) == nullptr) sender = app_core::Invoking_Control();
  show_menu(Build_RW_Menu(category, mode, candidates), sender);
}

bool Run_Category_Number(int32_t number, app_script::TScript_Cell data) {
  app_core::TCategory_List& categories = app_core::Category_List();
  auto* sender = reinterpret_cast<QObject*>(data);
  // Only a program speed button or the action of a program menu item counts as the sender;
  // anything else is treated as none.
  if (app_core::As_Speed_Button(sender) == nullptr && app_core::As_Menu_Item(qobject_cast<QAction*>(sender)) == nullptr)
    sender = nullptr;
  if (int32_t i = categories.Find_Bookshelf_Command(number); i >= 0) {
    Open_Category(i, sender);
    return true;
  }
  if (int32_t i = categories.Find_Cross_Reference_Command(number); i >= 0) {
    Category_Popup(i, RW_MODE_CROSS_REFERENCE, sender);
    return true;
  }
  if (int32_t i = categories.Find_Pathmarker_Command(number); i >= 0) {
    Category_Popup(i, RW_MODE_PATHMARK, sender);
    return true;
  }
  // The fourth number a category draws follows its three lists' numbers.
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const TCategory& shelf = *categories.Get_Item(i);
    // A shelf whose bookshelf command is 300 answers to 303 here. The test for a negative command
    // keeps a shelf without a number from claiming one: -1 would otherwise match 2.
    if (shelf.Bookshelf->Command >= 0 && shelf.Bookshelf->Command + 3 == number) {
      Open_Category_First_Entry(i);
      return true;
    }
  }
  return false;
}

void Install_Bookshelf_Commands() {
  for (int32_t number = FIRST_CATEGORY_NUMBER; number <= LAST_CATEGORY_NUMBER; ++number)
    Set_Global_Command_Handler(number, [number](app_script::TScript_Control*, app_script::TScript_Cell& data) {
      // A number in the range that belongs to no category is reported, not silently dropped.
      if (!Run_Category_Number(number, data)) app_script::Report_Unhandled_Script("Specials", number);
    });
  // The commands that open a work chosen from a cross-reference or Pathmark menu.
  Install_Xref_Commands();
}

void Remove_Bookshelf_Commands() {
  for (int32_t number = FIRST_CATEGORY_NUMBER; number <= LAST_CATEGORY_NUMBER; ++number)
    Set_Global_Command_Handler(number, nullptr);
  // A widget must not outlive the QApplication, so the menu is freed here and not left to the
  // destruction of statics at exit.
  shown_menu().reset();
  Remove_Xref_Commands();
}

// The reference is to the one shared string, so its text changes with the next command; copy it to
// keep it.
const std::string& Last_Category_Action() { return last_action_; }

}  // namespace app_shell
