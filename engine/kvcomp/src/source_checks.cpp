// The checks after the last line of every compiled file: names the text referred to that the
// source never defined, each check reported as one headline and one line per name.
#include <algorithm>
#include <string>
#include <vector>

#include "engine_kvcomp/source_compiler.h"
#include "source_words.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_navigate/outline_interface.h"
#include "engine_store/reference_work.h"
#include "kvdb/install_interface.h"
#include "kvutil/blob.h"
#include "platform/byte_order.h"
#include "platform/loader.h"

using source_words::trim;
using source_words::upper;

namespace {

// A new list for a check; released by the holder.
struct Tlist {
  Tlist() : table(_create_unsrttbl(false, true)) {}
  ~Tlist() { table->DestroySelf(); }
  // Copying is barred because each holder destroys its table: two holders of one table would
  // destroy it twice.
  Tlist(const Tlist&) = delete;
  Tlist& operator=(const Tlist&) = delete;
  uint32_t count() const { return table->count(); }
  std::string operator[](uint32_t i) const { return (*table)[i]; }
  Iunsorted_string_table* table;
};

// One row of kWindowTypes. Places of sections that a type does not need hold INVALID_SECTION,
// which verify_install_info skips; directives serves the text of its message and takes no part in
// the test.
struct Twindow_type {
  const char* name;
  Tsection_id sections[3];
  const char* directives;
};

// The window types an install key may name, the sections a work of that type must hold (any of
// them), and the directives that make those sections.
const Twindow_type kWindowTypes[] = {
    {"BIBLE", {SECTION_BIBLE_TEXT, INVALID_SECTION, INVALID_SECTION}, "BEGIN_BIBLE_VERSE"},
    {"BOOK", {SECTION_OUTLINE_TEXT, INVALID_SECTION, INVALID_SECTION}, "BEGIN_OUTLINE_TEXT"},
    {"COMMENTARY",
     {SECTION_VERSE_RANGE_COMMENTARY, SECTION_CHAPTER_COMMENTARY, SECTION_BOOK_COMMENTARY},
     "BEGIN_BOOK_COMMENTARY, BEGIN_CHAPTER_COMMENTARY,                           or BEGIN_VERSE_COMMENTARY"},
    {"CROSSREFERENCE", {SECTION_TREASURY, INVALID_SECTION, INVALID_SECTION}, "BEGIN_TREASURY_DATA"},
    {"DICTIONARY", {SECTION_DICTIONARY_TEXT, INVALID_SECTION, INVALID_SECTION}, "BEGIN_DICTIONARY_DEFINITION"},
    {"ENCYCLOPEDIA", {SECTION_TOPIC_TEXT, INVALID_SECTION, INVALID_SECTION}, "BEGIN_TOPIC_TEXT"},
    {"INTERLINEAR", {SECTION_INTERLINEAR, INVALID_SECTION, INVALID_SECTION}, "BEGIN_INTERLINEAR_MAPPING"},
    {"MAPS", {SECTION_MAP_DATA, INVALID_SECTION, INVALID_SECTION}, "BEGIN_MAP_DEFINITION & BEGIN_MAP_LEGEND"},
    {"PHOTOS", {SECTION_PHOTO_DATA, INVALID_SECTION, INVALID_SECTION},
     "BEGIN_PHOTO_DEFINITION &                           BEGIN_PHOTO_DESCRIPTION"},
    {"STRONGS", {SECTION_STRONGS_TEXT, INVALID_SECTION, INVALID_SECTION}, "BEGIN_STRONGS_DEFINITION"},
    {"STRONGS_ENHANCED", {SECTION_STRONGS_TEXT, INVALID_SECTION, INVALID_SECTION}, "BEGIN_STRONGS_DEFINITION"},
    {"TIMELINE", {SECTION_TIMELINE_DATA, INVALID_SECTION, INVALID_SECTION}, "BEGIN_TIMELINE_DESCRIPTION"},
    {"SONG", {SECTION_SONG_NAMES, INVALID_SECTION, INVALID_SECTION}, "BEGIN_SONG or DEFINE_SONG"},
};

// Equality without regard to letter case. The sizes are compared first, which keeps std::equal
// from reading past the end of b, and the casts keep bytes above 0x7F from reaching toupper as
// negative values.
bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The install interface comes from the database library, loaded by its name.
Tinstall_interface_base* install_interface(Treference_work_api_base* work) {
  // The library is loaded at the first call only. The outcome is kept for the life of the process,
  // a null included, so a failed load is not tried again.
  static const auto create = [] {
    platform::LibraryHandle library = platform::load_library("kvdb.dll");
    return library ? platform::get_proc<decltype(&create_installint)>(library, "create_installint") : nullptr;
  }();
  // A null result makes verify_install_info return without a report.
  return create ? create(work) : nullptr;
}

}  // namespace

