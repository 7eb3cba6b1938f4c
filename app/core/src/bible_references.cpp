/*
 * Turns verse keys into texts and numbers, and texts into keys, mostly by asking Bible_Info().
 * Chapter and verse numbers take a detour: the key is written out as a reference, and that text is
 * then read back as a range. The first New Testament key, the first Greek Strong's key and the
 * book-name languages are worked out on first use and kept; of these, the languages can be dropped
 * and read again.
 */
#include "app_core/bible_references.h"

#include <cctype>
#include <optional>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/reference_texts.h"
#include "app_core/startup_records.h"
#include "foundation/vak_access.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "engine_refs/bible_info.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

// A negative style means the engine's current default, looked up at each call.
uint32_t style_of(int32_t style) { return style < 0 ? Bible_Info().Default_Abbreviation_Style() : uint32_t(style); }

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

// The first chapter and verse numbers of the verse's one-verse range; nullopt for no verse.
std::optional<std::pair<uint32_t, uint32_t>> chapter_and_verse(uint32_t key) {
  // An empty text also covers an engine exception, which Bible_Reference_Text catches.
  const std::string text = Bible_Reference_Text(key, -1);
  if (text.empty()) return std::nullopt;
  uint32_t first_book, last_book, first_chapter, last_chapter, first_verse, last_verse;
  Bible_Info().Bible_Range_Information(text, first_book, last_book, first_chapter, last_chapter, first_verse,
                                       last_verse);
  if (first_chapter == NO_KEY || first_verse == NO_KEY) return std::nullopt;
  return std::make_pair(first_chapter, first_verse);
}

uint32_t first_greek_strongs_key = 0;

bool languages_read = false;
std::vector<std::string> languages;

void read_languages() {
  if (languages_read) return;
  std::string text = foundation::VAK_Read_String("Software\\Larkmoor\\Kavrel\\BookNames\\Languages");
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  languages = Delimited_Items(text);
  // Set last, so that a read that throws is tried again on the next call.
  languages_read = true;
}

}  // namespace

uint32_t Parse_Bible_Reference(const std::string& text) { return Bible_Info().Parse_Reference(text); }

uint32_t First_NT_Reference() {
  // 0xFFFFFFFF means not yet known. If the count throws, that value is returned and the next call
  // counts again; until then Is_Old_Testament_Key is true for any smaller key.
  static uint32_t kept = 0xFFFFFFFFu;
  if (kept != 0xFFFFFFFFu) return kept;
  // The canon's verse keys run on without gaps from its first verse: Matthew 1:1 comes after
  // every verse of the Old Testament's books. Counted from the canon, so that neither the book
  // names nor their language play a part.
  try {
    TBible_Info& info = Bible_Info();
    uint32_t key = info.First_Verse();
    const uint32_t first_new = info.First_New_Testament();
    for (uint32_t book = info.First_Bible_Book(); book < first_new; ++book) {
      const uint32_t chapters = info.Chapters_In_Book(book);
      // Genesis 1 has 31 verses, so the first step moves the key from Genesis 1:1 to Genesis 2:1.
      // After the last Old Testament chapter it stands on Matthew 1:1.
      for (uint32_t chapter = 1; chapter <= chapters; ++chapter) key += info.Verses_In_Chapter(book, chapter);
    }
    kept = key;
  } catch (const std::exception&) {
  }
  return kept;
}

std::string Bible_Reference_Text(uint32_t key, int32_t style) {
  try {
    return Bible_Info().Verse_As_String(key, style_of(style));
  } catch (const std::exception&) {
    return std::string();
  }
}

std::string Bible_Book_Text(uint32_t book, int32_t style) { return Bible_Info().Book_As_String(book, style_of(style)); }

// Unlike Bible_Book_Text, this does not replace a negative style with the default: -1 reaches the
// engine as 0xFFFFFFFF.
std::string Bible_Book_Name(uint32_t book, int32_t style) { return Bible_Info().Book_As_String(book, uint32_t(style)); }

