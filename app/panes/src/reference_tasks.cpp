/*
 * Finds out in the background which categories have cross references or map, photo and timeline
 * links for the current pane, and enables their commands. Start_Reference_Tasks clears the earlier
 * results and creates the tasks; the two searches defined here ask the registered host for the
 * pane's place and walk the category list, letting events in between categories. The host, the
 * task pointers and the hit flags are shared state, so a restart has to release the old tasks
 * before it resets anything. A search ends early when its task is released or its pane goes away.
 */
#include "app_panes/reference_tasks.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "app_core/engine_bridge.h"
#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/pathmark_job.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_reference_work.h"
#include "app_display/interlinear_reference_work.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"

namespace app_panes {

namespace {

using namespace foundation;

// Set through Set_Reference_Task_Host and not owned here, so the host must be unregistered before
// it is destroyed.
TReference_Task_Host* registered_host = nullptr;

// The steps call this before they enter Run_Ending_On_Failure, so a missing host is thrown on to
// the caller of the step and not just logged.
TReference_Task_Host& Host() {
  if (!registered_host) throw ENo_Reference_Task_Host();
  return *registered_host;
}

// The tasks started last, or null. Start_Reference_Tasks sets these pointers; the tasks' On_Step
// handlers and Release_Reference_Tasks clear them.
TCross_Reference_Thread* cross_reference_task = nullptr;
app_core::TFake_Thread* pathmarker_task = nullptr;
TMaps_Pathmarker_Thread* maps_task = nullptr;

// An index outside the list gives null, and the topic helpers below take null as "no hit".
app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

bool topic_has_entry(app_core::TReference_Work_Info* work, const std::string& topic) {
  return work && !topic.empty() && work->Topic_Name_Has_Text(topic);
}

bool has_topic(app_core::TReference_Work_Info* work, const std::string& topic) {
  return work && !topic.empty() && work->Has_Topic(topic);
}

// A result of 0 or more from the parse counts as found, so index 0 is a hit too.
bool key_table_holds(int32_t work, const std::string& topic) {
  return entry_of(work) && !topic.empty() && app_core::Parse_Reference_For_Kind(topic, work, DK_Dictionary) >= 0;
}

// Both casts must succeed: a work that is just one of the two types is no interlinear view.
bool is_interlinear_view(app_core::TReference_Work_Info* work) {
  return dynamic_cast<display::TFake_Reference_Work*>(work) &&
         dynamic_cast<display::TInterlinear_Reference_Work*>(work);
}

// The walk of one list; the pairs collected are asked about at its end.
bool search_list(TReference_Task_Host& host, TCross_Reference_Question& question,
                 const app_core::TCategory_Entry_List& list) {
  const uint8_t pane_kind = question.Kind;
  const bool bible_pane = app_core::Is_Bible_Related_Kind(pane_kind);
  // Such a pane is matched by topic names and fills neither works nor kinds, so its walk ends at
  // the empty test below.
  const bool topic_pane = app_core::Is_Graphic_Kind(pane_kind) || pane_kind == DK_Dictionary;
  std::vector<int32_t> works;
  std::vector<uint8_t> kinds;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const app_core::TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      // A nested list collects and asks about its own pairs. One hit inside it ends the whole
      // walk.
      if (search_list(host, question, *entry.Sub_Entries)) return true;
      continue;
    }
    app_core::TReference_Work_Info* work = entry_of(entry.Work);
    // For a lexicon pane the presence of a lexicon entry is enough; its work is not looked at.
    if (pane_kind == DK_Lexicon && entry.Kind == DK_Lexicon) return true;
    if (topic_pane) {
      for (const std::string& topic : question.Topics) {
        if (app_core::Is_Graphic_Kind(entry.Kind) && topic_has_entry(work, topic)) return true;
        if (app_core::Is_Picture_Kind(entry.Kind) && has_topic(work, topic)) return true;
        if (entry.Kind == DK_Dictionary && key_table_holds(entry.Work, topic)) return true;
      }
      continue;
    }
    if (!bible_pane) continue;
    switch (entry.Kind) {
      case DK_Dictionary:
        // Works and kinds grow together: position n of one belongs to position n of the other.
        // Each push needs its partner, or the host would be asked about the wrong pairs.
        works.push_back(entry.Work);
        kinds.push_back(DK_Dictionary);
        continue;
      case DK_Encyclopedia:
        // Encyclopedias are matched by the name of the Bible book, for example "GENESIS, BOOK OF",
        // and need no question to the host.
        if (topic_has_entry(work, question.Book_Topic)) return true;
        continue;
      case DK_Bible: case DK_Bitmap: case DK_Commentary_Book: case DK_Commentary_Chapter: case DK_Commentary_Verse:
      case DK_Englishmans: case DK_Lexicon: case DK_Launch: case DK_Location:
        // Entries of these kinds add nothing for a Bible pane, neither a hit nor a pair to ask
        // about.
        continue;
      default:
        break;
    }
    if (is_interlinear_view(work)) {
      // An interlinear view is a hit at once, except for panes of book or chapter commentaries.
      if (pane_kind != DK_Commentary_Book && pane_kind != DK_Commentary_Chapter) return true;
      continue;
    }
    if (!work) continue;
    if (entry.Kind == DK_Commentary) {
      if (!work->Has_Kind(DK_Commentary)) continue;
      // A general commentary entry is asked about at verse, chapter and book level, so one such
      // work adds three pairs with the same work index.
      for (uint8_t level : {DK_Commentary_Verse, DK_Commentary_Chapter, DK_Commentary_Book}) {
        works.push_back(entry.Work);
        kinds.push_back(level);
      }
    } else if (work->Has_Kind(entry.Kind)) {
      works.push_back(entry.Work);
      kinds.push_back(entry.Kind);
    }
  }
  // Without pairs the answer is no, and the host is not asked.
  if (works.empty()) return false;
  try {
    return host.Bible_Available(*question.Place, works, kinds);
  } catch (const std::exception& error) {
    // The question lives for the whole search, so its flag keeps a failure that recurs in each
    // category from filling the log. A failed list counts as not found and the search goes on.
    if (!question.Failure_Logged) app_core::Log_Error(std::string("Cross references: ") + error.what());
    question.Failure_Logged = true;
    return false;
  }
}