// One line of a report. It starts with the line feed, so that a check can append it straight to
// its headline or to the line before. A name with no recorded place is given here(), the end of
// the file just compiled.
std::string Tsource_compiler::finding(const Tmet& met, uint32_t index, const std::string& text) const {
  return "\n" + met.place(index, here()) + ": " + text;
}

// Called by compile while the finished file is still the last of places, since here() depends on
// it. Findings go to report_error, which makes the whole compile fail; verify_install_info alone
// reports a plain message.
void Tsource_compiler::run_checks() {
  validate_bitmap_embeddings();
  validate_outline_embeddings();
  validate_photo_embeddings();
  verify_locations_exist();
  validate_topics_referenced();
  verify_install_info();
  verify_targets();
  verify_pages();
}

void Tsource_compiler::validate_bitmap_embeddings() {
  Tlist list;
  textcomp->get_unqualified_bitmaps(list.table);
  std::string report;
  for (uint32_t i = 0; i < list.count(); ++i)
    if (!bitmap_names->includes(list[i].c_str())) report += finding(met_bitmaps, i, "<BITMAP: " + list[i] + ">");
  // Tmet::note only adds places beyond those it holds, so places kept from this file would be
  // given to later names that take the same indexes.
  met_bitmaps.places.clear();
  if (!report.empty()) report_error("The following bitmaps are unqualified and undefined:" + report);
}

// Goes through the work's whole table of outline paths each time, not just those of the file that
// ended. For that reason met_outlines keeps its places, which stay matched to the table by index.
void Tsource_compiler::validate_outline_embeddings() {
  Tstrtable_base* paths = rw->api_string_table_strtable(SECTION_OUTLINE_XREFS);
  if (!paths) return;
  std::string report;
  for (uint32_t i = 0; i < paths->count(); ++i) {
    if (i % 128 == 0 && logger) logger->Check_Terminate();
    std::string path = (*paths)[i];
    // The lookup and the message both use the path with backslashes in place of the stored byte 5.
    std::replace(path.begin(), path.end(), '\x05', '\\');
    uint32_t id = 0;
    char* found = nullptr;
    // A path is good only when it gives an id and that id gives a path back. The caller owns the
    // text that get_path allocates; found starts as null so that delete[] does no harm when get_id
    // fails and get_path is not called.
    const bool good = outline->get_id(path.c_str(), id) && outline->get_path(id, found);
    delete[] found;
    if (good) continue;
    report += finding(met_outlines, i, "<OUTLINE:" + path + ">");
  }
  if (!report.empty()) report_error("The following outline embeddings have incorrect paths:" + report);
}

// A photo reference may name a map as well, so a name is reported only when neither photodef nor
// mapdef has it.
void Tsource_compiler::validate_photo_embeddings() {
  Tlist list;
  textcomp->get_unqualified_photos(list.table);
  std::string report;
  for (uint32_t i = 0; i < list.count(); ++i)
    if (!photodef->item_exists(list[i].c_str()) && !mapdef->item_exists(list[i].c_str()))
      report += finding(met_photos, i, "<PHOTO: " + list[i] + ">");
  met_photos.places.clear();
  if (!report.empty()) report_error("The following photos are unqualified and undefined:" + report);
}

void Tsource_compiler::verify_locations_exist() {
  Tlist list;
  textcomp->get_unqualified_locations(list.table);
  std::string report;
  for (uint32_t i = 0; i < list.count(); ++i) {
    const std::string entry = list[i];
    const size_t semicolon = entry.find(';');
    // Only the first semicolon divides the entry, and blanks around both parts go: "Egypt; Nile"
    // gives item "Egypt" and topic "Nile". With no semicolon the whole entry is the item and the
    // topic is empty.
    const std::string item = trim(entry.substr(0, semicolon));
    const std::string topic = semicolon == std::string::npos ? "" : trim(entry.substr(semicolon + 1));
    if (mapdef->topic_exists(item.c_str(), topic.c_str()) ||
        photodef->topic_exists(item.c_str(), topic.c_str()) ||
        timelinedef->topic_exists(item.c_str(), topic.c_str()))
      continue;
    report += finding(met_locations, i, "<LOCATION: " + entry + ">");
  }
  met_locations.places.clear();
  if (!report.empty()) report_error("The following locations were unconfirmed:" + report);
  // The reset is done whether or not anything was reported. validate_photo_embeddings asks mapdef
  // and photodef too, and run_checks calls it before this point.
  mapdef->reset();
  photodef->reset();
  timelinedef->reset();
}

