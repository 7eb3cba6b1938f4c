#include "app_display/search_source.h"

#include <cctype>

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "engine_api/creator.h"
#include "engine_api/search_engine_api.h"
#include "engine_api/reference_service_api.h"
#include "foundation/data_kinds.h"

namespace display {

namespace {

using app_core::Tengine_owned;

uint32_t hit_limit() {
  const int32_t maximum = app_core::Preferences().Search_Maximum;
  return maximum > 0 ? uint32_t(maximum) : 0;
}

app_core::TReference_Work_Info* entry_of(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

bool letter_or_digit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string function_query(const char* name, const std::string& text) {
  const std::string argument = Query_Argument(text);
  if (argument.empty()) return std::string();
  return std::string(1, QUERY_FUNCTION_MARK) + name + "(" + argument + ")";
}

}  // namespace

// ---- the search source ----

void TSearch_Source::Set_Verses(std::vector<int32_t>* list) {
  if (list == verses_.get()) return;
  verses_.reset(list);
}

void TSearch_Source::Set_Range(TBible_Reference_List* range) {
  if (range == range_.get()) return;
  range_.reset(range);
}

// ---- queries ----

std::string Query_Argument(const std::string& text) {
  if (text.find('"') == std::string::npos) return "\"" + text + "\"";
  // The bare argument runs from a letter or digit to the next ")", trailing blanks dropped.
  if (!letter_or_digit(text.front()) || text.find(')') != std::string::npos || text.find('\r') != std::string::npos ||
      text.back() == ' ')
    return std::string();
  return text;
}

std::string Marker_Query(const std::string& marker) { return function_query("MARKER", marker); }

std::string Topic_Query(const std::string& topic) { return function_query("TOPIC", topic); }

std::string Strongs_Query(const std::string& numbers, bool new_testament) {
  const std::string prefix = std::string(1, QUERY_FUNCTION_MARK) + (new_testament ? "STRONGS(NT:" : "STRONGS(OT:");
  std::string query;
  for (size_t i = 0; i < numbers.size();) {
    if (!std::isdigit(static_cast<unsigned char>(numbers[i]))) {
      query += numbers[i++];
      continue;
    }
    const size_t start = i;
    while (i < numbers.size() && std::isdigit(static_cast<unsigned char>(numbers[i]))) ++i;
    query += prefix + numbers.substr(start, i - start) + ")";
  }
  return query;
}

std::string Strongs_Search_Query(const std::string& numbers, const std::string& from) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  return Strongs_Query(numbers, bible.Book_As_Key(from) >= bible.First_New_Testament());
}

// ---- text searches ----

app_core::TSearch_Hit_List* Search_Work(const std::string& work_name, uint8_t kind, uint32_t first, uint32_t last,
                                        const std::string& query, bool case_sensitive, int32_t options) {
  if (query.empty()) return nullptr;
  const int32_t work = app_core::Find_Fixed_Work(work_name);
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (!entry) return nullptr;
  Tengine_owned<Tsearch_engine_api> search(app_core::Get_Engine().search_engine(
      uint32_t(entry->Engine_Index()), uint32_t(foundation::Data_Kind_Section(kind)), first, last));
  if (!search) {
    app_core::Message_Box("The work cannot be searched", 0);
    return nullptr;
  }
  // The list made for the search owns its engine list; it goes again when the search fails.
  std::unique_ptr<app_core::TSearch_Hit_List> hits(new app_core::TSearch_Hit_List());
  search->set_options(uint32_t(options));
  if (!search->search(query.c_str(), case_sensitive, hits->Hits(), hit_limit())) {
    const char* error = search->error();
    if (error && *error) {
      app_core::Message_Box(error, 0);
      return nullptr;
    }
  }
  hits->Set_Reference_Work(work);
  hits->Set_Data_Kind(kind);
  hits->Set_Query_Text(query);
  return hits.release();
}

app_core::TSearch_Hit_List* Search_Bible(const std::string& query, const std::string& work_name, bool case_sensitive,
                                         int32_t options, const std::string& from, const std::string& to) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  return Search_Work(work_name, foundation::DK_Bible, bible.Parse_Reference(from), bible.Last_Key_In_Range(to), query,
                     case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Book(const std::string& query, const std::string& work_name, bool case_sensitive,
                                        int32_t options) {
  return Search_Work(work_name, foundation::DK_Book, 1, uint32_t(-2), query, case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Commentary(const std::string& query, const std::string& work_name,
                                              bool case_sensitive, int32_t options, uint8_t kind) {
  return Search_Work(work_name, kind, 0, uint32_t(-2), query, case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Dictionary(const std::string& query, const std::string& work_name,
                                              bool case_sensitive, int32_t options) {
  return Search_Work(work_name, foundation::DK_Dictionary, 0, uint32_t(-2), query, case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Encyclopedia(const std::string& query, const std::string& work_name,
                                                bool case_sensitive, int32_t options) {
  return Search_Work(work_name, foundation::DK_Encyclopedia, 0, uint32_t(-2), query, case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Lexicon(const std::string& query, const std::string& work_name,
                                           bool case_sensitive, int32_t options) {
  return Search_Work(work_name, foundation::DK_Lexicon, 0, uint32_t(-2), query, case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Song(const std::string& query, const std::string& work_name, bool case_sensitive,
                                        int32_t options) {
  return Search_Work(work_name, foundation::DK_Song_Text, 0, uint32_t(-2), query, case_sensitive, options);
}

app_core::TSearch_Hit_List* Search_Marker(const std::string& marker, const std::string& work_name) {
  return Search_Work(work_name, foundation::DK_Dictionary, 0, uint32_t(-2), Marker_Query(marker), false, 0);
}

app_core::TSearch_Hit_List* Search_Topic(const std::string& topic, const std::string& work_name, uint8_t kind) {
  return Search_Work(work_name, kind, 0, uint32_t(-2), Topic_Query(topic), false, 0);
}

app_core::TSearch_Hit_List* Strongs_Search(const std::string& numbers, const std::string& work_name,
                                           const std::string& from, const std::string& to) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  return Search_Work(work_name, foundation::DK_Englishmans, bible.Parse_Reference(from), bible.Last_Key_In_Range(to),
                     Strongs_Search_Query(numbers, from), false, 0);
}

// ---- Pathmark ----

void Run_Pathmark_Passes(uint32_t limit, bool include_footnotes,
                         const std::function<uint32_t(bool footnotes, uint32_t limit)>& pass) {
  const uint32_t found = pass(false, limit);
  if (!include_footnotes || found >= limit) return;
  pass(true, limit - found);
}

app_core::TSearch_Hit_List* Pathmark_Search(TSearch_Source& source, int32_t work, uint8_t kind) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  auto hits = std::make_unique<app_core::TSearch_Hit_List>();
  if (!entry) return hits.release();
  std::vector<uint32_t> keys;
  if (source.Verses())
    for (int32_t key : *source.Verses()) keys.push_back(uint32_t(key));
  Run_Pathmark_Passes(hit_limit(), app_core::Preferences().Include_Footnotes_In_SR,
                      [&](bool footnotes, uint32_t limit) {
                        entry->Pathmark_Search_Work(footnotes ? uint8_t(foundation::DK_Footnote) : kind,
                                                    source.Source_Work, source.Source_Kind, keys, *hits, limit);
                        return hits->Count();
                      });
  return hits.release();
}

app_core::TSearch_Hit_List* Search_Reference_Work(TSearch_Source& source, int32_t work, uint8_t kind) {
  if (kind == foundation::DK_Dictionary) {
    Tcreator& engine = app_core::Get_Engine();
    engine.hidden_verse_mode(1);
    // The mode goes off again whatever the search does.
    struct Tmode_off {
      Tcreator& engine;
      ~Tmode_off() { engine.hidden_verse_mode(0); }
    } mode_off{engine};
    return Pathmark_Search(source, work, kind);
  }
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (!entry) return new app_core::TSearch_Hit_List();
  return entry->Cross_References(source.Range() ? source.Range()->List() : nullptr, kind);
}

app_core::TSearch_Hit_List* Pathmark_Text_Search(int32_t work, uint8_t kind, const std::string& text) {
  auto hits = std::make_unique<app_core::TSearch_Hit_List>();
  if (app_core::TReference_Work_Info* entry = entry_of(work))
    entry->Pathmark_Search_Topics(kind, text, *hits, hit_limit());
  return hits.release();
}

Tattachment_list_api* Search_Attachment_List(uint32_t priority, app_core::TSearch_Hit_List& hits) {
  return app_core::Get_Engine().search_attachment_list(priority, hits.Hits());
}

}  // namespace display
