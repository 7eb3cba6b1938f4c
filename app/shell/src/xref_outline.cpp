/*
 * Builds outlines of the works that have something for the place in the current pane, and opens
 * the work picked at its hit. The place is read from the pane and copied into one shared search
 * source; some of the questions put to the works read that source, and an opening searches it
 * again. So the source must be set up for the place before an outline is built or a target opened.
 * Openings with several hits end in Show_Search_Hits, which runs an open command and hands the
 * hits to the pane and its window's search pane.
 */
#include "app_shell/xref_outline.h"

#include <QAction>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app_core/button_commands.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/category_pane.h"
#include "app_core/current_pane.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_framework.h"
#include "app_core/pane_replacement.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/search_hit_list.h"
#include "app_core/work_choice.h"
#include "app_display/bible_reference_list.h"
#include "app_display/editor_copies.h"
#include "app_display/search_source.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/cross_reference.h"
#include "app_panes/reference_tasks.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/pathmark_job_host.h"
#include "app_shell/search_control.h"
#include "app_shell/shell_global_commands.h"
#include "app_shell/tabbed_arrangement.h"
#include "engine_api/list_api.h"
#include "engine_api/tag.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

using namespace foundation;

// The text of the latest note(), which Last_Xref_Action hands out.
std::string last_action_;

void note(const std::string& text) {
  last_action_ = text;
  Log_Message("Cross references: " + text, LOG_Other);
  Log_Outdent();
}

// Falls back to the default text when the message table throws, so a status or failure text can
// still be put together.
std::string message(int32_t number, const char* default_text) {
  try {
    return Get_Text(number, default_text);
  } catch (const std::exception&) {
    return default_text;
  }
}

// The search goes on behind the inserted text, so a replacement that contains the mark is not
// replaced again: "$1" replaced by "$1x" ends as "$1x". The mark must not be empty, since an empty
// one is found everywhere and the loop would not end.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
  return text;
}

// Null for a work number outside the list, -1 for "no work" included. The callers lean on this as
// their check that a target is valid.
app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

bool commentary_kind(uint8_t kind) {
  return kind == DK_Commentary || kind == DK_Commentary_Book || kind == DK_Commentary_Chapter ||
         kind == DK_Commentary_Verse;
}

bool located_kind(uint8_t kind) { return kind == DK_Map || kind == DK_Photo || kind == DK_Timeline; }

// Unlike located_kind, this takes the legends of maps and photos instead of the maps and photos
// themselves; a timeline counts in both. Callers that mean the whole group ask both functions.
bool legend_category_kind(uint8_t kind) {
  return kind == DK_Map_Legend || kind == DK_Photo_Legend || kind == DK_Timeline;
}

// The commentary levels tried, in order, for an entry of the kind.
std::vector<uint8_t> commentary_levels(uint8_t kind, bool tabbed, bool fallback_off) {
  // Outside the tabbed arrangement a particular commentary level stands for itself; the general
  // commentary kind, and the tabbed arrangement, go through the levels below, the narrowest first.
  if (!tabbed && kind != DK_Commentary) return {kind};
  if (fallback_off) return {DK_Commentary_Verse, DK_Commentary_Chapter, DK_Commentary_Book};
  return {DK_Commentary_Verse};
}

// ---- the catalogue's answers ----

class Tcatalogue_questions final : public TXref_Questions {
 public:
  bool Has_Any_Key(int32_t work, uint8_t kind, const std::vector<int32_t>& keys) override {
    app_core::TReference_Work_Info* entry = entry_of(work);
    if (!entry || !entry->Has_Kind(kind)) return false;
    // Negative keys are skipped before the cast, which would turn -1 into 4294967295 and ask for a
    // key that nobody meant.
    for (int32_t key : keys)
      if (key >= 0 && entry->Has_Data(kind, uint32_t(key))) return true;
    return false;
  }
  bool Has_Topic(int32_t work, const std::string& topic) override {
    app_core::TReference_Work_Info* entry = entry_of(work);
    return entry && !topic.empty() && entry->Topic_Name_Has_Text(topic);
  }
  // Needs the place's verse, not its key: a place without a verse has no notes to find.
  bool Has_Note(int32_t work, uint8_t level, int32_t verse) override {
    app_core::TReference_Work_Info* entry = entry_of(work);
    return entry && verse >= 0 && entry->Has_Note(verse, level);
  }
  bool Has_Location(int32_t work, uint8_t kind, const std::string& text) override {
    app_core::TReference_Work_Info* entry = entry_of(work);
    if (!entry || text.empty()) return false;
    if (entry->Has_Topic(text)) return true;
    // A longer text (a verse at the caret) names a place when the engine's Pathmark index finds
    // one of the topics it names among the work's pictures of the kind.
    return entry->Has_Kind(kind) && entry->Pathmark_Available(kind, text);
  }
  // The text counts as found when it can be parsed to a key of this dictionary, that is, to 0 or
  // more.
  bool Has_Dictionary_Key(int32_t work, const std::string& text) override {
    return entry_of(work) && !text.empty() && app_core::Parse_Reference_For_Kind(text, work, DK_Dictionary) >= 0;
  }
  // Reads the range from the shared search source and takes nothing but the key from the place.
  // Set_Up_Search_Source must therefore have run for the same place; without a range the answer is
  // no.
  bool Has_Cross_References(const TXref_Place& place, int32_t work, uint8_t kind) override {
    display::TSearch_Source& source = Xref_Search_Source();
    if (!source.Range() || !source.Range()->List() || place.Key < 0) return false;
    app_panes::TCross_Reference cross_reference;
    return cross_reference.Is_Available(source.Range()->List(), {work}, {kind});
  }
  // The question goes to the work the place is in, not to the candidate: the source entry is asked
  // whether its text at the key refers to the candidate work under the kind.
  bool Refers_To(const TXref_Place& place, int32_t work, uint8_t kind) override {
    app_core::TReference_Work_Info* source = entry_of(place.Work);
    if (!source || place.Key < 0) return false;
    return source->Pathmark_Available_For_Type(place.Kind, {kind}, {work}, {uint32_t(place.Key)});
  }
};