void Tsource_compiler::validate_topics_referenced() {
  // Two passes, each with its own list, places and headline, but both look the names up in
  // local_topic_names.
  for (const bool qualified : {true, false}) {
    Tlist list;
    textcomp->get_topics(list.table, qualified);
    Tmet& met = qualified ? met_internal_topics : met_external_topics;
    // Each name with its place in the list, which tells where it was met.
    std::vector<std::pair<std::string, uint32_t>> names;
    for (uint32_t i = 0; i < list.count(); ++i) names.emplace_back(list[i], i);
    // Sorted as the table sorts, letter case ignored, so that a repeated name is met once (at its
    // first place).
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
      // The order must fold case just as same_text does: names equal to same_text then stand side
      // by side, and comparing each with the one before finds every repeat.
      return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                          [](char x, char y) {
                                            return std::toupper(static_cast<unsigned char>(x)) <
                                                   std::toupper(static_cast<unsigned char>(y));
                                          });
    });
    std::string report;
    for (size_t i = 0; i < names.size(); ++i) {
      // The stable sort keeps equal names in list order. With Ark at 0, Bread at 1 and ARK at 2,
      // the order becomes Ark, ARK, Bread: ARK is skipped and Ark is reported at place 0.
      if (i > 0 && same_text(names[i].first, names[i - 1].first)) continue;
      if (!local_topic_names->includes(names[i].first.c_str()))
        report += finding(met, names[i].second, "<TOPIC: " + names[i].first + ">");
    }
    met.places.clear();
    if (!report.empty())
      report_error((qualified ? "The following are qualified topic references that are not defined:"
                              : "The following are unqualified topic references that are not defined:") +
                   report);
  }
}

void Tsource_compiler::verify_install_info() {
  char first = 0;
  // The check is made only when item 38 of the general data can be read and its first byte is not
  // zero.
  if (!rw->api_has_data(SECTION_GENERAL_DATA, 38) || !rw->api_read(SECTION_GENERAL_DATA, 38, &first, 1) ||
      first == 0)
    return;
  const uint32_t last = rw->api_last_key(SECTION_INSTALL_INFORMATION);
  Tinstall_interface_base* install = install_interface(rw);
  if (!install) return;
  std::string report;
  // NO_KEY as the last key means that there is nothing to go through. Otherwise last itself is
  // included, and keys that give no window type are passed over.
  for (uint32_t key = 0; last != NO_KEY && key <= last; ++key) {
    char type[256] = {};
    if (!install->get_window_type(key, type, sizeof type)) continue;
    const Twindow_type* row = nullptr;
    for (const Twindow_type& t : kWindowTypes)
      if (same_text(t.name, type)) row = &t;
    // One section present is enough: a COMMENTARY work with book commentaries alone passes. An
    // unknown type leaves row null, so holds stays false and the type is reported.
    bool holds = false;
    if (row)
      for (Tsection_id section : row->sections)
        if (section != INVALID_SECTION && rw->api_has_section(section)) holds = true;
    if (!holds) {
      report += std::string("Window Type ") + type + " is either unknown or defined with no matching directive(s) of " +
                (row ? row->directives : "Unknown") + ".  Reference Work may not appear as anticipated";
      if (key != last) report += "\n";
    }
    // Ends the loop before the increment takes key to 0xFFFFFFFF, the largest value it can hold.
    if (key == 0xFFFFFFFEu) break;
  }
  if (!report.empty()) report_message(report);
  install->DestroySelf();
}

// Name i of the list belongs to record i of the general data item, so a name is checked by its
// index and not by its text.
void Tsource_compiler::verify_numbered(uint32_t item, Tsection_id, const char* opening,
                                       const char* headline) {
  const Tmet& met = item == 51 ? met_targets : met_pages;
  Tlist list;
  if (item == 51)
    textcomp->get_targets(list.table);
  else
    textcomp->get_pages(list.table);
  Tblob_base* blob = _create_blob(0, 64);
  rw->api_read(SECTION_GENERAL_DATA, item, blob);
  const uint32_t words = blob->size() / 4;
  const uint8_t* bytes = static_cast<const uint8_t*>(blob->get_buffer());
  // A record is three words of 4 bytes. A blob of 40 bytes has 10 words and so 3 whole records,
  // and a fourth name counts as unmatched; with an empty blob every name does.
  const uint32_t records = words / 3;
  std::string report;
  // The index is tested first, which keeps the read inside the buffer. Record 2 starts at byte 24,
  // and a first word of 0xFFFFFFFF marks a name without a match.
  for (uint32_t i = 0; i < list.count(); ++i)
    if (i >= records || platform::get_le32(bytes + 12 * i) == 0xFFFFFFFFu)
      report += finding(met, i, std::string(opening) + list[i] + ">");
  // The blob is released only after the loop, because bytes points into its buffer.
  blob->DestroySelf();
  if (!report.empty()) report_error(headline + report);
}

void Tsource_compiler::verify_targets() {
  verify_numbered(51, SECTION_TARGET_NAMES, "<LINK: ", "The following links have no matching targets:");
}

// Only item 51 selects the targets in verify_numbered, so 52 takes the list and the places of the
// pages.
void Tsource_compiler::verify_pages() {
  verify_numbered(52, SECTION_PAGES, "<GOTO_PAGE: ", "The following page references have no matching pages:");
}
