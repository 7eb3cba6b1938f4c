/*
 * Turns a request to open a work at a key into a numbered command for the registered host.
 * Open_Reference_Work first redirects lexicon keys a work reaches only through links, then has
 * Open_Request_For choose the command and fill in key text and category. After the host has taken
 * the command, it receives the search hits, the highlight and the caret position. A host must be
 * registered before commands are run. The last three functions go through Execute_Open_Values
 * instead.
 */
#include "app_core/open_reference_work.h"

#include <memory>
#include <stdexcept>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/key_conversion.h"
#include "app_core/macro_text.h"
#include "app_core/search_hit_list.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/category_pane.h"
#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

// Borrowed from the caller and not deleted here; null until Set_Open_Command_Host is called.
TOpen_Command_Host* registered_host = nullptr;

// The two open commands of a template pair: the first with a new window in the classic
// interface, the second otherwise.
int32_t Classic_Pair(bool new_window, bool classic, int32_t new_window_command, int32_t command) {
  return new_window && classic ? new_window_command : command;
}

// "$1" to "$3" of the text replaced by the values.
std::string matches_caption(const std::string& work, const std::string& text, uint32_t count) {
  return std::to_string(count) + " matches in " + work + " for \"" + text + "\"";
}

}  // namespace

// The host's base versions do nothing, so a host without hit lists, highlights or a caret need not
// override them.
bool TOpen_Command_Host::Set_Search_Hits(TSearch_Hit_List&, int32_t, const std::string&) { return false; }

void TOpen_Command_Host::Show_Highlight(const std::string&, int32_t, int32_t) {}
void TOpen_Command_Host::Place_Caret(int32_t, int32_t) {}

TOpen_Command_Host* Set_Open_Command_Host(TOpen_Command_Host* host) {
  TOpen_Command_Host* before = registered_host;
  registered_host = host;
  return before;
}

bool Run_Open_Command(int32_t number, const TOpen_Request& request) {
  if (!registered_host) throw EOpen_Command_Host_Missing();
  return registered_host->Run_Open_Command(number, request);
}

// The number depends on kind, window and interface: a Bible gives 1007 for an existing window in
// the classic interface and 507 otherwise. A kind without a command gives -1, which
// Open_Request_For turns into an exception.
int32_t Open_Command_Number(uint8_t kind, bool new_window, bool classic, bool strongs_by_verse) {
  switch (kind) {
    case DK_Bible: return new_window || !classic ? 507 : 1007;
    case DK_Book: return Classic_Pair(new_window, classic, 21507, 22507);
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse: return Classic_Pair(new_window, classic, 4507, 20007);
    case DK_Dictionary: return Classic_Pair(new_window, classic, 7507, 8007);
    case DK_Encyclopedia: return Classic_Pair(new_window, classic, 5507, 6007);
    case DK_Englishmans: return 24007;
    case DK_Interlinear:
      if (new_window) return 1507;
      // An existing window gets 1507 only outside the classic interface with strongs_by_verse set;
      // otherwise it is 2007.
      return classic || !strongs_by_verse ? 2007 : 1507;
    case DK_Lexicon: return Classic_Pair(new_window, classic, 24507, 25007);
    case DK_Map:
    case DK_Map_Legend: return 12007;
    case DK_Photo:
    case DK_Photo_Legend: return 2507;
    case DK_Song:
    case DK_Song_Text: return Classic_Pair(new_window, classic, 27507, 28007);
    case DK_Timeline: return 25507;
    case DK_Treasury: return 8507;
    case DK_Concordance: return 23507;
    default: return -1;
  }
}

// The caller owns the list returned. Null means wrong arguments or a failed search, while a search
// without hits can still return an empty list.
TSearch_Hit_List* Strongs_Pathmark_Hits(int32_t work, uint8_t kind, int32_t key) {
  if (kind != DK_Lexicon || key < 0 || work < 0 || work >= Reference_Work_Count()) return nullptr;
  // Held by a unique_ptr until release, so the list is freed when the search fails.
  auto hits = std::make_unique<TSearch_Hit_List>();
  const TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
  if (!info.Pathmark_Search_Work(DK_Dictionary, work, kind, {uint32_t(key)}, *hits, 0xFFFFFFFFu)) return nullptr;
  return hits.release();
}

// Changes kind, key and hits together or not at all. It applies when a lexicon key is asked of a
// work that has no lexicon section itself; an empty result leaves the request as it was.
void Take_First_Strongs_Pathmark_Hit(int32_t work, uint8_t& kind, int32_t& key, TSearch_Hit_Hold& hits) {
  if (kind != DK_Lexicon || work < 0 || work >= Reference_Work_Count() ||
      Reference_Work_List().Get_Item(work)->Has_Kind(kind))
    return;
  TSearch_Hit_List* found = Strongs_Pathmark_Hits(work, kind, key);
  if (found == nullptr) return;
  if (found->Count() == 0) {
    delete found;
    return;
  }
  hits.replace(found);
  kind = found->Data_Kind();
  std::unique_ptr<Tsection_hit_base> first(found->Get_Hit(0));
  // The hit is freed after its key is read. If none could be fetched, the key becomes -1, meaning
  // no key.
  key = first ? int32_t(first->key()) : -1;
}