Tcatalogue_questions catalogue_questions_;
// A replacement for the catalogue's answers; null means that catalogue_questions_ answers. The
// pointer is not owned here.
TXref_Questions* questions_ = nullptr;

// The mode-2 question of an entry.
bool has_cross_references(const app_core::TCategory_Entry& entry, const TXref_Place& place, bool tabbed) {
  TXref_Questions& ask = Xref_Questions();
  const uint8_t kind = entry.Kind;
  // A place with a Bible-related key is looked up in an encyclopedia by the topic of its book,
  // another place by its own text.
  const bool bible_key = app_core::Is_Bible_Related_Kind(place.Kind);
  if (kind == DK_Lexicon) return ask.Has_Any_Key(entry.Work, kind, {place.Key});
  // A lexicon place and an interlinear share the key, so the place's key is asked for directly
  // instead of through a verse range.
  if (kind == DK_Interlinear && place.Kind == DK_Lexicon) return ask.Has_Any_Key(entry.Work, kind, {place.Key});
  if (kind == DK_Encyclopedia) {
    if (bible_key) return ask.Has_Topic(entry.Work, app_panes::Book_Topic_Of(place.Reference_Text));
    return ask.Has_Topic(entry.Work, place.Key_Text.empty() ? place.Reference_Text : place.Key_Text);
  }
  if (commentary_kind(kind)) {
    // With the preference set, a note on the verse itself has to exist. Without it, the tabbed
    // arrangement also accepts a chapter or book note. target_kinds uses the same rule when the
    // entry is opened.
    const bool verse_only = app_core::Preferences().Cross_Reference_Menus_Verse_Only;
    for (uint8_t level : commentary_levels(kind, tabbed, !verse_only))
      if (ask.Has_Note(entry.Work, level, place.Verse_Key)) return true;
    return false;
  }
  if (app_core::Is_Picture_Kind(kind))
    return ask.Has_Location(entry.Work, kind, place.Key_Text.empty() ? place.Reference_Text : place.Key_Text);
  if (kind == DK_Dictionary)
    return ask.Has_Dictionary_Key(entry.Work, place.Key_Text.empty() ? place.Reference_Text : place.Key_Text);
  // The remaining kinds are matched through the verse range of the shared source.
  return ask.Has_Cross_References(place, entry.Work, kind);
}

// The mode-3 question of an entry.
bool refers_to(const app_core::TCategory_Entry& entry, const TXref_Place& place, bool tabbed) {
  TXref_Questions& ask = Xref_Questions();
  const uint8_t kind = entry.Kind;
  // Asks for the kind given first and, when the preference includes footnotes, then for references
  // to the work's footnotes.
  const auto pathmark = [&](uint8_t as) {
    if (ask.Refers_To(place, entry.Work, as)) return true;
    return app_core::Preferences().Include_Footnotes_In_SR && ask.Refers_To(place, entry.Work, DK_Footnote);
  };
  // With a key text, a map, photo or timeline is first looked up by the place's name. A map or
  // photo may still qualify through its legend, while a timeline has no such second chance.
  // Without a key text the plain question at the end decides.
  if (located_kind(kind) && !place.Key_Text.empty()) {
    if (ask.Has_Location(entry.Work, kind, place.Key_Text)) return true;
    if (kind == DK_Map) return pathmark(DK_Map_Legend);
    if (kind == DK_Photo) return pathmark(DK_Photo_Legend);
    return false;
  }
  if (commentary_kind(kind) && tabbed) {
    if (pathmark(DK_Commentary_Verse)) return true;
    const bool fallback = app_core::Preferences().Cross_Reference_Menus_Verse_Only;
    return pathmark(fallback ? DK_Commentary_Book : DK_Commentary_Chapter);
  }
  return pathmark(kind);
}

// A record of a leaf: the work, its kind, the category and the entry's template.
TOutline_Node_Data leaf_record(const TRW_Candidate& item, int32_t category) {
  TOutline_Node_Data record;
  record.Work = item.Work;
  record.Kind = item.Kind;
  // A leaf names a work and no place in it. Prepare_Cross_Reference and Prepare_Pathmark take the
  // place from the current pane when the leaf is used.
  record.Key = -1;
  record.Category = category;
  // The script class travels in Outline_Code; the Prepare functions read it back from there as the
  // target's class.
  record.Outline_Code = item.Script_Class;
  return record;
}

// Turns the candidate tree into outline entries, depth first and in the same order. An empty level
// gives an empty outline, which ends the recursion.
TLeft_Panel::TLinks_Outline to_outline(const std::vector<TRW_Candidate>& level, int32_t category) {
  TLeft_Panel::TLinks_Outline outline;
  for (const TRW_Candidate& item : level) {
    TLeft_Panel::TLinks_Entry entry;
    entry.Caption = item.Caption;
    // A record goes to leaves with a real work. A group entry, or one with work -1, stays without
    // a record and so names nothing to open.
    if (item.Children.empty() && item.Work >= 0) {
      entry.Has_Record = true;
      entry.Record = leaf_record(item, category);
    }
    entry.Children = to_outline(item.Children, category);
    outline.push_back(std::move(entry));
  }
  return outline;
}

