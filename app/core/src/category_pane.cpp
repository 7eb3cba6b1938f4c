/*
 * Opens what a link points to, in a new window, the right panel or a popup in the source's window.
 * Open_Category_Pane runs in stages that depend on each other: it settles the work, then the key
 * and text for the kind, then category, template and command, and then where to show the result. A
 * work of -2 means none is named or found yet, and the bookshelf searches give -2 back on failure;
 * -1 and -2 both lie outside the catalogue, so entry_of turns them into null. Facts about the
 * windows come from one host, which has to be set before a link is opened.
 */
#include "app_core/category_pane.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/pane_freeze.h"
#include "app_core/pane_replacement.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/topic_list.h"
#include "app_core/work_choice.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

using namespace foundation;

TCategory_Pane_Host* host_ = nullptr;

TCategory_Pane_Host& host() {
  if (!host_) throw ENo_Category_Pane_Host();
  return *host_;
}

TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= Reference_Work_Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

// The key is tested before the cast, because -1 would turn into 4294967295.
bool has_data(int32_t work, uint8_t kind, int32_t key) {
  const TReference_Work_Info* info = entry_of(work);
  return info && key >= 0 && info->Has_Data(kind, uint32_t(key));
}

// Whether the engine's topic list has text of the topic for the work.
bool work_has_topic(int32_t work, const std::string& topic) {
  if (!entry_of(work)) return false;
  TTopic_List topics;
  return topics.Has_Topic_Text(work, topics.Topic_Id(topic));
}

std::string topic_name(int32_t work, int32_t key) {
  if (!entry_of(work) || key < 0) return {};
  TTopic_List topics;
  return topics.Name_Of_Topic(work, uint32_t(key));
}

// Item key of a name table, "" outside it.
std::string name_at(const std::vector<std::string>& names, int32_t key) {
  return key >= 0 && size_t(key) < names.size() ? names[size_t(key)] : std::string();
}

int32_t category_of(int32_t work) { return entry_of(work) ? Category_Of_Work(work) : -1; }

TCategory_Entry_List* bookshelf_of(int32_t category) {
  if (category < 0 || category >= Category_List().Count()) return nullptr;
  return Category_List().Get_Item(category)->Bookshelf;
}

bool offers(int32_t category, int32_t work, uint8_t kind) {
  if (category < 0 || category >= Category_List().Count()) return false;
  const TCategory_Entry_List* list = Category_List().Get_Item(category)->Cross_References;
  return list && list->Index_Of_Work(work, kind) >= 0;
}

int32_t first_category_offering(int32_t work, uint8_t kind) {
  for (int32_t c = 0; c < Category_List().Count(); ++c)
    if (offers(c, work, kind)) return c;
  return -1;
}

// The template of the cross-reference entry of (work, kind), followed down through folders; 0
// when none.
int32_t cross_reference_template(int32_t category, int32_t work, uint8_t kind) {
  if (category < 0 || category >= Category_List().Count()) return 0;
  const TCategory_Entry_List* list = Category_List().Get_Item(category)->Cross_References;
  while (list) {
    // The index is a folder's own position when the work lies inside it, so the same search runs
    // again one level down until it meets a plain entry.
    const int32_t at = list->Index_Of_Work(work, kind);
    if (at < 0) return 0;
    const TCategory_Entry& entry = *list->Get_Item(at);
    if (!entry.Sub_Entries) return entry.Template;
    list = entry.Sub_Entries;
  }
  return 0;
}

void no_articles(const std::string& text) {
  Message_Box(Msg_There_Are_No_Articles_For_165() + text + Msg_In_The_System_166(), 3900);
}

int32_t open_command_of(int32_t script_class) {
  TScript_Class_Facts facts;
  return Script_Class_Facts(script_class, facts) ? facts.Base_Code + 7 : -1;
}

// The pane repaint freeze over the window for the time of one popup opening.
class Tfrozen {
 public:
  explicit Tfrozen(QWidget* window) : window_(window) { Lock_Pane_Updates(window_); }
  ~Tfrozen() { Unlock_Pane_Updates(window_); }
  Tfrozen(const Tfrozen&) = delete;
  Tfrozen& operator=(const Tfrozen&) = delete;

 private:
  QWidget* window_;
};

