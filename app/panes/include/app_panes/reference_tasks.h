#pragma once
// The background reference tasks of the current pane: while the user reads, the toolbar shows per
// reference-work category whether the category holds something related to the passage under the
// caret. The cross-reference task marks the categories whose works cite the passage's Bible
// references or have an article on its topic; the map task marks the categories of maps, photos
// and timelines whose pictures relate to the passage's key text. Both are cooperative jobs of the
// program's job queue (app_core/background_jobs.h) made finished, so that their one step does the
// whole search, letting pending events in between categories.
//
// What the tasks ask of the current pane, the engine and the toolbars goes through one host; the
// window shell registers its own at start (app_shell/link_hosts.h).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "engine_api/tag.h"

namespace app_core {
class TCategory_Entry_List;
}

namespace app_panes {

// What the served pane shows.
enum TTask_Content : uint8_t {
  TASK_CONTENT_OTHER,
  TASK_CONTENT_EDITOR,
  TASK_CONTENT_TIMELINE,
  TASK_CONTENT_SEARCH_BOX,
  TASK_CONTENT_PICTURE,
};

// The place of the served pane.
struct TReference_Task_Place {
  int32_t Work = -1;  // catalogue index
  uint8_t Kind = 0;   // the pane's data kind
  int32_t Key = -1;
  // Several topics at once (the pane's key list), else empty.
  bool Has_Key_List = false;
  std::vector<uint32_t> Keys;
  TTask_Content Content = TASK_CONTENT_OTHER;
  // The key's reference text in the pane's kind ("Genesis 1:1").
  std::string Reference_Text;
  // The text of the key under the caret, for the map task.
  std::string Key_Text;
  // The information record at the caret of an editor; otherwise {TAG_KEYS, key, 0}.
  Ttag Place{};
};

class TReference_Task_Host {
 public:
  // The place of the pane the tasks serve: from the current pane up to the nearest pane with a
  // script name (its active child when it has one); with a tree view as its content, the first
  // sibling that is a pane. False when there is no current pane.
  virtual bool Task_Place(TReference_Task_Place& place) = 0;
  // Whether the pane of the last Task_Place still exists (events let in during a step may have
  // closed it).
  virtual bool Task_Pane_Alive() = 0;
  // Whether any (work, kind) pair has cross references for the Bible references of the place.
  // May raise (an engine failure).
  virtual bool Bible_Available(const TReference_Task_Place& place, const std::vector<int32_t>& works,
                               const std::vector<uint8_t>& kinds) = 0;
  // Whether the engine's Pathmark index relates the text to any (work, kind) pair.
  virtual bool Pathmark_Available(const std::string& text, const std::vector<int32_t>& works,
                                  const std::vector<uint8_t>& kinds) = 0;
  // Enables or disables a category command (a global command number) on menus and toolbars.
  virtual void Enable_Category_Command(int32_t command, bool enabled) = 0;
  // The main window's links entry follows the answers.
  virtual void Update_Links_Entry() = 0;

 protected:
  ~TReference_Task_Host() = default;
};

class ENo_Reference_Task_Host : public std::logic_error {
 public:
  ENo_Reference_Task_Host() : std::logic_error("No reference task host is registered") {}
};

// Registers the host (nullptr takes it back); answers the one before. A step with none raises
// ENo_Reference_Task_Host.
TReference_Task_Host* Set_Reference_Task_Host(TReference_Task_Host* host);

// "GENESIS, BOOK OF" for "Genesis 1:1": the reference text without its chapter and verse part
// (the last word when it starts with a digit), trimmed and upper-cased, then ", BOOK OF"; "" for
// an empty text.
std::string Book_Topic_Of(const std::string& reference_text);

// What the cross-reference search of one category knows of the passage.
struct TCross_Reference_Question {
  const TReference_Task_Place* Place = nullptr;
  uint8_t Kind = 0;           // the kind searched for (DK_Encyclopedia with a key list)
  std::string Book_Topic;     // for a Bible-related kind
  std::vector<std::string> Topics;
  // Set when the engine failed while answering; the failure is logged once per question.
  bool Failure_Logged = false;
};

// Whether anything of the entry list relates to the passage. A folder is searched where it stands
// and a true answer there ends the walk. Lexicon panes relate to lexicon entries. Graphic and
// dictionary panes relate to an entry whose work has an article for one of the topics, a picture
// entry whose topic index holds it, or a dictionary whose key table holds it. Bible-related panes
// relate to an encyclopedia with an article on the book topic and to an interlinear view (unless
// the pane shows book or chapter commentary); they collect dictionary entries, commentaries (as
// their verse, chapter and book levels) and any other entry whose work has data of its kind, but
// not the Bible, bitmap, commentary-level, Englishman's, lexicon, launch and location entries.
// With entries collected, the host's Bible_Available answers; an exception there counts as
// nothing related and is written to the message log's error category once per question.
bool Category_Has_Cross_References(TReference_Task_Host& host, TCross_Reference_Question& question,
                                   const app_core::TCategory_Entry_List& list);

// Runs a task's search; a failure of the program or the engine inside it is written to the
// message log's error category ("Reference task: " and its text) and ends the step, so that the
// task is freed like one that ran through instead of staying queued.
void Run_Ending_On_Failure(const std::function<void()>& search);

class TCross_Reference_Thread final : public app_core::TFake_Thread {
 public:
  TCross_Reference_Thread() = default;
  // The place (none: end); kinds other than the Bible-related, graphic, lexicon and dictionary
  // kinds end, and so do contents other than an editor, timeline, search box or picture view;
  // then for each category in order the answer of its cross-reference list is stored in
  // Cross_Reference_Category_Hits and a true one enables the list's command. Between categories
  // pending events come in: a released task stops there, and a task whose pane went meanwhile
  // ends without touching any button. Not released: the links entry is updated. Without a host
  // registered the step raises ENo_Reference_Task_Host; any other failure ends it
  // (Run_Ending_On_Failure).
  void Step() override;

 private:
  void Search(TReference_Task_Host& host);
};

class TMaps_Pathmarker_Thread final : public app_core::TFake_Thread {
 public:
  TMaps_Pathmarker_Thread() = default;
  // The place (none: end). A content other than an editor or search box only updates the links
  // entry; a map or photo legend, a search box, an empty key text or kind 0 change nothing. For
  // each category in order the map, photo and timeline entries of the top of its Pathmark list
  // are gathered; with any, the answer is the category's Pathmark flag when it is already set,
  // else the host's Pathmark test of the key text, and it enables or disables the category's
  // Pathmark command. Between categories as the cross-reference task. Not released: the links
  // entry is updated. Failures as for the cross-reference task.
  void Step() override;

 private:
  void Search(TReference_Task_Host& host);
};

// The three tasks of the current pane (cross references, Pathmarks, maps): Start first clears
// every category's two flags (the lists grown to one entry per category) and disables its
// Pathmark and cross-reference commands, then makes the tasks anew
// (each made finished, its program-wide pointer cleared by its end callback), Release lets the
// running ones go (a running step is only marked terminated). Start writes "Reference tasks
// started" to the message log (category Other); without a registered host it only releases.
void Start_Reference_Tasks();
void Release_Reference_Tasks();
// The running tasks; nullptr when none.
TCross_Reference_Thread* Running_Cross_Reference_Task();
TMaps_Pathmarker_Thread* Running_Maps_Pathmarker_Task();
app_core::TFake_Thread* Running_Pathmarker_Task();

}  // namespace app_panes