// The key of a hit list's first hit, as the program names it (a timeline's period).
bool first_hit(app_core::TSearch_Hit_List& hits, int32_t& key) {
  // With no hits the key is left as the caller set it.
  if (hits.Count() == 0) return false;
  key = hits.Hit_Key(0);
  return true;
}

// The levels a commentary target is looked in, as its list was made.
std::vector<uint8_t> target_kinds(uint8_t kind) {
  if (!commentary_kind(kind)) return {kind};
  // The arguments have to match those has_cross_references passes to commentary_levels. Otherwise
  // an entry could be offered for a chapter note that the opening then does not look for.
  return commentary_levels(kind, !app_core::Classic_UI, !app_core::Preferences().Cross_Reference_Menus_Verse_Only);
}

// The work must be a valid one, since its entry is used here without a check; Open_Cross_Reference
// has looked it up before calling.
bool open_at(int32_t work, uint8_t kind, int32_t key, const std::string& key_text) {
  app_core::TOpen_Options options;
  options.Key_Text = key_text;
  options.Use_Work_Text = commentary_kind(kind);
  note("open " + entry_of(work)->Short_Name() + " kind " + std::to_string(kind) + " at " + std::to_string(key));
  return app_core::Open_Reference_Work(work, kind, key, options);
}

// Asked which hit to open when the preference for the dialog is set; while it is empty, the first
// hit is taken.
THit_Chooser hit_chooser_;

// The target a command was given: the menu item's request and kind, else the one the navigation
// panel prepared.
TXref_Target pending_target_;

TXref_Target target_of(app_script::TScript_Cell data) {
  auto* sender = reinterpret_cast<QObject*>(data);
  // The cell is compared with the invoking control before its properties are read, so a pointer
  // that is not the control in use is not followed.
  if (sender && sender == app_core::Invoking_Control() && sender->property("XrefWork").isValid()) {
    TXref_Target target;
    target.Work = sender->property("XrefWork").toInt();
    target.Kind = uint8_t(sender->property("XrefKind").toInt());
    target.Script_Class = sender->property("XrefClass").toInt();
    return target;
  }
  return pending_target_;
}

// A command from a menu: the search source is made from the current pane first.
void set_up_from_pane(int32_t mode, const TXref_Target& target, app_script::TScript_Cell data) {
  // A second setup here would replace the text Prepare_Pathmark was given with the pane's own key
  // text.
  if (reinterpret_cast<QObject*>(data) == nullptr) return;  // prepared by the navigation panel
  TXref_Place place;
  if (!Current_Xref_Place(place)) return;
  // The category may be -1 for a work on no shelf; the target's own kind is then used.
  const int32_t category = app_core::Category_Of_Work(target.Work);
  const app_core::TCategory* shelf =
      category >= 0 ? app_core::Category_List().Get_Item(category) : nullptr;
  // A timeline or legend entry searches its places whatever category the work is filed under
  // first (a timeline may also stand on another shelf).
  const uint8_t kind = legend_category_kind(target.Kind) ? target.Kind : shelf ? shelf->Kind : target.Kind;
  Set_Up_Search_Source(mode, kind, place);
}

}  // namespace

// Describes a key in a work as a place, with its reference text and, where one can be found, a
// verse. For an unknown work or a negative key the work, kind, key and key text are still filled
// in, while the reference text and verse keep their defaults.
TXref_Place Xref_Place_Of(int32_t work, uint8_t kind, int32_t key, const std::string& key_text) {
  TXref_Place place;
  place.Work = work;
  place.Kind = kind;
  place.Key = key;
  place.Key_Text = key_text;
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (!entry || key < 0) return place;
  place.Reference_Text = app_core::Reference_Text_For_Kind(work, kind, key);
  // A Bible's key is the verse itself. Other Bible-related kinds have keys of their own, so their
  // verse is the first one in the entry's reference list.
  if (kind == DK_Bible) {
    place.Verse_Key = key;
  } else if (app_core::Is_Bible_Related_Kind(kind)) {
    try {
      app_core::Tengine_owned<Tbible_reference_list_api> list(
          entry->Reference_List(kind, uint32_t(key), Ttag{TAG_KEYS, uint32_t(key), 0, 0}));
      // An empty or missing list leaves the verse unset, and the commentary question then finds no
      // note.
      if (list && list->count() > 0) place.Verse_Key = int32_t(list->get_first_key(0));
    } catch (const std::exception& error) {
      // A failing list costs the place its verse but not its work, key and text, with which other
      // questions still work.
      note(std::string("no verse for the place: ") + error.what());
    }
  }
  return place;
}

// Returns the previous replacement so that a caller can put it back; null goes back to the
// catalogue's answers. The caller keeps ownership and must leave the object alive while it is set.
TXref_Questions* Set_Xref_Questions(TXref_Questions* questions) {
  TXref_Questions* before = questions_;
  questions_ = questions;
  return before;
}

TXref_Questions& Xref_Questions() { return questions_ ? *questions_ : catalogue_questions_; }

// One source serves the whole program and is made at first use. Building an outline for another
// place overwrites it, which is why the menu commands and the Prepare functions set it up again
// right before they open a target.
display::TSearch_Source& Xref_Search_Source() {
  static display::TSearch_Source source;
  return source;
}