// The right-panel-opening flag, lowered on every way out.
class Topening_flag {
 public:
  void raise() {
    raised_ = true;
    host().Set_Right_Panel_Opening(true);
  }
  // A second call does nothing, which lets Open_Category_Pane lower the flag early and leave the
  // destructor for exits by exception.
  void lower() {
    if (raised_) host().Set_Right_Panel_Opening(false);
    raised_ = false;
  }
  ~Topening_flag() {
    try {
      lower();
    } catch (...) {
    }
  }

 private:
  bool raised_ = false;
};

QWidget* current_content() {
  QWidget* pane = Current_Content_Pane();
  return pane ? pane : Get_Current_Pane();
}

}  // namespace

TCategory_Pane_Host* Set_Category_Pane_Host(TCategory_Pane_Host* host) {
  TCategory_Pane_Host* before = host_;
  host_ = host;
  return before;
}

TCategory_Pane_Host* Registered_Category_Pane_Host() { return host_; }

// Goes depth first in list order; a folder without a match is passed over and the search goes on
// behind it. skip keeps out the source's own work, which Open_Category_Pane has tried already.
int32_t Find_Work_With_Key_Text(const TCategory_Entry_List& list, const std::string& text, int32_t skip) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      const int32_t found = Find_Work_With_Key_Text(*entry.Sub_Entries, text, skip);
      if (found != -2) return found;
      continue;
    }
    if (entry.Work == skip || !entry_of(entry.Work)) continue;
    bool second_table = false;
    const int32_t index = Key_Index_Of_Text(entry.Work, text, second_table);
    if (index >= 0 && has_data(entry.Work, DK_Dictionary, index)) return entry.Work;
  }
  return -2;
}

int32_t Find_Work_With_Topic(const TCategory_Entry_List& list, const std::string& topic, int32_t skip) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      const int32_t found = Find_Work_With_Topic(*entry.Sub_Entries, topic, skip);
      if (found != -2) return found;
      continue;
    }
    if (entry.Kind == DK_Encyclopedia && entry.Work != skip && work_has_topic(entry.Work, topic)) return entry.Work;
  }
  return -2;
}

int32_t Find_Topic_Work(const TCategory_Entry_List& list, const std::string& topic) {
  return Find_Work_With_Topic(list, topic, -1);
}

// Topic keys count within one work, so the topic is looked up by name in the target. A link within
// the same work keeps its key.
int32_t Convert_Topic_Key(int32_t source_work, int32_t target_work, int32_t key, const std::string& topic) {
  if (source_work == target_work) return key;
  if (!entry_of(target_work)) return -1;
  TTopic_List topics;
  return int32_t(topics.Key_Of_Topic(target_work, topic));
}

