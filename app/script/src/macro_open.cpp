// OPEN (a work of a category at a key, in a new or an existing window), its concordance form,
// and FOCUS (a matching pane becomes the focus destination).
#include <deque>
#include <stdexcept>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/open_reference_work.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"
#include "foundation/data_kinds.h"
#include "macro_interpreter.h"

namespace app_script {

namespace macro_detail {

namespace {

// The open command of the concordance window.
constexpr int32_t OPEN_CONCORDANCE_CODE = 23507;

// Answers a "?" written in place of the kind: the names of kinds 1 to DATA_KIND_COUNT - 1, each
// with "|" in front, so the list itself starts with "|". Kind 0 is left out because it stands for
// no kind.
std::string Kind_List() {
  std::string list;
  for (int kind = 1; kind < foundation::DATA_KIND_COUNT; ++kind) list += "|" + std::string(foundation::Data_Kind_Name(uint8_t(kind)));
  return list;
}

// Lists the works by number from 0 upward, without regard to a category already named in the
// statement.
std::string Work_List() {
  std::string list;
  for (int32_t work = 0; work < app_core::Reference_Work_Count(); ++work) list += "|" + app_core::Reference_Work_Name(work);
  return list;
}

std::string Category_Names() {
  std::string list;
  const app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count(); ++i) list += "|" + categories.Get_Item(i)->Caption;
  return list;
}

// The values of a caller as the parts of one OPEN statement: category, work, kind, then the key
// when one is given or a modifier follows, then the modifier.
class TValue_Pieces final : public TOpen_Pieces {
 public:
  // The commas are laid out as they would stand in a written statement. An empty key still gets
  // its place when a modifier follows: category C, work W, kind k, no key and modifier new give C
  // , W , K , "" , NEW, so NEW cannot be read as the key. With key and modifier both empty the
  // parts end after the kind.
  explicit TValue_Pieces(const app_core::TOpen_Values& values) {
    parts_ = {values.Category, ",", values.Work, ",", Upper(values.Kind)};
    if (!values.Key.empty() || !values.Modifier.empty()) {
      parts_.push_back(",");
      parts_.push_back(values.Key);
    }
    if (!values.Modifier.empty()) {
      parts_.push_back(",");
      parts_.push_back(Upper(values.Modifier));
    }
  }
  std::string Token() override { return Take(); }
  std::string Piece() override { return Take(); }
  void Put_Back(const std::string& token) override { parts_.push_front(token); }