// Describes the place to the shared source. category_kind is the kind of what will be searched,
// not that of the place; it decides whether the search goes by text or by verses.
void Set_Up_Search_Source(int32_t mode, uint8_t category_kind, const TXref_Place& place) {
  display::TSearch_Source& source = Xref_Search_Source();
  const bool legends = legend_category_kind(category_kind);
  source.Search_Text.clear();
  source.Key_Text = place.Reference_Text;
  // For legends and timelines the key text is just a label for the status. What is searched for is
  // the place's own text, set in the pathmark mode alone.
  if (legends) {
    source.Key_Text = message(1032, "locations");
    if (mode == RW_MODE_PATHMARK) source.Search_Text = place.Key_Text;
  }
  app_core::TReference_Work_Info* entry = entry_of(place.Work);
  source.Work_Name = entry ? entry->Full_Name() : std::string();
  source.Source_Work = place.Work;
  source.Source_Kind = place.Kind;
  // The verse list holds the place's key alone, or nothing for a place without a key.
  // Open_Cross_Reference reads its first item for lexicons and pictures and gives up when it is
  // empty.
  source.Set_Verses(new std::vector<int32_t>(place.Key >= 0 ? std::vector<int32_t>{place.Key} : std::vector<int32_t>{}));
  // Cleared before the early return below, so that a place without a range does not keep the range
  // of the place set up before it.
  source.Set_Range(nullptr);
  if (!entry || place.Key < 0 || !app_core::Is_Bible_Related_Kind(place.Kind)) return;
  try {
    Tbible_reference_list_api* list =
        entry->Reference_List(place.Kind, uint32_t(place.Key), Ttag{TAG_KEYS, uint32_t(place.Key), 0, 0});
    // The range covers what the entry at this key refers to, such as the verses of a commentary
    // note; Has_Cross_References depends on it.
    if (list) source.Set_Range(new display::TBible_Reference_List(list));
  } catch (const std::exception& error) {
    note(std::string("no range for the place: ") + error.what());
  }
}

// Makes the test that Select_Candidates puts to a category's entries. The place is copied into it,
// but the shared source is not: the cross-reference questions read it at the time of the call.
TRW_Qualifier Xref_Qualifier(int32_t mode, const TXref_Place& place, bool tabbed) {
  return [mode, place, tabbed](const app_core::TCategory_Entry& entry) {
    try {
      return mode == RW_MODE_PATHMARK ? refers_to(entry, place, tabbed) : has_cross_references(entry, place, tabbed);
    } catch (const std::exception& error) {
      // An engine failure counts as nothing found for this work.
      note(std::string("question failed: ") + error.what());
      // One work that fails is left out, and the remaining entries are still tested.
      return false;
    }
  };
}

// Builds the outline of one category for a place. A mode out of range throws, even when the
// category is unknown too; an unknown category by itself gives an empty outline.
TLeft_Panel::TLinks_Outline Create_Xref_Outline(int32_t category, int32_t mode, const TXref_Place& place) {
  if (mode < RW_MODE_OPEN || mode > RW_MODE_PATHMARK)
    throw std::invalid_argument("Invalid parameter passed to Create_Xref_Outline");
  app_core::TCategory_List& categories = app_core::Category_List();
  if (category < 0 || category >= categories.Count()) return {};
  const app_core::TCategory& shelf = *categories.Get_Item(category);
  TRW_Choice_Options options;
  options.Collapse = app_core::Preferences().Menus_Collapse;
  options.Tabbed = !app_core::Classic_UI;
  // Has to come before the selection, whose questions read the range set here. In the open mode no
  // question depends on a place, so the source is left as it is.
  if (mode != RW_MODE_OPEN) Set_Up_Search_Source(mode, shelf.Kind, place);
  const TRW_Qualifier qualifies = mode == RW_MODE_OPEN ? TRW_Qualifier() : Xref_Qualifier(mode, place, options.Tabbed);
  TLeft_Panel::TLinks_Outline outline = to_outline(Select_Candidates(shelf, mode, qualifies, options), category);
  note("outline of " + shelf.Caption + " mode " + std::to_string(mode) + " for " + place.Reference_Text + " (work " +
       std::to_string(place.Work) + ", kind " + std::to_string(place.Kind) + "): " + std::to_string(outline.size()) +
       " entries");
  return outline;
}

// Opens the target for the place in the shared source and returns whether something opened.
// Encyclopedias go by the book's topic, lexicons and pictures by the place's key, and most other
// kinds by a search whose result decides between a direct opening and Show_Search_Hits.
bool Open_Cross_Reference(const TXref_Target& target) {
  try {
    app_core::TReference_Work_Info* entry = entry_of(target.Work);
    if (!entry) return false;
    display::TSearch_Source& source = Xref_Search_Source();
    const uint8_t kind = target.Kind;
    if (kind == DK_Encyclopedia && app_core::Is_Bible_Related_Kind(source.Source_Kind)) {
      // The topic is derived from the source's key text, as has_cross_references derives it from
      // the place's reference text, so both look for the same article.
      const std::string topic = app_panes::Book_Topic_Of(source.Key_Text);
      const int32_t key = entry->Key_Of_Text(topic, DK_Encyclopedia);
      if (key < 0) {
        note("no article " + topic + " in " + entry->Short_Name());
        return false;
      }
      return open_at(target.Work, kind, key, topic);
    }
    if (kind == DK_Lexicon || app_core::Is_Picture_Kind(kind)) {
      // The place's key serves directly as the key in the target work, so nothing is searched.
      if (!source.Verses() || source.Verses()->empty()) return false;
      return open_at(target.Work, kind, source.Verses()->front(), std::string());
    }
    if (kind == DK_Dictionary || kind == DK_Encyclopedia) return false;
    // The first level with hits wins. If a verse search finds nothing and the chapter search finds
    // one hit, the work opens at that chapter hit and the book level is not tried.
    for (uint8_t level : target_kinds(kind)) {
      auto* hits = display::Search_Reference_Work(source, target.Work, level);
      // A null list means that this level gave no result; the next one is tried.
      if (!hits) continue;
      if (hits->Count() == 0) {
        delete hits;
        continue;
      }
      if (hits->Count() == 1) {
        // The key is copied out before the list is deleted. A single hit needs no list in the
        // search pane, so this function ends the list itself.
        int32_t key = -1;
        first_hit(*hits, key);
        delete hits;
        return open_at(target.Work, level, key, std::string());
      }
      // With two or more hits the list is handed over, and Show_Search_Hits takes charge of it.
      return Show_Search_Hits(target.Work, hits, source.Key_Text, level, target.Script_Class);
    }
    note("nothing in " + entry->Short_Name() + " for " + source.Key_Text);
  } catch (const std::exception& error) {
    note(std::string("open failed: ") + error.what());
  }
  return false;
}

