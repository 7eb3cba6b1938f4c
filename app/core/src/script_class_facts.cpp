/*
 * Answers questions about script classes, such as their data kind, category, default pane or open
 * command, from a source installed from outside. Script_Class_Facts fetches a class's facts by
 * index, and the other lookups build on it or ask the source for an index by name. A query that
 * reaches the source before one is set throws ENo_Script_Classes; negative indexes and empty names
 * are answered without it.
 */
#include "app_core/script_class_facts.h"

#include <set>

#include "app_core/application_errors.h"
#include "app_core/categories.h"
#include "app_core/program_globals.h"
#include "app_core/script_classes.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

TScript_Class_Facts_Source* source_ = nullptr;

TScript_Class_Facts_Source& source() {
  if (!source_) throw ENo_Script_Classes();
  return *source_;
}

// The categories whose templates open in their own window kind even in the tabbed interface.
bool opens_own_template(const std::string& caption) {
  using namespace foundation;
  return caption == Msg_BIBLES_942() || caption == Msg_MAPS_949() || caption == Msg_PHOTOS_950() ||
         caption == Msg_TIMELINES_1145();
}

}  // namespace

// Returns the source it replaces, so that a caller can put it back later. Neither source is
// deleted here, so the installed one must live as long as it is in use.
TScript_Class_Facts_Source* Set_Script_Class_Facts_Source(TScript_Class_Facts_Source* source) {
  TScript_Class_Facts_Source* before = source_;
  source_ = source;
  return before;
}

bool Script_Class_Facts(int32_t index, TScript_Class_Facts& facts) {
  facts = TScript_Class_Facts();
  if (index < 0) return false;
  // The source may have filled in part of the facts before failing, so they are reset once more
  // and a false result leaves only default values.
  if (source().Class_Facts(index, facts)) return true;
  facts = TScript_Class_Facts();
  return false;
}

int32_t Find_Script_Class_By_Name(const std::string& name, TScript_Class_Facts* found) {
  if (found) *found = TScript_Class_Facts();
  if (name.empty()) {
    Report_Application_Error(foundation::Msg_Find_Class_On_Null_Class_316());
    return -1;
  }
  const int32_t index = source().Class_Index(name);
  // An index whose facts cannot be fetched counts as not found, but only when the caller asked for
  // the facts; with found null the index is returned as the source gave it.
  if (index >= 0 && found && !Script_Class_Facts(index, *found)) return -1;
  return index < 0 ? -1 : index;
}

uint8_t Script_Class_Data_Kind(int32_t index) {
  TScript_Class_Facts facts;
  return Script_Class_Facts(index, facts) ? facts.Data_Kind : 0;
}

int32_t Script_Class_Category(int32_t index) {
  TScript_Class_Facts facts;
  if (!Script_Class_Facts(index, facts)) return -1;
  return Category_List().Find_Kind(facts.Data_Kind);
}

int32_t Default_Pane_Class(int32_t index) {
  TScript_Class_Facts facts;
  if (!Script_Class_Facts(index, facts) || facts.Default_Pane.empty()) return -1;
  return source().Class_Index(facts.Default_Pane);
}

int32_t Script_Class_Open_Command(int32_t index) {
  TScript_Class_Facts facts;
  if (!Script_Class_Facts(index, facts)) return -1;
  // Outside the classic interface a class opens through its default pane: with a Base_Code of 100
  // and a pane at 200 the command is 207. Without a usable pane it falls back to its own, 107.
  if (!Classic_UI && !opens_own_template(facts.Category_Caption)) {
    TScript_Class_Facts pane;
    const int32_t pane_index = Default_Pane_Class(index);
    if (pane_index >= 0 && Script_Class_Facts(pane_index, pane)) return pane.Base_Code + 7;
  }
  return facts.Base_Code + 7;
}

bool Script_Class_Derives_From(const std::string& name, const std::string& ancestor) {
  std::set<std::string> met;
  for (std::string at = name; !at.empty();) {
    if (at == ancestor) return true;
    // A name met for the second time means that the chain of base classes runs in a circle, and
    // the walk would otherwise not end.
    if (!met.insert(at).second) return false;
    TScript_Class_Facts facts;
    const int32_t index = source().Class_Index(at);
    if (index < 0 || !Script_Class_Facts(index, facts)) return false;
    at = facts.Base_Class_Name;
  }
  return false;
}

}  // namespace app_core
