// Valid locations and the reference-work type counter.
#include "engine_kvcomp/valid_location.h"

#include <cstdio>
#include <cstring>

#include "engine_api/exceptions.h"
#include "section_ids/section_ids.h"

namespace {
// Result buffers shared by every list, as the callers expect of get_current_item and get_list.
std::string current_item_result;
std::string list_result;
}  // namespace

// The entries hold plain pointers to their topic tables, so reset has to release them before the
// list goes.
Tvalid_location::~Tvalid_location() { reset(); }

void Tvalid_location::DestroySelf() { delete this; }
void Trw_type_counter::DestroySelf() { delete this; }

// A linear search in which null counts as the empty name. When a name was added twice, the entry
// added first is found. The pointer refers into items, so it must not be kept across a reset.
Tvalid_location::data* Tvalid_location::find(const char* item) {
  const std::string name = item ? item : "";
  for (data& d : items)
    if (d.name == name) return &d;
  return nullptr;
}

bool Tvalid_location::item_exists(const char* item) { return find(item) != nullptr; }

void Tvalid_location::set_current_item(const char* name) { current_item = name ? name : ""; }

bool Tvalid_location::is_empty() { return item_count == 0; }

// Names are not checked for duplicates. The topic table is made first, so a failure there throws
// with items and item_count unchanged.
void Tvalid_location::add_item(const char* name) {
  Iunsorted_string_table* topics = _create_unsrttbl(false, true);
  if (!topics) throw Xfatal("A topic table cannot be made");
  items.push_back(data{name ? name : "", topics});
  ++item_count;
}

// Fills the item added last, so the order of calls matters: add_item("A"), add_topic("x"),
// add_item("B"), add_topic("y") puts x under A and y under B. Without an item the topic is
// dropped.
void Tvalid_location::add_topic(const char* topic) {
  if (!items.empty()) items.back().topics->add(topic ? topic : "");
}

// With a duplicated name this form reaches the first entry, while the form without an item reaches
// the last one. An unknown item is ignored.
void Tvalid_location::add_topic(const char* item, const char* topic) {
  if (data* d = find(item)) d->topics->add(topic ? topic : "");
}

// False means either that the item is unknown or that it lacks the topic.
bool Tvalid_location::topic_exists(const char* item, const char* topic) {
  const data* d = find(item);
  return d && d->topics->includes(topic ? topic : "");
}

// The item delimiter follows a name even when the item has no topics. The result stays readable
// until the next get_list on any list, because all share one buffer.
void Tvalid_location::get_list(const char** out, char item_delimiter, char topic_delimiter) {
  list_result.clear();
  for (const data& d : items) {
    list_result += d.name;
    list_result += item_delimiter;
    if (const char* joined = d.topics->as_string(topic_delimiter)) list_result += joined;
  }
  if (out) *out = list_result.c_str();
}

const char* Tvalid_location::get_current_item() {
  // The copy keeps the returned pointer apart from the member, so a later set_current_item or
  // reset does not disturb it.
  current_item_result = current_item;
  return current_item_result.c_str();
}

void Tvalid_location::reset() {
  // The tables go first: once items is cleared, their pointers are lost.
  for (data& d : items) d.topics->DestroySelf();
  items.clear();
  current_item.clear();
  item_count = 0;
}

// The kinds do not exclude each other. A work with both SECTION_BIBLE_TEXT and
// SECTION_STRONGS_TEXT raises bible and strongs by one each.
void Trw_type_counter::add(Treference_work_api_base* work) {
  if (!work) return;
  const struct {
    uint32_t section;
    int32_t* counter;
  } kinds[] = {
      {SECTION_TOPIC_TEXT, &encyclopedia},       {SECTION_VERSE_RANGE_COMMENTARY, &commentary},
      {SECTION_BIBLE_TEXT, &bible},              {SECTION_MAP_DATA, &map},
      {SECTION_OUTLINE_TEXT, &book},             {SECTION_TIMELINE_DATA, &timelines},
      {SECTION_TREASURY, &treasury},             {SECTION_STRONGS_TEXT, &strongs},
      {SECTION_INTERLINEAR, &interlinear},       {SECTION_DICTIONARY_TEXT, &dictionary},
      {SECTION_PHOTO_DATA, &photo},
  };
  for (const auto& k : kinds)
    if (work->api_has_section(k.section)) ++*k.counter;
}

// Appends to text, which must already hold a terminated string, and relies on room for 2000 bytes.
void Trw_type_counter::sum(char* text) {
  if (!text) return;
  const struct {
    int32_t count;
    const char* format;
  } lines[] = {
      {encyclopedia, "Your reference work set has %d encyclopedias. There can only be one.\n"},
      {commentary, "Your reference work set has %d commentaries. There can only be one.\n"},
      {bible, "Your reference work set has %d bibles. There can only be one.\n"},
      {map, "Your reference work set has %d map libraries. There can only be one.\n"},
      {book, "Your reference work set has %d books. There can only be one.\n"},
      {timelines, "Your reference work set has %d timelines. There can only be one.\n"},
      {treasury, "Your reference work set has %d treasuries. There can only be one.\n"},
      {strongs, "Your reference work set has %d strongs. There can only be one.\n"},
      {interlinear, "Your reference work set has %d interlinear bibles. There can only be one.\n"},
      {dictionary, "Your reference work set has %d dictionaries. There can only be one.\n"},
      {photo, "Your reference work set has %d photo libraries. There can only be one.\n"},
  };
  for (const auto& l : lines) {
    if (l.count <= 1) continue;
    std::snprintf(temp_text, sizeof temp_text, l.format, l.count);
    const size_t have = std::strlen(text);
    // The sum leaves a byte for the terminator: 1950 characters plus a line of 49 make 1999 and
    // fit, a line of 50 is dropped whole. A later, shorter line may still be added.
    if (std::strlen(temp_text) + have < 2000) std::strcpy(text + have, temp_text);
  }
}

VELDARO_EXPORT Tvalid_location_base* create_validlocation() {
  return null_on_exception([]() -> Tvalid_location_base* { return new Tvalid_location(); });
}

VELDARO_EXPORT Trw_type_counter_base* create_rwtypecounter() {
  return null_on_exception([]() -> Trw_type_counter_base* { return new Trw_type_counter(); });
}