bool Open_Pathmark(const TXref_Target& target) {
  const display::TSearch_Source& source = Xref_Search_Source();
  // Text searches show the place searched for, the others the reference text of the place. The
  // same test in the other overload picks the kind of search.
  const bool places = located_kind(target.Kind) || legend_category_kind(target.Kind);
  return Open_Pathmark(target, places ? source.Search_Text : source.Key_Text);
}

// key_text is what the status and the opened pane show. The search itself uses the shared source,
// so another key_text does not change which hits are found.
bool Open_Pathmark(const TXref_Target& target, const std::string& key_text) {
  try {
    app_core::TReference_Work_Info* entry = entry_of(target.Work);
    if (!entry) return false;
    display::TSearch_Source& source = Xref_Search_Source();
    if (located_kind(target.Kind) || legend_category_kind(target.Kind)) {
      auto* hits = display::Pathmark_Text_Search(target.Work, target.Kind, source.Search_Text);
      // The list is passed on even when it is null or empty, because Show_Search_Hits reports both
      // cases.
      return Show_Search_Hits(target.Work, hits, key_text, target.Kind, target.Script_Class);
    }
    const std::vector<uint8_t> levels = target_kinds(target.Kind);
    // With the levels verse, chapter and book, an empty verse list is deleted and the chapter is
    // searched. A null list is not skipped: it goes on at once and is reported as a failed search.
    for (size_t i = 0; i < levels.size(); ++i) {
      auto* hits = display::Pathmark_Search(source, target.Work, levels[i]);
      // The last level answers even when it found nothing (its status says so).
      if (hits && hits->Count() == 0 && i + 1 < levels.size()) {
        delete hits;
        continue;
      }
      return Show_Search_Hits(target.Work, hits, key_text, levels[i], target.Script_Class);
    }
  } catch (const std::exception& error) {
    note(std::string("open failed: ") + error.what());
  }
  return false;
}

// The text the opened pane is to carry: the place searched for, or else the dispatcher's context
// text. Without a dispatcher it is empty.
std::string Pathmark_Text_Key_Text(const TXref_Target& target) {
  const display::TSearch_Source& source = Xref_Search_Source();
  if (located_kind(target.Kind) || legend_category_kind(target.Kind)) return source.Search_Text;
  if (!app_script::Dispatcher_Exists()) return std::string();
  return app_script::Dispatcher().Get_Context_Text(4);
}

// For count 3, work "Notes" and text "light" the default wording gives: 3 matches in Notes for
// "light".
std::string Search_Hits_Status(const std::string& work_name, const std::string& text, uint32_t count) {
  std::string status = count == 0   ? message(368, "No matches in $1 for \"$2\"")
                       : count == 1 ? message(369, "1 match in $1 for \"$2\"")
                                    : message(370, "$3 matches in $1 for \"$2\"");
  // The searched text goes in last, so a "$1" or "$3" that it happens to contain stays as typed.
  status = replaced(status, "$1", work_name);
  status = replaced(status, "$3", std::to_string(count));
  return replaced(status, "$2", text);
}

// Returns the chooser that was set before, so a caller can restore it. An empty one turns the
// question off.
THit_Chooser Set_Hit_Chooser(THit_Chooser chooser) {
  THit_Chooser before = std::move(hit_chooser_);
  hit_chooser_ = std::move(chooser);
  return before;
}

// Decides how a hit is to be opened without opening it: the command, whether the hits are
// attached, and whether it goes to the right-hand panel.
TSearch_Hits_Opening Search_Hits_Opening(const THit_Choice& hit, int32_t script_class) {
  TSearch_Hits_Opening opening;
  opening.Hit = hit;
  opening.Attach = !located_kind(hit.Kind) && !legend_category_kind(hit.Kind);
  // Footnotes leave before a command is looked up, so the command and the panel mark keep their
  // defaults.
  if (hit.Kind == DK_Footnote) return opening;
  const bool classic = app_core::Classic_UI;
  // The tabbed arrangement opens the kind's own template, a commentary level through the
  // commentary template (whose open command is its default pane's).
  int32_t template_class = script_class;
  // A class of 12 is kept in the classic arrangement, while 0 is looked up by kind; the tabbed
  // arrangement looks it up in both cases.
  if (!classic || template_class <= 0)
    template_class = app_core::Find_Script_Class(commentary_kind(hit.Kind) ? uint8_t(DK_Commentary) : hit.Kind);
  opening.Command = template_class > 0 ? app_core::Script_Class_Open_Command(template_class) : -1;
  // Used when no template class was found or the class has no open command of its own.
  if (opening.Command < 0) opening.Command = app_core::Open_Command_Number(hit.Kind, true, classic, false);
  // The right-hand panel belongs to the tabbed arrangement; the preference, or a work that may not
  // share its window, keeps the hit out of it.
  opening.Right_Panel = !classic && !app_core::Preferences().Rabbit_Trail && app_core::May_Share_Window(hit.Work, hit.Kind);
  return opening;
}