 private:
  std::string Take() {
    // Running out of parts gives "", the same as an empty part, and Open_Statement takes an empty
    // token after the kind or key as the end of the statement.
    if (parts_.empty()) return "";
    std::string part = parts_.front();
    parts_.pop_front();
    return part;
  }
  std::deque<std::string> parts_;
};

// The first work of the category's bookshelf that holds the kind, in the category's order; -1.
int32_t First_Work_With_Kind(int32_t category, uint8_t kind) {
  // Passing -1 asks for the category's first work; a result below 0 means there is none and the
  // loop does not start.
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  for (int32_t work = first; work >= 0;) {
    if (app_core::Work_Has_Data_Kind(work, kind)) return work;
    work = app_core::Next_Work_In_Category(category, work);
    // The walk can come back round to the first work. Without this stop, a category with no work
    // of the kind would be searched forever.
    if (work == first) break;
  }
  return -1;
}

}  // namespace

// The text must already be in upper case, because only the kind's own name is converted before the
// comparison. The search starts at 1 so that 0 can mean no match.
uint8_t Data_Kind_Of_Name(const std::string& text) {
  for (int kind = 1; kind < foundation::DATA_KIND_COUNT; ++kind)
    if (Upper(foundation::Data_Kind_Name(uint8_t(kind))) == text) return uint8_t(kind);
  return 0;
}

// These pieces come straight from the macro text, so a written OPEN and one made from ready values
// share Open_Statement. Piece takes the quotes off, as names and keys need; Token leaves the text
// as it was read.
std::string TToken_Pieces::Token() { return interpreter_.Next_Token(); }
std::string TToken_Pieces::Piece() { return interpreter_.Unquote(interpreter_.Next_Token()); }
void TToken_Pieces::Put_Back(const std::string& token) { interpreter_.Push_Back(token); }

// Returns false only when the parsing throws. A text that parses to a negative key is reported but
// still returns true with key at -1, so the caller goes on without a key. Empty text gives the
// same result with no report.
bool TInterpreter::Open_Key(const std::string& text, int32_t work, uint8_t kind, int32_t& key) {
  key = -1;
  if (text.empty()) return true;
  try {
    key = app_core::Parse_Reference_For_Kind(text, work, kind);
  } catch (const std::exception& error) {
    Report_Exception(error);
    return false;
  }
  if (key < 0) {
    Report("Invalid key: " + text, Macro_Report_Error);
    key = -1;
  }
  return true;
}

// Takes category, work, kind, then an optional key and modifier, in that order. A "?" for the
// category, work, kind or modifier reports the valid choices and returns true without opening
// anything. Errors are reported and return false.
bool TInterpreter::Open_Statement(TOpen_Pieces& pieces) {
  auto fail = [this](const std::string& text) {
    Report(text, Macro_Report_Error);
    return false;
  };
  const std::string path = pieces.Piece();
  const std::string category_name = Upper(path);
  if (category_name == "CONCORDANCE") return Open_Concordance(pieces);
  if (category_name == "?") {
    Report(Category_Names(), Macro_Report_Value);
    return true;
  }
  const app_core::TCategory_List& categories = app_core::Category_List();
  const app_core::TCategory_Entry_List* shelf = categories.Find_Path(category_name, app_core::LIST_BOOKSHELF);
  const int32_t category = categories.Find_Name(category_name);
  // Both lookups must succeed: the shelf is searched for the work's entry further down, and the
  // category number is needed to walk the category's works.
  if (!shelf || category < 0) return fail("Error: Invalid category: " + path);
  std::string token = pieces.Token();
  if (token != ",") return fail("Error: Expected comma, Found: " + token);
  const std::string work_name = pieces.Piece();
  if (work_name == "?") {
    Report(Work_List(), Macro_Report_Value);
    return true;
  }
  // An empty work name leaves -1 here, and a default work is chosen once the kind is known.
  int32_t work = work_name.empty() ? -1 : app_core::Find_Reference_Work(work_name);
  if (work < 0 && !work_name.empty()) return fail("Error: Invalid reference work name: " + work_name);
  if ((token = pieces.Token()) != ",") return fail("Error: Expected comma, found: " + token);
  const std::string kind_token = Upper(pieces.Token());
  if (kind_token == "?") {
    Report(Kind_List(), Macro_Report_Value);
    return true;
  }
  const uint8_t kind = Data_Kind_Of_Name(kind_token);
  if (kind == 0) return fail("Error: Invalid data kind: " + kind_token);
  if (work < 0) {
    work = First_Work_With_Kind(category, kind);
    if (work < 0)
      return fail("Error: No default reference work for type: " + std::string(foundation::Data_Kind_Name(kind)) +
                  " in category: " + path);
  }
  int32_t key = -1;
  std::string key_text;
  if (pieces.Token() == ",") {
    key_text = pieces.Piece();
    if (kind == foundation::DK_Encyclopedia && !key_text.empty()) {
      // The topic's index in the work's topics; a work without it gives way to the category's
      // first work that has it.
      key = app_core::Find_In_Work_String_Table(work, key_text);
      if (key < 0) {
        const int32_t first = app_core::Next_Work_In_Category(category, -1);
        for (int32_t other = first; other >= 0;) {
          const int32_t found = app_core::Find_In_Work_String_Table(other, key_text);
          if (found >= 0) {
            // Work and key change together, since the index has meaning only in the work it was
            // found in. The shelf check and the opening below then use the new work.
            work = other;
            key = found;
            break;
          }
          other = app_core::Next_Work_In_Category(category, other);
          if (other == first) break;
        }
      }
      // A topic found in no work is reported but does not end the statement: key stays -1 and the
      // work chosen before is kept.
      if (key < 0) Report("Invalid key: " + key_text, Macro_Report_Error);
    } else if (!Open_Key(key_text, work, kind, key)) {
      return false;
    }
  }
  // The bookshelf entry that holds the work and kind, down through its folders.
  const app_core::TCategory_Entry_List* list = shelf;
  // An entry with Sub_Entries is a folder, so the search is repeated inside it until an entry
  // without them is reached. The list found is not used afterwards; the loop serves to stop the
  // statement when the work and kind are not on this category's shelf.
  for (;;) {
    const int32_t index = list->Index_Of_Work(work, kind);
    if (index < 0) return fail("Error: No match in category");
    const app_core::TCategory_Entry* entry = list->Get_Item(index);
    if (!entry->Sub_Entries) break;
    list = entry->Sub_Entries;
  }
  token = pieces.Token();
  if (token == ",") {
    const std::string modifier = Upper(pieces.Token());
    if (modifier == "?") {
      Report("|NEW|EXISTING", Macro_Report_Value);
      return true;
    }
    if (modifier == "EXISTING") {
      TMacro_Host& host = Macro_Host();
      // When no window matches, control leaves this block and opens a new one below, so EXISTING
      // is a preference and not a demand.
      if (TScript_Control* pane = host.Bring_Existing_Window_To_Front(kind, work)) {
        host.Handle_Pending_Messages();
        // Without a key the window is only brought forward. If the move throws, the error is
        // reported and no second window is opened.
        if (key >= 0) {
          try {
            host.Before_Go_To(pane);
            pane->Send_Dispatcher(nullptr, work, 0, {}, "", uint32_t(key), uint32_t(key), 1, kind);
          } catch (const std::exception& error) {
            Report_Exception(error);
          }
        }
        return true;
      }
    } else if (modifier != "NEW") {
      return fail("Error: Modifier error");
    }
  } else if (!token.empty()) {
    // A token other than a comma is not part of this statement, so it goes back to be read next.
    pieces.Put_Back(token);
  }
  try {
    // A verse commentary's key read from the text is the work's own key of its range.
    app_core::TOpen_Options options;
    options.Use_Work_Text = kind == foundation::DK_Commentary_Verse;
    // A text that is no word of the dictionary (a Bible reference among them) is the word typed:
    // the dictionary opens on it and searches for it instead of asking for a word.
    if (kind == foundation::DK_Dictionary && key < 0) options.Key_Text = key_text;
    app_core::Open_Reference_Work(work, kind, key, options);
  } catch (const std::exception& error) {
    Report_Exception(error);
    return false;
  }
  return true;
}

bool TInterpreter::Open_Concordance(TOpen_Pieces& pieces) {
  auto fail = [this](const std::string& text) {
    Report(text, Macro_Report_Error);
    return false;
  };
  std::string token = pieces.Token();
  if (token != ",") return fail("Error: Expected comma, Found: " + token);
  const std::string work_name = pieces.Piece();
  if (work_name == "?") {
    Report(Work_List(), Macro_Report_Value);
    return false;
  }
  const int32_t work = work_name.empty() ? -1 : app_core::Find_Reference_Work(work_name);
  if (work < 0 && !work_name.empty()) return fail("Error: Invalid reference work name: " + work_name);
  if ((token = pieces.Token()) != ",") return fail("Error: Expected comma, Found: " + token);
  std::string search = pieces.Piece();
  // Up to two texts, then the modifier, each after ",".
  std::string modifier;
  // After a first text A, the rest ",B,NEW" makes the search B and the modifier NEW. With ",B"
  // alone the search is B and the modifier stays empty, and with nothing left the search stays A.
  for (int part = 0; part < 2; ++part) {
    token = pieces.Token();
    if (token != ",") {
      if (!token.empty()) pieces.Put_Back(token);
      break;
    }
    if (part == 0) {
      search = pieces.Piece();
    } else {
      modifier = Upper(pieces.Token());
    }
  }
  if (modifier == "?") {
    Report("|NEW|EXISTING", Macro_Report_Value);
    return true;
  }
  if (modifier == "EXISTING") {
    // The work is -1 here when no name was given. If no window comes forward, the code goes on to
    // open one.
    if (Macro_Host().Bring_Existing_Window_To_Front(foundation::DK_Concordance, work)) return true;
  } else if (!modifier.empty() && modifier != "NEW") {
    return fail("Error: Modifier error");
  }
  try {
    TScript_Open_Record request;
    request.Reference_Work = work;
    request.Data_Kind = 0;
    request.Key = -1;
    request.Text = search;
    // The cell carries the address of this local record, so it is valid only until the function
    // returns, and the record must be filled before the command runs.
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(&request);
    Run_Script_For_Command(Make_Script_Id(-1, OPEN_CONCORDANCE_CODE), nullptr, cell);
  } catch (const std::exception& error) {
    Report_Exception(error);
    return false;
  }
  return true;
}

// Reads a kind, then an optional work and key, and asks the pane that the host finds to take the
// focus. Work and key are passed to the host as -1 when not given.
bool TInterpreter::Focus_Statement() {
  TMacro_Host& host = Macro_Host();
  if (!host.Current_Pane()) {
    Report("Error: No windows open", Macro_Report_Lookup);
    return false;
  }
  const std::string kind_token = Next_Token();
  const uint8_t kind = Data_Kind_Of_Name(kind_token);
  if (kind == 0) {
    Report("Error: Invalid data kind: " + kind_token, Macro_Report_Error);
    return false;
  }
  int32_t work = -1;
  int32_t key = -1;
  std::string token = Next_Token();
  if (token == ",") {
    // The work as written: a quoted name matches no work.
    const std::string work_name = Next_Token();
    if (work_name == "?") {
      Report(Work_List(), Macro_Report_Value);
      return false;
    }
    if (!work_name.empty()) {
      work = app_core::Find_Reference_Work(work_name);
      if (work < 0) {
        Report("Error: Invalid reference work name: " + work_name, Macro_Report_Error);
        return false;
      }
    }
    token = Next_Token();
    if (token == ",") {
      if (!Open_Key(Unquote(Next_Token()), work, kind, key)) return false;
    } else if (!token.empty()) {
      Push_Back(token);
    }
  } else if (!token.empty()) {
    Push_Back(token);
  }
  try {
    if (TScript_Control* pane = host.Find_Matching_Pane(kind, work, key))
      pane->Request_Focus();
    else
      Report("Error: No matching pane", Macro_Report_Lookup);
  } catch (const std::exception& error) {
    Report_Exception(error);
  }
  return false;
}

// The outcome reaches the caller through Report; the true or false of Open_Statement is not passed
// on.
void TInterpreter::Run_Open(const app_core::TOpen_Values& values) {
  TValue_Pieces pieces(values);
  Open_Statement(pieces);
}

}  // namespace macro_detail

}  // namespace app_script