QWidget* Open_Category_Pane(QWidget* source, int32_t work, uint8_t kind, int32_t key, bool new_window_asked) {
  TCategory_Pane_Host& h = host();
  // Remembered before anything opens, for handing the focus back at the end when the left panel is
  // anchored.
  QWidget* held = Get_Current_Pane();
  if (!held) held = Current_Content_Pane();

  bool new_window = false;
  bool right_panel = false;
  int32_t category = -1;
  QWidget* const pane = Is_Pane(source) ? source : nullptr;
  TLink_Pane_Facts facts;
  int32_t source_work = work;
  uint8_t source_kind = kind;
  if (pane) {
    facts = h.Pane_Facts(pane);
    source_work = facts.Work;
    source_kind = facts.Kind;
  } else {
    new_window = true;
  }

  // A work for the link when it names none.
  if (kind != DK_Dictionary && kind != DK_Encyclopedia && work == -2) {
    // The source's own work is preferred, then the category of the kind's script class, then the
    // categories in order, then the default work. Dictionary and encyclopedia links are left out
    // because they are matched by text further down, not by key.
    if (source_work >= 0 && has_data(source_work, kind, key)) {
      work = source_work;
      category = facts.Category;
    } else {
      const int32_t own = Script_Class_Category(Find_Script_Class(kind));
      if (const TCategory_Entry_List* list = bookshelf_of(own)) {
        const int32_t found = Find_Work_With_Key(*list, kind, key);
        if (found != -2) {
          work = found;
          category = own;
        }
      }
      for (int32_t c = 0; work == -2 && c < Category_List().Count(); ++c) {
        const TCategory_Entry_List* list = bookshelf_of(c);
        const int32_t found = list ? Find_Work_With_Key(*list, kind, key) : -2;
        if (found != -2) {
          work = found;
          category = c;
        }
      }
      if (work == -2) work = Default_Work_For_Script_Class(kind);
    }
  }

  TOpen_Request request;
  // Taken over here, but the dictionary and encyclopedia cases assign it again once their search
  // has settled the work.
  request.Work = work;
  // The outermost pane decides whether links from it open a window of their own.
  for (QWidget* at = pane; at; at = Parent_Pane(at)) new_window = h.Pane_Facts(at).New_Window;

  switch (kind) {
    case DK_Commentary_Book: request.Key_Text = key >= 0 ? Bible_Book_Text(uint32_t(key)) : std::string(); break;
    case DK_Commentary_Chapter: request.Key_Text = key >= 0 ? Bible_Chapter_Text(uint32_t(key)) : std::string(); break;
    case DK_Commentary_Verse:
      if (const TReference_Work_Info* info = entry_of(work); info && key >= 0)
        request.Key_Text = info->Verse_Range_Text(uint32_t(key));
      break;
    case DK_Dictionary: {
      // The key counts in the source's table, so it is turned into text first and searched for as
      // text in other works. A graphic source's key is read as an encyclopedia topic.
      const std::string text = Reference_Text_For_Kind(source_work, Is_Graphic_Kind(source_kind) ? uint8_t(DK_Encyclopedia) : source_kind, key);
      if (work == -2 && has_data(source_work, DK_Dictionary, key)) work = source_work;
      if (work == -2)
        if (const TCategory_Entry_List* list = bookshelf_of(Category_List().Find_Kind(DK_Dictionary)))
          work = Find_Work_With_Key_Text(*list, text, source_work);
      if (work == -2) {
        no_articles(text);
        return Get_Current_Pane();
      }
      bool second_table = false;
      key = Key_Index_Of_Text(work, text, second_table);
      request.Work = work;
      break;
    }
    case DK_Encyclopedia: {
      std::string text = Reference_Text_For_Kind(source_work, source_kind == DK_Dictionary ? DK_Dictionary : DK_Encyclopedia, key);
      if (pane) {
        const TPane_Face* face = Pane_Face_Of(pane);
        const std::string class_name = face ? face->Script_Class_Name() : std::string();
        TScript_Class_Facts class_facts;
        // From a pane whose script class holds Bible data, the key counts in the linked work's
        // topics, so the name is read there and not in the source.
        if (!class_name.empty() && Find_Script_Class_By_Name(class_name, &class_facts) >= 0 &&
            class_facts.Data_Kind == DK_Bible)
          text = topic_name(work, key);
      }
      // A link that names a work ends with the message if the topic isn't there. One that names
      // none widens the search: source work, encyclopedia category, then the categories in order.
      if (work == -2) {
        if (work_has_topic(source_work, text)) work = source_work;
      } else if (!work_has_topic(work, text)) {
        no_articles(text);
        return Get_Current_Pane();
      }
      if (work == -2)
        if (const TCategory_Entry_List* list = bookshelf_of(Category_List().Find_Kind(DK_Encyclopedia)))
          work = Find_Work_With_Topic(*list, text, source_work);
      for (int32_t c = 0; work == -2 && c < Category_List().Count(); ++c)
        if (const TCategory_Entry_List* list = bookshelf_of(c)) work = Find_Work_With_Topic(*list, text, source_work);
      if (work == -2) {
        no_articles(text);
        return Get_Current_Pane();
      }
      key = entry_of(work) ? entry_of(work)->Topic_Index(text) : -1;
      request.Work = work;
      break;
    }
    case DK_Footnote: Open_Footnote_Chain(work, key); break;
    // A location is shown by what the work holds: maps first, then photos, then timelines. kind is
    // changed as well, so that the category and template chosen below fit the graphic kind.
    case DK_Location:
      if (pane) request.Location_Text = facts.Location_Text;
      if (const TReference_Work_Info* info = entry_of(work)) {
        if (info->Has_Kind(DK_Map)) {
          request.Key_Text = name_at(info->Map_Names(), key);
          kind = DK_Map;
        } else if (info->Has_Kind(DK_Photo)) {
          request.Key_Text = name_at(info->Photo_Names(), key);
          kind = DK_Photo;
        } else if (info->Has_Kind(DK_Timeline)) {
          request.Key_Text = name_at(info->Timeline_Names(), key);
          kind = DK_Timeline;
        }
      }
      break;
    case DK_Timeline:
      // In a new window the key is an index into the timeline names. When no new window is asked
      // for, it is a topic key of the source and is handled like that of a map or photo.
      if (new_window_asked && work != -1) {
        if (const TReference_Work_Info* info = entry_of(work)) request.Key_Text = name_at(info->Timeline_Names(), key);
        break;
      }
      [[fallthrough]];
    case DK_Map:
    case DK_Photo:
      if (!new_window_asked) {
        request.Location_Text = topic_name(source_work, key);
        key = Convert_Topic_Key(source_work, work, key, request.Location_Text);
      }
      break;
    case DK_Bible:
    case DK_Book:
    case DK_Interlinear:
    case DK_Lexicon:
    case DK_Launch:
    case DK_Macro:
    case DK_Script:
    case DK_Treasury: break;
    default: throw std::runtime_error(Msg_Attempt_To_Create_A_Cross_265() + std::to_string(int(kind)));
  }

  if (category == -1) {
    // Climbs from the source to the nearest pane that already shows this kind. If there is one and
    // a work is given, the work's own category counts; if not, that of the kind's script class.
    QWidget* showing = pane;
    while (showing && h.Pane_Facts(showing).Kind != kind) showing = Parent_Pane(showing);
    category = showing && work != -1 ? category_of(work) : Script_Class_Category(Find_Script_Class(kind));
  }

  // The template that shows the link.
  int32_t script_class = 0;
  if (work < 0) {
    script_class = Find_Script_Class(kind);
  } else {
    if (category == -1) category = first_category_offering(work, kind);
    if (category == -1) {
      Report_Application_Error("Cannot find category for RW/Section: " + std::to_string(work) + Data_Kind_Name(kind));
      return nullptr;
    }
    if (!May_Share_Window(work, kind)) new_window = true;
    // Outside the classic interface these rules replace the value found so far. Bible links go to
    // the right panel. Lexicon links stay in the source's window with Rabbit_Trail on and go to
    // the right panel with it off. Other kinds get a new window, and here ask for the right panel
    // when Rabbit_Trail is off.
    if (!Classic_UI) {
      const bool rabbit_trail = Preferences().Rabbit_Trail;
      if (kind == DK_Bible) {
        new_window = right_panel = true;
      } else if (kind == DK_Lexicon) {
        new_window = false;
        if (!rabbit_trail) new_window = right_panel = true;
      } else {
        new_window = true;
        if (!rabbit_trail) right_panel = true;
      }
    }
    // The category found may not list the work among its cross references; another that does then
    // supplies the template. If none does, the template is 0 and the next check falls back to the
    // kind's own class.
    const int32_t offering = offers(category, work, kind) ? category : first_category_offering(work, kind);
    script_class = cross_reference_template(offering, work, kind);
    if (script_class <= 0 || !Kinds_Compatible(Script_Class_Data_Kind(script_class), kind))
      script_class = Find_Script_Class(kind);
  }

  if (Classic_UI && !new_window) new_window = h.New_Window_Flag(script_class);
  const int32_t strongs_by_verse = h.Strongs_By_Verse_Work();
  const bool is_strongs_by_verse = work >= 0 && work == strongs_by_verse;
  // A link that stays in the window uses the default pane class when there is one; a negative
  // result leaves the class as it is. The work named by Strongs_By_Verse_Work is excepted.
  if (!new_window && !is_strongs_by_verse) {
    const int32_t default_pane = Default_Pane_Class(script_class);
    if (default_pane >= 0) script_class = default_pane;
  }
  int32_t command = open_command_of(script_class);

  request.Kind = kind;
  request.Key = key;
  // The source's category is kept while it holds the work, so the new pane belongs to the same
  // category as the one it came from. Otherwise the work's own category is used, and the one
  // settled above as a last resort.
  int32_t request_category = pane ? facts.Category : -1;
  if (work != -1 && (request_category == -1 || !Work_In_Category(request_category, work)))
    request_category = category_of(work);
  request.Category = request_category != -1 ? request_category : category;

  const int32_t parsings = h.Parsings_Work();
  const bool from_parsings = pane && parsings >= 0 && facts.Work == parsings;
  // new_window is cleared for links from this work. If it was set, the default pane class was
  // passed over above, so it is applied here and the command is worked out again.
  if (from_parsings) {
    if (new_window) {
      const int32_t default_pane = Default_Pane_Class(script_class);
      if (default_pane >= 0) script_class = default_pane;
      command = open_command_of(script_class);
    }
    new_window = false;
  }

  QWidget* result = nullptr;
  if (new_window || h.Page_Mode() || !pane || (!Classic_UI && new_window_asked)) {
    if (!Classic_UI && new_window_asked) right_panel = true;
    if (!May_Share_Window(work, kind)) right_panel = false;
    // Compared after opening: the same pane still in front means that nothing new was opened, and
    // the result is null.
    QWidget* const before = current_content();
    if (Uses_Default_Pane_Class(kind, right_panel) && !is_strongs_by_verse) {
      const int32_t default_pane = Default_Pane_Class(script_class);
      if (default_pane >= 0) command = open_command_of(default_pane);
    }
    Topening_flag opening;
    if (!Classic_UI && right_panel) {
      opening.raise();
      if (QWidget* shown = h.Right_Panel_Pane()) {
        const TLink_Pane_Facts shown_facts = h.Pane_Facts(shown);
        // A right panel already showing this kind keeps its own work if that has the key, so a
        // Bible link moves the Bible shown there instead of switching to another. Commentaries are
        // excepted.
        if (Is_Bible_Related_Kind(kind) && !Kinds_Compatible(kind, DK_Commentary) && shown_facts.Kind == kind &&
            has_data(shown_facts.Work, kind, key))
          request.Work = shown_facts.Work;
        if (shown_facts.Kind == kind && kind != 0 && key != -1) {
          TOpen_Options options;
          options.Key_Text = request.Key_Text;
          Replace_Pane_Work(shown, request.Work, kind, key, options, false);
          Set_Focus_Destination(shown);
          opening.lower();
          QWidget* now = Current_Content_Pane();
          return now == before ? nullptr : now;
        }
      }
    }
    Run_Open_Command(command, request);
    opening.lower();
    result = current_content();
    if (result == before) {
      result = nullptr;
    } else if (result) {
      if (!Classic_UI && right_panel) {
        // The former right panel window has to close before the new one takes its place. If it
        // stays open, the new pane is retired.
        if (!h.Close_Right_Panel_Window()) {
          Retire_Control(result);
          return nullptr;
        }
        h.Set_Right_Panel_Window(result);
      }
      h.Repaint_Pane(result);
    }
  } else {
    QWidget* const window = Find_Owner_Window(pane);
    Tfrozen frozen(window);
    result = h.Open_In_Popup_Panel(window, command, request);
    if (from_parsings)
      if (QWidget* current = Get_Current_Pane()) h.Relayout_In_Parent(current, 30);
  }

  // With the left panel anchored, the pane from before gets the focus and is returned, even if the
  // opening gave null.
  if (held && h.Left_Panel_Anchored()) {
    Set_Focus_Destination(held);
    result = held;
  }
  return result;
}