namespace {

// The first hit of the list: the work given, the list's kind (else the one given), the key text given.
THit_Choice hit_of(app_core::TSearch_Hit_List& hits, int32_t work, uint8_t kind, const std::string& key_text) {
  THit_Choice hit;
  hit.Work = work;
  // A list that names no kind of its own, marked by 0, takes the kind that was searched.
  hit.Kind = hits.Data_Kind() ? hits.Data_Kind() : kind;
  first_hit(hits, hit.Key);
  hit.Key_Text = key_text;
  hit.Category = app_core::Category_Of_Work(work);
  // Get_Hit makes an object that is released here; it is not asked for on an empty list.
  std::unique_ptr<Tsection_hit_base> first(hits.Count() > 0 ? hits.Get_Hit(0) : nullptr);
  // Sections are counted from 0 in the hit and from 1 in the choice, so section 0 becomes 1.
  if (first) hit.Section = int32_t(first->section()) + 1;
  return hit;
}

// What an opening made: the pane that shows the hit, and whether its window already stands in
// the tab's right-hand panel (the tabbed arrangement puts it there under the right-panel mark).
struct Topened {
  app_script::TVLDR_Control* Pane = nullptr;
  bool In_Right_Panel = false;
};

TVLDR_Window* newest_window() {
  const std::vector<TVLDR_Window*>& windows = All_Document_Windows();
  return windows.empty() ? nullptr : windows.back();
}

// Runs the opening's open command with the request for the hit (the right-hand panel's mark raised
// meanwhile when it goes there). The pane opened is the content pane of a document window the
// command made, else the current content pane when it changed; none when nothing opened.
Topened run_opening(const TSearch_Hits_Opening& opening, app_core::TOpen_Request& request) {
  // Null when the opening is not meant for the panel or no host is registered; the mark is then
  // not touched.
  app_core::TCategory_Pane_Host* panel = opening.Right_Panel ? app_core::Registered_Category_Pane_Host() : nullptr;
  QWidget* const before = app_core::Current_Content_Pane();
  // Remembered before the command runs, since comparing with it afterwards is how a newly made
  // window is recognised.
  TVLDR_Window* const newest_before = newest_window();
  if (panel) panel->Set_Right_Panel_Opening(true);
  try {
    // Whether the command reports a pane depends on the focus (none while the navigation panel
    // has it); the window it made or the pane that became current is what counts.
    app_core::Run_Open_Command(opening.Command, request);
  } catch (...) {
    // The mark is lowered on a failure too; left raised, it would send later, unrelated openings
    // to the right-hand panel.
    if (panel) panel->Set_Right_Panel_Opening(false);
    throw;
  }
  if (panel) panel->Set_Right_Panel_Opening(false);
  Topened opened;
  if (TVLDR_Window* made = newest_window(); made && made != newest_before) {
    opened.Pane = dynamic_cast<app_script::TVLDR_Control*>(made->Content_Pane());
    app_core::TPane_Replacement_Host* tabs = app_core::Registered_Pane_Replacement_Host();
    opened.In_Right_Panel = opened.Pane && tabs && tabs->In_Right_Panel(opened.Pane);
    return opened;
  }
  QWidget* now = app_core::Current_Content_Pane();
  if (!now) now = app_core::Get_Current_Pane();
  // For the right-hand panel an unchanged current pane means that nothing opened there. Elsewhere
  // it is accepted, because the command may have reused the current pane.
  if (now && !(opening.Right_Panel && now == before)) opened.Pane = dynamic_cast<app_script::TVLDR_Control*>(now);
  return opened;
}

}  // namespace

