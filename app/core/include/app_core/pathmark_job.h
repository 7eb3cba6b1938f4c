#pragma once
// The Pathmark job: a background job (background_jobs.h) that finds, for the passage of the
// current pane, which reference-work categories hold Pathmarks (automatic cross references), fills
// Pathmark_Category_Hits with the answers and marks the category buttons. What it asks of the
// panes, the engine and the main window goes through one host that the pane layer registers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "app_core/program_controls.h"

namespace app_core {

class TCategory_Entry_List;

// The reference of the pane the job works for.
struct TPathmark_Reference {
  int32_t Work = -1;       // catalogue index
  uint8_t Kind = 0;        // the pane's data kind
  uint32_t Tag_Type = 0;   // Ttag_type of the reference
  int32_t Key = -1;
  // The reference's own key list (Has_Key_List), else empty.
  bool Has_Key_List = false;
  std::vector<uint32_t> Keys;
};

class TPathmark_Job_Host {
 public:
  // The reference of the pane the job serves: from the current pane up to the nearest pane with
  // a script class name (its child when it hands its content to one); with a tree view as its
  // content, the first other pane among its siblings. False when there is no such pane or its
  // content is not an editor, search box, timeline or picture view.
  virtual bool Pane_Reference(TPathmark_Reference& reference) = 0;
  // Switches the engine's hidden-verse mode off.
  virtual void Hidden_Verse_Mode_Off() = 0;
  // The Pathmark query of the reference's work: whether the keys (of the tag type) have Pathmarks
  // in any of the (work, kind) pairs.
  virtual bool Pathmarks_Available(const TPathmark_Reference& reference, const std::vector<uint32_t>& keys,
                                   const std::vector<uint8_t>& kinds, const std::vector<int32_t>& works) = 0;
  // Marks the button of the command in the global tools and in the tools of the pane served.
  virtual void Mark_Category(const TCommand_Id& command) = 0;
  // Asks the main window to refresh its navigation panel.
  virtual void Refresh_Navigation_Panel() = 0;
  // Whether the pane of the last Pane_Reference still exists (events let in during a step may
  // have closed it); a host that cannot lose its pane answers true.
  virtual bool Pane_Alive() { return true; }

 protected:
  ~TPathmark_Job_Host() = default;
};

class ENo_Pathmark_Job_Host : public std::logic_error {
 public:
  ENo_Pathmark_Job_Host() : std::logic_error("No Pathmark job host is registered") {}
};

// Registers the host (nullptr takes it back); answers the one before. A step with none
// registered raises ENo_Pathmark_Job_Host.
TPathmark_Job_Host* Set_Pathmark_Job_Host(TPathmark_Job_Host* host);

class TPathmarker_Thread final : public TFake_Thread {
 public:
  TPathmarker_Thread() = default;
  // 1. The pane's reference (the host); none: stop.
  // 2. The keys: the reference's key list when it has one and its tag type is not TAG_VERSES
  //    (the tag type becomes TAG_VERSES), else its key with its tag type; stop when the first key
  //    is -1 or the tag type is TAG_INVALID.
  // 3. Pathmark_Category_Hits grows with false entries to one per category; hidden-verse mode off.
  // 4. For each category in order: the answer (Category_Has_Pathmarks over its Pathmarker list)
  //    is stored at its index; a true one marks the category's Pathmarker command (-1, command);
  //    then Check_Terminated, which ends the loop when the job was released; a pane that went
  //    meanwhile ends the step at once, touching nothing more.
  // 5. Not terminated: the navigation panel is refreshed.
  void Step() override;
};

// Whether the entry list has Pathmarks for the keys: a folder decides for its sub-list and a true
// answer there ends the walk at once; entries of the Bible, map, photo and timeline kinds add
// only their footnotes; the four commentary kinds add the work's verse, chapter and book
// commentaries and its footnotes; interlinear and treasury entries add nothing; any other entry
// adds its own kind and its footnotes. Footnotes (work, DK_Footnote) only with the preference
// "Include Footnotes In SR". With pairs gathered, the host's Pathmark query answers; else false.
bool Category_Has_Pathmarks(TPathmark_Job_Host& host, const TPathmark_Reference& reference,
                            const std::vector<uint32_t>& keys, const TCategory_Entry_List& list);

}  // namespace app_core
