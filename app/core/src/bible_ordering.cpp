// The order of the works on each category's bookshelf: saved orderings first, then the built-in
// defaults, then every other work of the category by language, sort weight and full name.
#include <algorithm>
#include <string>
#include <vector>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_list.h"
#include "app_core/startup_records.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

using foundation::DK_Bible;
using foundation::DK_Commentary;
using foundation::DK_Lexicon;
using foundation::DK_Study_Note;

// The short name of the lexicon that follows Strong's on the lexicon bookshelf.
constexpr const char* SECOND_LEXICON = "TDNT Abridged";

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string without_ampersands(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '&') result += c;
  return result;
}

TReference_Work_Info& entry_of(int32_t work) { return *Reference_Work_List().Get_Item(work); }

TCategory_Entry* new_entry(int32_t work, uint8_t kind, const std::string& caption) {
  auto* entry = new TCategory_Entry;
  entry->Work = work;
  entry->Kind = kind;
  entry->Caption = caption;
  return entry;
}

// The saved ordering of a category, as text; "" when none is stored.
std::string saved_ordering(const std::string& caption) {
  int32_t type = 0;
  std::string bytes;
  if (!Option_Store().Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, "Ordering\\" + caption, type, bytes)) return "";
  return type == STORED_TEXT ? bytes : "";
}

// The position after the last work of the list of short names (";NIV;NKJV") that is present in
// the entry list; 0 when none is.
int32_t after_last_present(const TCategory_Entry_List& list, const std::vector<const char*>& names) {
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const int32_t work = Find_Reference_Work_By_Short_Name(*name);
    if (work < 0) continue;
    const int32_t index = list.Index_Of_Work(work, 0);
    if (index >= 0) return index + 1;
  }
  return 0;
}

// Makes sure the program's category list has a study-notes category (and the working list its
// twin); the index of it.
int32_t study_notes_category(TCategory_List& working) {
  TCategory_List& global = Category_List();
  int32_t index = global.Find_Kind(DK_Study_Note);
  if (index < 0) {
    index = global.Add_Category(true, foundation::Msg_STUDY_NOTES_941(), DK_Study_Note);
    working.Add_Category(false, foundation::Msg_STUDY_NOTES_941(), DK_Study_Note);
  }
  return index;
}

// Moves the target's entries into the order of the ordering list. An entry with a kind moves every
// target entry of that work and kind; an entry of kind 0 with a work moves every target entry of
// that work (whatever its kind); one without a work moves the first folder of its caption. A
// folder holding a matching work moves as a whole. The rest keep their order at the end.
void reorder(TCategory_Entry_List& target, const TCategory_Entry_List& ordering) {
  TCategory_Entry_List moved(false);
  for (int32_t o = 0; o < ordering.Count(); ++o) {
    const TCategory_Entry& order = *ordering.Get_Item(o);
    if (order.Kind != 0 || order.Work >= 0) {
      for (int32_t k; (k = target.Index_Of_Work(order.Work, order.Kind)) >= 0;) moved.Add(target.Extract(k));
      continue;
    }
    for (int32_t k = 0; k < target.Count(); ++k) {
      if (target.Get_Item(k)->Sub_Entries && target.Get_Item(k)->Caption == order.Caption) {
        moved.Add(target.Extract(k));
        break;
      }
    }
  }
  while (target.Count() > 0) moved.Add(target.Extract(0));
  while (moved.Count() > 0) target.Add(moved.Extract(0));
}

}  // namespace