// Lets pending events in; true when the step must end there: the task was released, or its pane
// went meanwhile (then nothing more is touched).
bool step_interrupted(app_core::TFake_Thread& task, TReference_Task_Host& host, bool& pane_gone) {
  // The task is checked first: once it has been released, the host is not asked about the pane.
  if (task.Check_Terminated()) return true;
  pane_gone = !host.Task_Pane_Alive();
  return pane_gone;
}

}  // namespace

// Returns the host that was set before, so a caller can put it back later. Null unregisters.
TReference_Task_Host* Set_Reference_Task_Host(TReference_Task_Host* host) {
  TReference_Task_Host* before = registered_host;
  registered_host = host;
  return before;
}

// Turns a reference into a book's topic name. "1 John 3:16" loses its last part because a digit
// follows the last blank, and gives "1 JOHN, BOOK OF". In "1 John" a letter follows that blank, so
// the text is kept whole. Blank input gives an empty string, which the topic helpers treat as no
// topic.
std::string Book_Topic_Of(const std::string& reference_text) {
  std::string text = reference_text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const size_t blank = text.rfind(' ');
  if (blank != std::string::npos && blank + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[blank + 1])))
    text.erase(blank);
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  text.erase(0, start);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return "";
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text + ", BOOK OF";
}

bool Category_Has_Cross_References(TReference_Task_Host& host, TCross_Reference_Question& question,
                                   const app_core::TCategory_Entry_List& list) {
  return search_list(host, question, list);
}

void TCross_Reference_Thread::Step() {
  TReference_Task_Host& host = Host();
  Run_Ending_On_Failure([&] { Search(host); });
}

void TMaps_Pathmarker_Thread::Step() {
  TReference_Task_Host& host = Host();
  Run_Ending_On_Failure([&] { Search(host); });
}

