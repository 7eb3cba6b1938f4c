// Feeds arbitrary bytes to the readers of text a user types: Bible references (books, chapters,
// verses, ranges, reference lists, relative verses), Strong's numbers and dates. Whatever it
// reads is printed and, for references, read back: nothing may crash or read outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine_refs/bible_info.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/dates.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "fixture_canon.h"

namespace {

void set_up() {
  // The engine's logs go to a folder of the fuzzer's own.
  char pattern[] = "/tmp/veldaro-refs-fuzz-XXXXXX";
  if (mkdtemp(pattern)) setenv("LARKMOOR_ROOT", pattern, 1);
  fixture::ensure_canon();
  const std::string strongs = "\xB7NT:1\xB7NT:25\xB7OT:1\xB7OT:1234a\xB7OT:9999";
  const uint32_t order[] = {3, 4, 0, 1, 2};
  Tstrongs_number::initialize(strongs, order, 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (set_up(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const uint32_t book = BibleInfo.book(text);
  const uint32_t chapter = BibleInfo.chapter(text);
  const uint32_t verse = BibleInfo.verse(text);
  for (uint32_t style : {STYLE_DEFAULT, 0u, 2u, 7u, 30u, 31u, 32u, 33u}) {
    (void)BibleInfo.book_as_string(style, book);
    (void)BibleInfo.chapter_as_string(style, chapter);
    (void)BibleInfo.verse_as_string(style, verse);
  }

  Tbible_verse relative;
  relative.set(text, Tbible_verse(verse != INVALID_KEY ? verse : 0u));

  Tverse_range range(text);
  const std::string range_text = range.as_text(STYLE_DEFAULT);
  if (range.is_valid() && !Tverse_range(range_text).equals(range)) std::abort();
  Tverse_range context("Gen 1:1");
  Tverse_range item;
  item.set_text(text, &context, ',');
  item.set_text(text, &context, ';');

  Tbible_reference_list list(text);
  for (uint32_t style : {STYLE_DEFAULT, 0u, 1u, 2u}) {
    const std::string printed = list.as_string(style);
    if (!(Tbible_reference_list(printed) == list)) std::abort();
  }
  (void)list.as_string(32);
  (void)list.as_string(33);
  (void)list.index(STYLE_DEFAULT, uint32_t(size));

  Tstrongs_number strongs(text);
  (void)strongs.text(0);
  (void)strongs.text(1);

  Tkavrel_date date{std::string_view(text)};
  (void)date.text();
  Tdate_range dates{std::string_view(text)};
  (void)dates.text(1, 0, true);
  (void)dates.text(0, 1, false);
  Tdate_range rebuilt(dates.as_key());
  (void)rebuilt.text(1, 0, true);
  return 0;
}