void TPreferences::Apply_Bible_Ordering(TCategory_List& target, bool use_saved) {
  TCategory_List& global = Category_List();
  TCategory_List working;
  for (int32_t i = 0; i < global.Count(); ++i)
    working.Add_Category(false, global.Get_Item(i)->Caption, global.Get_Item(i)->Kind);

  // Saved orderings: the works of the category in the order saved; a name with an empty or unknown
  // kind that names no work stands for a folder of that caption.
  if (use_saved) {
    for (int32_t j = 0; j < global.Count(); ++j) {
      TCategory_Entry_List& list = *working.Get_Item(j)->Bookshelf;
      list.Clear();
      const std::string caption = global.Get_Item(j)->Caption;
      const std::string keyword = upper(without_ampersands(caption));
      for (const std::string& item : Delimited_Items(saved_ordering(caption))) {
        if (item.empty()) continue;
        const size_t split = item.find(';');
        const std::string name = item.substr(0, split);
        const std::string kind_name = split == std::string::npos ? "" : item.substr(split + 1);
        const int32_t work = Find_Reference_Work(name);
        const uint8_t kind = foundation::Find_Data_Kind(kind_name);
        if (work >= 0 && entry_of(work).In_Category(keyword))
          list.Add(new_entry(work, kind, name));
        else if (work < 0 && kind == 0)
          list.Add(new_entry(-1, 0, name));
      }
    }
  }

  // Bible defaults, each after the defaults before it that are present.
  const int32_t bibles = global.Find_Kind(DK_Bible);
  if (bibles >= 0) {
    TCategory_Entry_List& list = *working.Get_Item(bibles)->Bookshelf;
    const std::vector<const char*> defaults{"NIV", "NKJV", "NASU", "KJV"};
    for (size_t k = 0; k < defaults.size(); ++k) {
      const int32_t work = Find_Reference_Work_By_Short_Name(defaults[k]);
      if (work < 0 || list.Index_Of_Work(work, DK_Bible) != -1) continue;
      list.Insert(after_last_present(list, {defaults.begin(), defaults.begin() + k}), new_entry(work, DK_Bible, ""));
    }
  }

  // Study notes: the personal notes first, then the writable and then the read-only works that
  // carry the study-notes keyword.
  {
    TCategory_Entry_List& list = *working.Get_Item(study_notes_category(working))->Bookshelf;
    const std::string keyword = foundation::Msg_STUDY_NOTES_941();
    const int32_t mine = Find_Reference_Work(foundation::Msg_My_Personal_Notes_373());
    if (mine >= 0 && entry_of(mine).In_Category(keyword) && list.Index_Of_Work(mine, 0) == -1)
      list.Insert(0, new_entry(mine, DK_Commentary, ""));
    for (bool read_only : {false, true}) {
      for (int32_t w = 0; w < Reference_Work_Count(); ++w) {
        const TReference_Work_Info& info = entry_of(w);
        if (info.Is_Active() && info.Is_Read_Only() == read_only && info.In_Category(keyword) &&
            list.Index_Of_Work(w, 0) == -1)
          list.Add(new_entry(w, DK_Commentary, ""));
      }
    }
  }

  // Lexicon defaults: Strong's first, the second lexicon after it.
  const int32_t lexicons = global.Find_Kind(DK_Lexicon);
  if (lexicons >= 0) {
    TCategory_Entry_List& list = *working.Get_Item(lexicons)->Bookshelf;
    const int32_t strongs = Find_Reference_Work_By_Short_Name("Strong's");
    if (strongs >= 0 && list.Index_Of_Work(strongs, 0) == -1) list.Insert(0, new_entry(strongs, DK_Lexicon, ""));
    const int32_t second = Find_Reference_Work_By_Short_Name(SECOND_LEXICON);
    if (second >= 0 && list.Index_Of_Work(second, 0) == -1)
      list.Insert(after_last_present(list, {"Strong's"}), new_entry(second, DK_Lexicon, ""));
  }

  // Every other active work of each category after the entries above, by language rank, sort
  // weight and full name.
  std::vector<int32_t> fixed;
  for (int32_t i = 0; i < working.Count(); ++i) fixed.push_back(working.Get_Item(i)->Bookshelf->Count());
  auto language_rank = [this](const TReference_Work_Info& info) {
    const std::string language = upper(info.Language());
    for (size_t i = 0; i < Languages.size(); ++i)
      if (upper(Languages[i]) == language) return int32_t(i);
    return int32_t(32767);
  };
  auto sorts_before = [&](int32_t w, int32_t e) {
    const TReference_Work_Info& a = entry_of(w);
    const TReference_Work_Info& b = entry_of(e);
    if (language_rank(a) != language_rank(b)) return language_rank(a) < language_rank(b);
    if (a.Sort_Weight() != b.Sort_Weight()) return a.Sort_Weight() < b.Sort_Weight();
    return a.Full_Name() < b.Full_Name();
  };
  try {
    for (int32_t w = 0; w < Reference_Work_Count(); ++w) {
      TReference_Work_Info& info = entry_of(w);
      if (!info.Is_Active()) continue;
      for (int32_t i = 0; i < global.Count(); ++i) {
        TCategory_Entry_List& list = *working.Get_Item(i)->Bookshelf;
        // Keywords never hold "&" (they are captions without it), so neither does the caption
        // they are compared with.
        if (!info.In_Category(without_ampersands(global.Get_Item(i)->Caption)) || list.Index_Of_Work(w, 0) != -1)
          continue;
        while (int32_t(fixed.size()) <= i) fixed.push_back(0);
        int32_t at = fixed[size_t(i)];
        while (at < list.Count() && (list.Get_Item(at)->Work < 0 || !sorts_before(w, list.Get_Item(at)->Work))) ++at;
        list.Insert(at, new_entry(w, 0, ""));
        if (info.Has_Kind(DK_Commentary)) {
          working.Get_Item(study_notes_category(working))->Bookshelf->Add(new_entry(w, 0, ""));
          if (!info.Is_Read_Only()) info.Set_Commentary_Participation(true);
        }
      }
    }
  } catch (...) {
    for (int32_t j = 0; j < std::min(working.Count(), target.Count()); ++j)
      reorder(*target.Get_Item(j)->Bookshelf, *working.Get_Item(j)->Bookshelf);
    throw;
  }
  for (int32_t j = 0; j < std::min(working.Count(), target.Count()); ++j)
    reorder(*target.Get_Item(j)->Bookshelf, *working.Get_Item(j)->Bookshelf);
}

}  // namespace app_core