// Keeps a failed search from leaving the step: a standard exception is logged and the task simply
// ends. Anything else counts as damage in a work if the engine has noted some; otherwise it is
// thrown on.
void Run_Ending_On_Failure(const std::function<void()>& search) {
  try {
    search();
  } catch (const std::exception& error) {
    app_core::Log_Error(std::string("Reference task: ") + error.what());
  } catch (...) {
    // A work found damaged ends the task as a failure, named in the log.
    const std::string damage = app_core::Take_Engine_Damage();
    if (damage.empty()) throw;
    app_core::Log_Error("Reference task: " + damage);
  }
}

// Turns the pane's place into a question, then answers it for each category in turn. A place the
// host cannot give, or a kind without cross references, ends the search before any flag or command
// is touched.
void TCross_Reference_Thread::Search(TReference_Task_Host& host) {
  TReference_Task_Place place;
  if (!host.Task_Place(place)) return;
  const uint8_t kind = place.Kind;
  if (!app_core::Is_Bible_Related_Kind(kind) && !app_core::Is_Graphic_Kind(kind) && kind != DK_Lexicon &&
      kind != DK_Dictionary)
    return;
  TCross_Reference_Question question;
  question.Place = &place;
  if (app_core::Is_Bible_Related_Kind(kind)) question.Book_Topic = Book_Topic_Of(place.Reference_Text);
  if (place.Content == TASK_CONTENT_OTHER) return;
  // A pane with a key list is treated as an encyclopedia whatever its own kind, and the names of
  // all its keys become topics. The tests of kind around this line still use the pane's real kind.
  question.Kind = place.Has_Key_List ? uint8_t(DK_Encyclopedia) : kind;
  if (question.Kind == 0) return;
  if (app_core::TReference_Work_Info* work = entry_of(place.Work)) {
    if (place.Has_Key_List)
      for (uint32_t key : place.Keys) question.Topics.push_back(work->Topic_Name(key));
    if (kind == DK_Dictionary) question.Topics.push_back(app_core::Key_Text_Of_Index(place.Work, place.Key));
  }
  app_core::TCategory_List& categories = app_core::Category_List();
  // One flag per category, under the same index; the list is lengthened first so that each
  // category has a place to store its result.
  foundation::TBoolean_List& hits = app_core::Cross_Reference_Category_Hits();
  while (hits.Count() < categories.Count()) hits.Add(false);
  bool pane_gone = false;
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const app_core::TCategory& category = *categories.Get_Item(i);
    const bool found =
        category.Cross_References && Category_Has_Cross_References(host, question, *category.Cross_References);
    if (i < hits.Count()) hits.Put(i, found);
    // A command is enabled on a hit and not disabled on a miss, because Start_Reference_Tasks has
    // already disabled them all. The found test also guarantees that the list is not null here.
    if (found) host.Enable_Category_Command(category.Cross_References->Command, true);
    if (step_interrupted(*this, host, pane_gone)) break;
  }
  // The entry is refreshed after a full run alone; with the task released or the pane gone, the
  // host is left in peace.
  if (!Terminated && !pane_gone) host.Update_Links_Entry();
}

void TMaps_Pathmarker_Thread::Search(TReference_Task_Host& host) {
  TReference_Task_Place place;
  if (!host.Task_Place(place)) return;
  // Other content has no text to search, so the links entry is refreshed and the task is done.
  // Legends and search boxes end just below without that refresh.
  if (place.Content != TASK_CONTENT_EDITOR && place.Content != TASK_CONTENT_SEARCH_BOX) {
    host.Update_Links_Entry();
    return;
  }
  if (place.Kind == DK_Photo_Legend || place.Kind == DK_Map_Legend || place.Content == TASK_CONTENT_SEARCH_BOX) return;
  if (place.Key_Text.empty() || place.Kind == 0) return;
  app_core::TCategory_List& categories = app_core::Category_List();
  const foundation::TBoolean_List& flags = app_core::Pathmark_Category_Hits();
  bool pane_gone = false;
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const app_core::TCategory& category = *categories.Get_Item(i);
    if (category.Pathmarkers) {
      std::vector<int32_t> works;
      std::vector<uint8_t> kinds;
      for (int32_t e = 0; e < category.Pathmarkers->Count(); ++e) {
        const app_core::TCategory_Entry& entry = *category.Pathmarkers->Get_Item(e);
        // Nested lists are skipped here, unlike in the cross reference walk: a map listed in a
        // sub-entry does not count.
        if (entry.Sub_Entries) continue;
        if (entry.Kind == DK_Map || entry.Kind == DK_Photo || entry.Kind == DK_Timeline) {
          works.push_back(entry.Work);
          kinds.push_back(entry.Kind);
        }
      }
      if (!works.empty()) {
        // A flag already set for the category saves the question to the host. The index test is
        // needed because the list of flags is not lengthened here.
        const bool already = i < flags.Count() && flags.Get(i);
        const bool found = already || host.Pathmark_Available(place.Key_Text, works, kinds);
        // Sets the command either way, so a category with such works but no hit is disabled.
        // Categories without any keep their state.
        host.Enable_Category_Command(category.Pathmarkers->Command, found);
      }
    }
    if (step_interrupted(*this, host, pane_gone)) break;
  }
  if (!Terminated && !pane_gone) host.Update_Links_Entry();
}