// Opens one hit and hands the whole list to the pane that shows it. A missing list or work brings
// up a message box, an empty list just a note in the log; both return false. The list is taken
// over on entry, so callers must not delete it afterwards.
bool Show_Search_Hits(int32_t work, app_core::TSearch_Hit_List* hits, const std::string& key_text, uint8_t kind,
                      int32_t script_class) {
  app_core::TSearch_Hit_Hold owned(hits);
  app_core::TReference_Work_Info* entry = entry_of(work);
  display::TSearch_Source& source = Xref_Search_Source();
  const std::string name = entry ? entry->Full_Name() : std::string();
  // Until now the source named the work the place is in; from here on it names the work searched.
  source.Work_Name = name;
  // The status names the text that was searched for, when there was one, rather than the label in
  // the key text.
  const std::string text = source.Search_Text.empty() ? key_text : source.Search_Text;
  if (!owned.get() || !entry) {
    const std::string failed = replaced(replaced(message(449, "Search failed in $1 for $2"), "$1", name), "$2", text);
    note(failed);
    app_core::Message_Box(failed, 3909);
    return false;
  }
  const std::string status = Search_Hits_Status(name, text, owned.get()->Count());
  note(status);
  if (owned.get()->Count() == 0) return false;
  THit_Choice hit = hit_of(*owned.get(), work, kind, key_text);
  if (app_core::Preferences().Pathmarker_Dialog && hit_chooser_) {
    // The chooser gets the first hit as its starting choice and may change it in place; returning
    // false cancels the opening.
    if (!hit_chooser_(*owned.get(), status, hit)) {
      note("no hit chosen");
      return false;
    }
    // The choice may name another work, and the lines below use its entry without asking again.
    if (!entry_of(hit.Work)) return false;
    if (hit.Category < 0) hit.Category = app_core::Category_Of_Work(hit.Work);
    // A hit on a map, photo or timeline names the entry the place is on; the place searched for
    // stays the text to open with.
    if ((located_kind(hit.Kind) || legend_category_kind(hit.Kind)) && !key_text.empty()) hit.Key_Text = key_text;
  }
  const TSearch_Hits_Opening opening = Search_Hits_Opening(hit, script_class);
  note("open " + entry_of(hit.Work)->Short_Name() + " kind " + std::to_string(hit.Kind) + " at " +
       std::to_string(hit.Key) + " (hit " + std::to_string(hit.Index + 1) + ", command " +
       std::to_string(opening.Command) + (opening.Right_Panel ? ", right panel)" : ")"));
  // Without a command the work is opened directly as a footnote at the hit's key; no request is
  // built and the search pane is not filled.
  if (opening.Command < 0) return app_core::Open_Reference_Work(hit.Work, DK_Footnote, hit.Key, true);

  app_core::TOpen_Options options;
  options.Key_Text = hit.Key_Text;
  options.Use_Work_Text = commentary_kind(hit.Kind);
  app_core::TOpen_Request request;
  app_core::Open_Request_For(hit.Work, hit.Kind, hit.Key, options, request);
  // The request names a map, photo or timeline entry by its key; its text is the place searched
  // for, which the window then shows current (the entry's own name would show none).
  if ((located_kind(hit.Kind) || legend_category_kind(hit.Kind)) && !hit.Key_Text.empty())
    request.Key_Text = hit.Key_Text;
  // A hit on no shelf leaves the category that Open_Request_For put into the request.
  if (hit.Category >= 0) request.Category = hit.Category;
  // Taken before the command can change the current pane, for handing the focus back at the end.
  QWidget* const held = app_core::Get_Current_Pane();
  const Topened opened = run_opening(opening, request);
  app_script::TVLDR_Control* pane = opened.Pane;
  if (!pane) {
    note("no pane took " + request.Key_Text);
    return false;
  }

  // The pane holds the hits under the status text; its window's search pane lists them with the
  // opened hit selected, and the pane is sent that hit.
  pane->Set_Search_Hits(hit.Work, owned.get(), status, opening.Attach);
  // Keeps the pane's own position in the list in step with the selection made in the search pane
  // below.
  pane->Hit_Index = hit.Index;
  if (TVLDR_Window* window = Show_Hits_In_Window_Search_Pane(*pane, owned.get(), status)) {
    // The selection has to follow the filling of the list and precede the dispatch, which does
    // nothing while no item is selected.
    if (TSearch_Box* box = window->Search_Box()) box->Search_Control()->SetItemIndex(hit.Index);
    window->Dispatch_Selected_Hit();
  }
  // When the tabs already put the window into the panel, this step is left out. Otherwise the
  // window standing there has to close before the new pane can take its place.
  if (opening.Right_Panel && !opened.In_Right_Panel) {
    app_core::TCategory_Pane_Host* panel = app_core::Registered_Category_Pane_Host();
    if (panel) {
      // If the old window refuses to close, the panel keeps it and the newly opened pane is
      // withdrawn, so the call counts as failed.
      if (!panel->Close_Right_Panel_Window()) {
        note("the right panel's window stays; the new window is retired");
        app_core::Retire_Control(pane);
        return false;
      }
      if (app_core::TPane_Replacement_Host* tabs = app_core::Registered_Pane_Replacement_Host()) tabs->Save_Tab_Snapshot();
      panel->Set_Right_Panel_Window(pane);
    }
  }
  // With an anchored left panel the focus goes back to the pane the user was in, so the hit shows
  // beside it without taking over.
  if (opening.Right_Panel && held)
    if (app_core::TCategory_Pane_Host* panel = app_core::Registered_Category_Pane_Host(); panel && panel->Left_Panel_Anchored())
      app_core::Set_Focus_Destination(held);
  return true;
}

bool Current_Xref_Place(TXref_Place& place) {
  // The pane the reference tasks serve: the named pane above the current one (its content pane),
  // for an outline pane its sibling.
  app_script::TVLDR_Control* pane = Reference_Task_Pane();
  // False means that no pane can be served. A pane whose contents name no work still gives true,
  // with work -1, and the questions about that place then find nothing.
  if (!pane) return false;
  app_script::TPathmark_Reference_Info info;
  pane->Send_Query_Pathmark_Reference_Info(info);
  // The work whose key it is: the pane's own for a program editor and for a timeline pane, the
  // position's for a search box and a picture view (a map or photo pane); other contents name
  // none. A timeline or picture pane's key text is the place it shows (its key text, else its
  // reference text).
  int32_t work = -1;
  uint8_t kind = info.Kind;
  std::string key_text;
  const uint8_t shows = pane->Template_Kind();
  // The order matters: an editor or search box is recognised by its content before the pane's
  // template kind is looked at.
  if (auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(pane->Content())) {
    work = pane->Work_Index() >= 0 ? pane->Work_Index() : info.Work;
    key_text = display::Control_Key_Text(editor, -1);
  } else if (dynamic_cast<TSearch_Box*>(pane->Content())) {
    work = info.Work;
  } else if (shows == DK_Timeline) {
    work = pane->Work_Index() >= 0 ? pane->Work_Index() : info.Work;
    key_text = pane->Sub_Reference_Text.empty() ? pane->Reference_Text : pane->Sub_Reference_Text;
    if (kind == 0) kind = shows;
  } else if (app_core::Is_Picture_Kind(shows)) {
    // The position's work comes first here, while an editor or timeline pane prefers its own; the
    // pane's work fills in when the position has none.
    work = info.Work >= 0 ? info.Work : pane->Work_Index();
    key_text = pane->Sub_Reference_Text.empty() ? pane->Reference_Text : pane->Sub_Reference_Text;
    // A kind of 0 means that the position did not name one; the pane's template kind is used
    // instead.
    if (kind == 0) kind = shows;
  }
  place = Xref_Place_Of(work, kind, int32_t(info.Key), key_text);
  return true;
}

