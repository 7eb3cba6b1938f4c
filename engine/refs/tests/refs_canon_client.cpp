// A client of the engine's references over a real installation: it makes the persistent data
// manager, starts the references from kavrel.dat and the stored book names, and answers
// "name=value" lines. Reference texts read from standard input are answered one per line as
// "ref=<text in the General style (1)>|<1 or 0 for the style -1 and each name style: printed and
// read back to the same keys>".
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/startup.h"
#include "engine_refs/strongs.h"
#include "kvpdm/pdm.h"

namespace {

class Directory final : public IReference_Work_Directory {
 public:
  void DestroySelf() override {}
  const char* get_rw_full_name(uint32_t) override { return nullptr; }
  uint32_t get_rw_index(const char*) override { return 0xFFFFFFFFu; }
};

void out(const char* name, const std::string& value) { std::printf("%s=%s\n", name, value.c_str()); }
void out(const char* name, uint64_t value) { out(name, std::to_string(value)); }

bool same_keys(const Tbible_reference_list& a, const Tbible_reference_list& b) { return a == b; }

// Random lists of verses, ranges, chapters and books, printed in each name style and read back.
uint32_t random_failures(uint32_t rounds) {
  std::mt19937 rng(1189);
  auto pick = [&rng](uint32_t lo, uint32_t hi) {
    return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
  };
  uint32_t failures = 0;
  for (uint32_t round = 0; round < rounds; ++round) {
    Tbible_reference_list list;
    uint32_t book = pick(0, 65);
    for (uint32_t n = pick(1, 4); n > 0; --n) {
      if (pick(0, 2) == 0) book = pick(0, 65);
      const uint32_t chapter = BibleInfo.chapter(pick(1, BibleInfo.chapters(book)), book);
      const uint32_t first = BibleInfo.first_verse_of_chapter(chapter);
      const uint32_t last = BibleInfo.last_verse_of_chapter(chapter);
      switch (pick(0, 3)) {
        case 0: {
          const uint32_t v = pick(first, last);
          list.append(Tverse_range(v, v));
          break;
        }
        case 1: {
          const uint32_t v = pick(first, last);
          list.append(Tverse_range(v, pick(v, BibleInfo.last_verse_of_book(book))));
          break;
        }
        case 2:
          list.append(Tverse_range(first, last));
          break;
        default:
          list.append(Tverse_range(BibleInfo.first_verse_of_book(book),
                                   BibleInfo.last_verse_of_book(book)));
      }
    }
    // Every name style in turn, and the default style.
    const uint32_t styles = BibleInfo.book_name_count() + 1;
    const uint32_t style = round % styles == 0 ? STYLE_DEFAULT : round % styles - 1;
    const std::string text = list.as_string(style);
    if (!same_keys(Tbible_reference_list(text), list)) {
      if (failures < 5) std::fprintf(stderr, "not read back: %s\n", text.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace

int main() {
  Directory directory;
  Tpersistent_data_manager_base* pdm = create_pdm(&directory, "");
  const TUEC start = initialize_references(pdm);
  out("start", std::to_string(start.Facility) + "," + std::to_string(start.Code));
  if (start.Code != 0) return 0;
  out("books", BibleInfo.NUMBER_OF_BOOKS);
  out("chapters", BibleInfo.NUMBER_OF_CHAPTERS);
  out("verses", BibleInfo.NUMBER_OF_VERSES);
  out("name_styles", BibleInfo.book_name_count());
  std::string categories;
  for (uint32_t i = 0; i < BibleInfo.book_name_count(); ++i)
    categories += "|" + BibleInfo.category_name(i);
  out("categories", categories);
  out("genesis_50", BibleInfo.verses_of_chapter(BibleInfo.chapter(50, 0)));
  out("psalm_119", BibleInfo.verses_of_chapter(BibleInfo.chapter(119, 18)));
  // The Strong's numbers are read from kavrel.dat when first used (here through their count,
  // before any text is looked up): damaged ones raise there, at every use.
  bool strongs_read = false;
  for (const char* name : {"strongs_first_use", "strongs_second_use"}) {
    try {
      const uint32_t count = Tstrongs_number().get_highest_greek_number() + 1;
      out("strongs_last_valid", std::to_string(Tstrongs_number(count - 1).is_valid()) +
                                    std::to_string(Tstrongs_number(count).is_valid()));
      Tstrongs_number greek("nt:25");
      out("nt25", greek.text(0) + "|" + std::to_string(greek.is_new_testament()));
      Tstrongs_number hebrew("OT:8674");
      out("ot8674", hebrew.text(1) + "|" + std::to_string(hebrew.is_old_testament()));
      out("strongs", Tstrongs_number().get_highest_greek_number() + 1);
      out(name, "read");
      strongs_read = true;
    } catch (const Xinvalid_data&) {
      // The engine error state's text: its last line is the message raised.
      const std::string text = Tdll_exception::error_message();
      out(name, "refused: " + text.substr(text.find_last_of('\n') + 1));
      Tdll_exception::clear();
    }
  }
  if (strongs_read) {
    // Every number against the engine's hashed string table made from the same records.
    uint32_t disagreements = 0;
    Ihashed_string_table* names = Tstrongs_number().get_names();
    const uint32_t count = Tstrongs_number().get_highest_greek_number() + 1;
    if (names->count() != count) ++disagreements;
    for (uint32_t key = 0; key < count; ++key) {
      const std::string text = Tstrongs_number(key).text(0);
      if (text != (*names)[key] || Tstrongs_number::parse(text) != key) ++disagreements;
    }
    out("strongs_disagreements", disagreements);
  }
  out("random_failures", random_failures(3000));

  std::string line;
  while (std::getline(std::cin, line)) {
    Tbible_reference_list list(line);
    std::string result = list.as_string(1) + "|";
    result += same_keys(Tbible_reference_list(list.as_string(STYLE_DEFAULT)), list) ? "1" : "0";
    for (uint32_t style = 0; style < BibleInfo.book_name_count(); ++style)
      result += same_keys(Tbible_reference_list(list.as_string(style)), list) ? "1" : "0";
    out("ref", result);
  }
  if (strongs_read) {
    // The table reads the manager's records in place: they stay when the manager opens the
    // data of another store, and the table goes with the manager.
    const char* root = std::getenv("LARKMOOR_ROOT");
    pdm->set_path((std::string(root ? root : "/tmp") + "/other-store.dat").c_str());
    out("strongs_after_reopen", Tstrongs_number(Tstrongs_number::parse("OT:8674")).text(0) + "|" +
                                    std::to_string(pdm->chapter_count()));
    Tstrongs_number::forget_manager(pdm);
    pdm->DestroySelf();
    out("strongs_after_manager", std::to_string(Tstrongs_number::is_initialized()) + "|" +
                                     std::to_string(Tstrongs_number::parse("OT:8674")));
  }
  std::fflush(stdout);
  return 0;
}