// Follows a footnote that points to further footnotes, opens the reference at the end, then puts
// the footnotes over it as popups in reverse. If 3 leads to 7 and 7 to a verse, the verse opens
// first, then 7, then 3. Returns the last pane reached.
QWidget* Open_Footnote_Chain(int32_t work, int32_t key) {
  TReference_Work_Info* info = entry_of(work);
  if (!info) return nullptr;
  // The footnotes of the chain in order, and the reference it ends at.
  std::vector<int32_t> footnotes{key};
  // Holds the first footnote too, so a chain such as 3, 7, 3 is caught when it comes back to 3,
  // before anything has been opened. Without it the loop would not end.
  std::set<int32_t> met{key};
  int32_t entry[4] = {0, 0, 0, 0};
  info->Get_Table_Entry(key, entry);
  // entry[1] is the kind the footnote points to and entry[2] its key. Both are overwritten by the
  // next read, so entry[2] goes on the list before.
  while (entry[1] == DK_Footnote) {
    if (!met.insert(entry[2]).second)
      throw std::runtime_error("The footnotes of " + info->Short_Name() + " lead round in a circle at footnote " +
                               std::to_string(entry[2]));
    footnotes.push_back(entry[2]);
    info->Get_Table_Entry(entry[2], entry);
  }
  Open_Reference_Work(work, uint8_t(entry[1]), entry[2], true);
  QWidget* reached = current_content();
  for (size_t i = footnotes.size(); i-- > 0 && reached;) {
    QWidget* popup = host().Open_Footnote_In_Popup(reached, work, footnotes[i]);
    if (!popup) break;
    reached = popup;
  }
  return reached;
}

}  // namespace app_core