void Start_Reference_Tasks() {
  // Must come first: the pointers are overwritten below, and tasks still in the queue could
  // otherwise no longer be released from here.
  Release_Reference_Tasks();
  // Without a host there is no pane to serve (a program without windows).
  if (!registered_host) return;
  // Every category starts with nothing found: its flags cleared, its two commands disabled.
  app_core::TCategory_List& categories = app_core::Category_List();
  foundation::TBoolean_List& pathmarks = app_core::Pathmark_Category_Hits();
  foundation::TBoolean_List& cross_references = app_core::Cross_Reference_Category_Hits();
  while (pathmarks.Count() < categories.Count()) pathmarks.Add(false);
  while (cross_references.Count() < categories.Count()) cross_references.Add(false);
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const app_core::TCategory& category = *categories.Get_Item(i);
    if (category.Pathmarkers) registered_host->Enable_Category_Command(category.Pathmarkers->Command, false);
    if (category.Cross_References)
      registered_host->Enable_Category_Command(category.Cross_References->Command, false);
    pathmarks.Put(i, false);
    cross_references.Put(i, false);
  }
  foundation::Log_Message("Reference tasks started", foundation::LOG_Other);
  foundation::Log_Outdent();
  cross_reference_task = new TCross_Reference_Thread;
  cross_reference_task->Finished = true;
  // The handler clears the pointer, after which Running_Cross_Reference_Task answers null and a
  // release has nothing to do for this task. The other two tasks follow the same pattern.
  cross_reference_task->On_Step = [](app_core::TFake_Thread&) { cross_reference_task = nullptr; };
  pathmarker_task = new app_core::TPathmarker_Thread;
  pathmarker_task->Finished = true;
  pathmarker_task->On_Step = [](app_core::TFake_Thread&) { pathmarker_task = nullptr; };
  maps_task = new TMaps_Pathmarker_Thread;
  maps_task->Finished = true;
  maps_task->On_Step = [](app_core::TFake_Thread&) { maps_task = nullptr; };
}

void Release_Reference_Tasks() {
  // The pointers are copied and then cleared before anything is released, so code that runs during
  // a release already sees no running task.
  app_core::TFake_Thread* tasks[] = {cross_reference_task, pathmarker_task, maps_task};
  cross_reference_task = nullptr;
  pathmarker_task = nullptr;
  maps_task = nullptr;
  // A task the queue has already freed (all jobs released at once) is no longer there to release.
  const std::vector<app_core::TFake_Thread*>& queued = app_core::Thread_Manager().Jobs();
  // The search compares addresses and does not look into the task, so a pointer to a task already
  // freed does no harm.
  for (app_core::TFake_Thread* task : tasks)
    if (task && std::find(queued.begin(), queued.end(), task) != queued.end())
      app_core::TFake_Thread::Release(task);
}

// These three give null while no such task is under way; the task may be freed later, so the
// result should not be kept.
TCross_Reference_Thread* Running_Cross_Reference_Task() { return cross_reference_task; }
TMaps_Pathmarker_Thread* Running_Maps_Pathmarker_Task() { return maps_task; }
app_core::TFake_Thread* Running_Pathmarker_Task() { return pathmarker_task; }

}  // namespace app_panes