// Cuts at the colon, then drops trailing characters that are not letters: "1 John 3:16" becomes "1
// John 3" and then "1 John". The leading number stays.
std::string Bible_Book_Part(uint32_t key, int32_t style) {
  std::string text = Bible_Reference_Text(key, style);
  const size_t colon = text.find(':');
  if (colon != std::string::npos) text.resize(colon);
  while (!text.empty() && !std::isalpha(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

std::string Bible_Chapter_Part(uint32_t key) {
  const std::string text = Bible_Reference_Text(key, -1);
  const size_t colon = text.find(':');
  if (colon != std::string::npos) return text.substr(0, colon);
  // A reference without a colon is taken to be in a book of one chapter: "Jude 5" gives "Jude" and
  // then "Jude 1".
  const std::string book = Bible_Book_Part(key, -1);
  return book.empty() ? std::string() : book + " 1";
}

// The result is the chapter number, or -1 when the key gives no verse.
int32_t Key_Range_Information(uint32_t key) {
  const auto place = chapter_and_verse(key);
  return place ? int32_t(place->first) : -1;
}

int32_t Verse_Number_Of_Key(uint32_t key) {
  const auto place = chapter_and_verse(key);
  return place ? int32_t(place->second) : -1;
}

std::string Bible_Range_Text(uint32_t first, uint32_t last) {
  return Bible_Info().Verse_Range_As_String(first, last, Bible_Info().Default_Abbreviation_Style());
}

std::string Normalize_Bible_Range(const std::string& text) {
  TBible_Info& bible = Bible_Info();
  // Format 0 is passed instead of the default style, so changing that default does not change the
  // request.
  return bible.Verse_Range_As_String(bible.Parse_Reference(text), bible.Last_Key_In_Range(text), 0);
}

bool Is_Old_Testament_Key(uint32_t key) { return key < First_NT_Reference(); }

uint32_t First_Greek_Strongs_Key() {
  // 0 stands for not yet looked up, so a lookup that gives 0 is repeated next time.
  if (first_greek_strongs_key == 0) first_greek_strongs_key = uint32_t(Strongs_Number_Key("NT:1"));
  return first_greek_strongs_key;
}

bool Is_Hebrew_Strongs_Key(uint32_t key) { return key < First_Greek_Strongs_Key(); }

int32_t Book_Name_Language_Index(const std::string& name) {
  read_languages();
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (size_t i = 0; i < languages.size(); ++i)
    if (languages[i] == upper) return int32_t(i);
  return -1;
}

std::string Book_Name_Language(int32_t index) {
  read_languages();
  // The -1 that Book_Name_Language_Index gives for an unknown name ends up here as "ENGLISH".
  if (index < 0 || size_t(index) >= languages.size()) return "ENGLISH";
  return languages[size_t(index)];
}

void Forget_Book_Name_Languages() {
  languages_read = false;
  languages.clear();
}

std::string Bible_Chapter_Text(uint32_t chapter_key) {
  return Bible_Info().Chapter_As_String(chapter_key, Bible_Info().Default_Abbreviation_Style());
}

int32_t Key_Index_Of_Text(int32_t work, const std::string& text, bool& second_table) {
  second_table = false;
  TReference_Work_Info* entry = Reference_Work_List().Get_Item(work);
  int32_t marker = -1;
  if (entry->Main_Data_Kind() == foundation::DK_Dictionary) {
    marker = entry->Name_Index(SECTION_MARKER_NAMES, text);
    second_table = marker >= 0;
  }
  const int32_t index = entry->Name_Index(SECTION_DICTIONARY_ENTRIES, text);
  if (index >= 0) return index;
  // Marker 0 comes back as -1 and marker 3 as -4; -1 minus the result restores it. Since -1 also
  // means not found, callers must check second_table to tell the two apart.
  return second_table ? -1 - marker : -1;
}

}  // namespace app_core