// Returns the command number and fills in the request. An unknown work gives -1 and an empty
// request.
int32_t Open_Request_For(int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options, TOpen_Request& request) {
  request = TOpen_Request();
  if (work < 0 || work >= Reference_Work_Count()) return -1;
  TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
  int32_t default_category = Category_List().Find_Kind(kind);
  request.Key_Text = options.Key_Text;
  const int32_t number = Open_Command_Number(kind, options.New_Window, Classic_UI, false);
  switch (kind) {
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse: {
      if (options.Use_Work_Text) request.Key_Text = info.Key_As_Text(kind, key);
      else request.Key_Text = key >= 0 ? Bible_Reference_Text(uint32_t(key)) : std::string();
      default_category = Category_Of_Work(work);
      // The key passed in is replaced by the one the commentary has for the text, so the text must
      // be settled first.
      key = Commentary_Key_For_Text(work, request.Key_Text);
      break;
    }
    case DK_Dictionary:
      // Without a key the text given is the word typed.
      if (key != -1 || request.Key_Text.empty()) request.Key_Text = Key_Text_Of_Index(work, key);
      break;
    case DK_Encyclopedia:
      // Without a key the first entry is opened.
      if (key == -1) key = int32_t(info.First_Key(kind));
      break;
    case DK_Englishmans:
      // Here a text from the caller wins, while for maps, photos, songs and timelines a key
      // replaces it.
      if (request.Key_Text.empty() && key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Lexicon, key);
      break;
    case DK_Interlinear: default_category = Category_List().Find_Kind(DK_Lexicon); break;
    case DK_Map:
    case DK_Map_Legend:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Map_Legend, key);
      break;
    case DK_Photo:
    case DK_Photo_Legend:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Photo_Legend, key);
      break;
    case DK_Song:
    case DK_Song_Text:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Song_Text, key);
      break;
    case DK_Timeline:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Timeline, key);
      break;
    case DK_Concordance: key = -1; break;
    default:
      // Kinds that need no preparation, such as DK_Book and DK_Bible, come through here with a
      // valid number; the rest have none and are refused.
      if (number < 0)
        throw std::runtime_error("Bookmark reference to unsupported section: " + std::to_string(int(kind)));
  }
  request.Work = work;
  const int32_t category = Category_Of_Work(work);
  // The work's own category goes first; the one for the kind is the fallback.
  request.Category = category >= 0 ? category : default_category;
  request.Kind = kind;
  request.Key = key;
  return number;
}

bool Open_Reference_Work(int32_t work, uint8_t kind, int32_t key, bool new_window, const std::string& key_text) {
  TOpen_Options options;
  options.New_Window = new_window;
  options.Key_Text = key_text;
  return Open_Reference_Work(work, kind, key, options);
}

bool Open_Reference_Work(int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options) {
  // Made before the first return, so the hold has the caller's list on every way out.
  TSearch_Hit_Hold hits(options.Hits);
  if (work < 0 || work >= Reference_Work_Count()) return false;
  TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
  if (kind == 0 && info.Has_Kind(DK_Interlinear)) kind = DK_Interlinear;
  // Footnotes open as a chain of their own and need no command host.
  if (kind == DK_Footnote) return Open_Footnote_Chain(work, key) != nullptr;
  // A lexicon key that the work reaches only through its Pathmark links opens at the first hit.
  Take_First_Strongs_Pathmark_Hit(work, kind, key, hits);
  TOpen_Request request;
  const int32_t number = Open_Request_For(work, kind, key, options, request);
  // The request may have changed the key: a commentary looks its own up, an encyclopedia turns -1
  // into its first key, and a concordance always ends with -1. The tests below must use the new
  // value.
  key = request.Key;
  // The request only borrows the list; the hold keeps it until this function returns.
  request.Hits = hits.get();
  if (!registered_host) throw EOpen_Command_Host_Missing();
  const bool taken = registered_host->Run_Open_Command(number, request);
  // A single hit is already open through the key, so a list is handed over only from two hits on.
  if (taken && hits.get() && hits.get()->Count() > 1) {
    const std::string caption =
        request.Key_Text.empty() ? std::string() : matches_caption(info.Short_Name(), request.Key_Text, hits.get()->Count());
    registered_host->Set_Search_Hits(*hits.get(), work, caption);
  }
  // This is the kind after any redirection by the Pathmark hit. The five kinds listed get neither
  // highlight nor caret, and the others get them only if the host took the command and there is a
  // key.
  switch (kind) {
    case DK_Bible:
    case DK_Englishmans:
    case DK_Map_Legend:
    case DK_Photo_Legend:
    case DK_Concordance: break;
    default:
      if (taken && (!options.Highlight.empty() || options.Scroll != 0) && key >= 0)
        registered_host->Show_Highlight(options.Highlight, key, options.Scroll);
      if (taken && (options.Caret_Position != 0 || options.Caret_Offset != 0) && key >= 0)
        registered_host->Place_Caret(options.Caret_Position, options.Caret_Offset);
  }
  return taken;
}

// An invalid reference is reported here and nothing is opened, so no host sees it.
void Open_Bible_At_Reference(const std::string& reference) {
  if (!Bible_Info().Is_Valid_Verse_Range(reference)) {
    Report_Application_Error(reference + " is not a valid verse or verse range!");
    return;
  }
  Execute_Open_Values({"BIBLES", "", "DK_BIBLE", reference, "EXISTING"});
}

void Open_General_Book(const std::string& book, const std::string& key) {
  Execute_Open_Values({"GENERAL BOOKS", book, "DK_BOOK", key, "EXISTING"});
}

void Open_Dictionary_Topic(const std::string& topic) {
  Execute_Open_Values({"DICTIONARIES AND ENCYCLOPEDIAS", "", "DK_ENCYCLOPEDIA", topic, "EXISTING"});
}

}  // namespace app_core