// The navigation panel's way to open a cross reference: reads the place, sets up the source and
// opens the record's target. A key below 0 or a kind of 0 leaves what the pane reported.
bool Prepare_Cross_Reference(const TOutline_Node_Data& record, int32_t key, uint8_t kind) {
  TXref_Place place;
  if (!Current_Xref_Place(place)) return false;
  // The place is built anew for another key, because its reference text and verse belong to the
  // old one.
  if (key >= 0 && key != place.Key) place = Xref_Place_Of(place.Work, place.Kind, key, place.Key_Text);
  if (kind != 0) place.Kind = kind;
  const int32_t category = record.Category;
  // A category number out of range is treated like none, and the record's own kind describes the
  // search.
  const app_core::TCategory* shelf = category >= 0 && category < app_core::Category_List().Count()
                                         ? app_core::Category_List().Get_Item(category)
                                         : nullptr;
  Set_Up_Search_Source(RW_MODE_CROSS_REFERENCE, shelf ? shelf->Kind : record.Kind, place);
  Xref_Search_Source().Class = record.Outline_Code;
  // Kept after the opening, so that a command arriving without a menu item still finds this target
  // through target_of.
  pending_target_ = {record.Work, record.Kind, record.Outline_Code};
  return Open_Cross_Reference(pending_target_);
}

// Like Prepare_Cross_Reference, but for a pathmark: the kind always replaces the pane's, and the
// text given is what maps, photos and timelines are searched for.
bool Prepare_Pathmark(const TOutline_Node_Data& record, const std::string& text, uint8_t kind) {
  TXref_Place place;
  if (!Current_Xref_Place(place)) return false;
  place.Kind = kind;
  display::TSearch_Source& source = Xref_Search_Source();
  Set_Up_Search_Source(RW_MODE_PATHMARK, record.Kind, place);
  source.Source_Kind = kind;
  // The setup may have put the pane's key text here. It is cleared so that just the text given is
  // searched for, and none at all for the other kinds.
  source.Search_Text.clear();
  if (located_kind(record.Kind) || legend_category_kind(record.Kind)) {
    source.Search_Text = text;
    // The setup sets this label for legends and timelines; maps and photos need it set here.
    source.Key_Text = message(1032, "locations");
    source.Source_Kind = DK_Encyclopedia;
  }
  source.Class = record.Outline_Code;
  pending_target_ = {record.Work, record.Kind, record.Outline_Code};
  return Open_Pathmark(pending_target_);
}

bool Open_Pathmark_Text(const TXref_Target& target) {
  // Read before the opening, which can change the current pane and with it the context text.
  const std::string key_text = Pathmark_Text_Key_Text(target);
  if (!Open_Pathmark(target, key_text)) return false;
  // A map, photo or timeline opened with the place as its key text already; its stored key is the
  // entry's name, which the place must not take.
  if (located_kind(target.Kind) || legend_category_kind(target.Kind)) return true;
  // The pane that shows the hit takes the text as its key text.
  if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane())) {
    pane->Set_Pane_Key(key_text);
    note("key text of the current pane: " + key_text);
  }
  return true;
}

// The handlers share one order: the target is read, the source is set up from the current pane for
// a menu command, and then the target is opened. A command prepared by the navigation panel skips
// the middle step.
void Install_Xref_Commands() {
  Set_Global_Command_Handler(SCRIPT_OPEN_CROSS_REFERENCE,
                             [](app_script::TScript_Control*, app_script::TScript_Cell& data) {
                               const TXref_Target target = target_of(data);
                               set_up_from_pane(RW_MODE_CROSS_REFERENCE, target, data);
                               Open_Cross_Reference(target);
                             });
  Set_Global_Command_Handler(SCRIPT_OPEN_PATHMARK, [](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    const TXref_Target target = target_of(data);
    set_up_from_pane(RW_MODE_PATHMARK, target, data);
    Open_Pathmark(target);
  });
  Set_Global_Command_Handler(SCRIPT_OPEN_PATHMARK_TEXT, [](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    const TXref_Target target = target_of(data);
    set_up_from_pane(RW_MODE_PATHMARK, target, data);
    Open_Pathmark_Text(target);
  });
}

// Clears the three handlers set by Install_Xref_Commands; a command added there needs its number
// in this list too.
void Remove_Xref_Commands() {
  for (int32_t number : {SCRIPT_OPEN_CROSS_REFERENCE, SCRIPT_OPEN_PATHMARK, SCRIPT_OPEN_PATHMARK_TEXT})
    Set_Global_Command_Handler(number, nullptr);
}

// The reference stays valid, but its text changes with the next note(); copy it to keep it.
const std::string& Last_Xref_Action() { return last_action_; }

}  // namespace app_shell
