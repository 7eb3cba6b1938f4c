/*
 * Checks the key objects for books, chapters and verses: validity, stepping, moving between the
 * three levels, and reading text against a context. The tests go from plain value objects through
 * the api_ interfaces to the objects handed out by the _create_ functions, where operators work on
 * pointers and each object must be released. Expected keys come from the canon through V and CE,
 * so the canon has to be in place before a test body runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_refs/bible_keys.h"
#include "fixture_canon.h"
#include "ref_helpers.h"

namespace {

using namespace refs_test;

class KeysTest : public ::testing::Test {
 protected:
  // V, CE and the key objects look things up in BibleInfo, so the canon is set up before each test
  // body.
  void SetUp() override { fixture::ensure_canon(); }
};

TEST_F(KeysTest, ValidationAndStepping) {
  EXPECT_FALSE(Tbible_verse(BibleInfo.LAST_VERSE + 1).is_valid());
  // LAST_VERSE is itself a valid key, so one step is enough to leave the range.
  Tbible_verse last(BibleInfo.LAST_VERSE);
  last.increment(1);
  EXPECT_FALSE(last.is_valid());
  Tbible_verse first(0u);
  // Keys are unsigned and start at 0; a step below the first verse has to end as an invalid key,
  // not as some large number that later steps could bring back.
  first.decrement(1);
  EXPECT_FALSE(first.is_valid());
  first.increment(1);
  EXPECT_FALSE(first.is_valid());  // an invalid key stays invalid
  // Verse keys run on without a gap between chapters, so one step from the last verse of Genesis 1
  // lands on 2:1.
  Tbible_verse end_of_chapter(CE(0, 1));
  ++end_of_chapter;
  EXPECT_EQ(end_of_chapter.as_key(), V(0, 2, 1));
  Tbible_verse v(V(0, 1, 1));
  Tbible_verse old = v++;
  EXPECT_EQ(old.as_key(), V(0, 1, 1));
  EXPECT_EQ(v.as_key(), V(0, 1, 2));
  EXPECT_TRUE(Tbible_verse() > v);  // the invalid key is greater than every valid key
  EXPECT_EQ((v + 3).as_key(), V(0, 1, 5));
  EXPECT_FALSE((Tbible_verse() + 3).is_valid());
  // v stands at 1:2 after the postfix step, and v + 3 did not move it, so the distance to 1:5 is
  // 3.
  EXPECT_EQ(Tbible_verse(V(0, 1, 5)) - v, 3u);
  Tbible_book book(66u);
  EXPECT_FALSE(book.is_valid());
  Tbible_chapter chapter(BibleInfo.LAST_CHAPTER);
  ++chapter;
  EXPECT_FALSE(chapter.is_valid());
}

TEST_F(KeysTest, StructureOfKeyObjects) {
  Tbible_book john("John");
  // Book keys count from 0 while chapter and verse numbers count from 1: John is key 42, and its
  // chapter 3 has number 3.
  EXPECT_EQ(john.as_key(), 42u);
  EXPECT_EQ(john.chapters(), 21u);
  EXPECT_TRUE(john.is_new_testament());
  EXPECT_EQ(john.chapter(3).number(), 3u);
  EXPECT_EQ(john.verse(3, 16).as_key(), V(42, 3, 16));
  EXPECT_EQ(john.first_verse().as_key(), V(42, 1, 1));
  Tbible_chapter john3(john, 3);
  EXPECT_EQ(john3.verses(), 36u);
  EXPECT_EQ(john3.verse(16).as_key(), V(42, 3, 16));
  EXPECT_EQ(john3.book().as_key(), 42u);
  EXPECT_EQ(john3.last_verse().as_key(), V(42, 3, 36));
  Tbible_verse verse(john, 3, 16);
  EXPECT_EQ(verse.chapter().as_key(), john3.as_key());
  EXPECT_EQ(verse.number(), 16u);
  EXPECT_EQ(verse.as_string(0), "John 3:16");
  // John has 21 chapters. Chapter 22 must be invalid and not run on into the first chapter of the
  // next book.
  EXPECT_FALSE(Tbible_chapter(john, 22).is_valid());
}

TEST_F(KeysTest, RelativeVerseSet) {
  Tbible_verse v;
  // The context supplies only what the text leaves out: "16" takes book and chapter from it,
  // "3:16" just the book, and "Genesis 1:1" nothing.
  v.set("16", Tbible_verse(V(42, 3, 1)));
  EXPECT_EQ(v.as_key(), V(42, 3, 16));
  v.set("3:16", Tbible_verse(V(42, 1, 1)));
  EXPECT_EQ(v.as_key(), V(42, 3, 16));
  v.set("Genesis 1:1", Tbible_verse(V(42, 1, 1)));
  EXPECT_EQ(v.as_key(), V(0, 1, 1));
  v.set("16", Tbible_verse());
  EXPECT_FALSE(v.is_valid());
  // John 3 ends at verse 36, so a number past it gives an invalid key and does not spill into
  // chapter 4.
  v.set("99", Tbible_verse(V(42, 3, 1)));
  EXPECT_FALSE(v.is_valid());
}

TEST_F(KeysTest, ApiObjects) {
  // BibleInfo.chapter takes the chapter number before the book key, the reverse of the order used
  // by V.
  Tbible_chapter_api* chapter = new Tbible_chapter(BibleInfo.chapter(3, 42));
  EXPECT_EQ(chapter->api_number(), 3u);
  Tbible_verse_api* verse = chapter->api_verse(16);
  EXPECT_STREQ(verse->api_get_as_string(), "John 3:16");
  // Jude has a single chapter, so the lone number is read as a verse: chapter 1, verse 5.
  verse->api_set_as_string("Jude 5");
  EXPECT_EQ(verse->api_get_key(), V(64, 1, 5));
  Tbible_chapter_api* jude = verse->api_chapter();
  EXPECT_EQ(jude->api_get_key(), BibleInfo.first_chapter(64));
  jude->api_increment();
  EXPECT_EQ(jude->api_get_key(), BibleInfo.first_chapter(65));
  Tbible_verse_api* first = chapter->api_first_verse();
  EXPECT_EQ(first->api_get_key(), V(42, 3, 1));
  first->api_destroy();
  jude->api_detach();
  verse->api_destroy();
  chapter->api_destroy();
}

TEST_F(KeysTest, ExportedObjects) {
  Tbible_book_base* genesis = _create_bblbook_pchar("Genesis");
  ASSERT_NE(genesis, nullptr);
  // A book's + changes the book itself and answers it.
  EXPECT_EQ(genesis->operator+(1), genesis);
  // The variable genesis stands for Exodus from here on.
  EXPECT_EQ(genesis->as_key(), 1u);
  // A chapter's + answers a new object and leaves the chapter as it was.
  Tbible_chapter_base* chapter = _create_bblchpt_pchar("John 3");
  Tbible_chapter_base* next = chapter->operator+(1);
  EXPECT_NE(next, chapter);
  EXPECT_EQ(next->number(), 4u);
  EXPECT_EQ(chapter->number(), 3u);
  // The operators are called by name because both sides are pointers; chapter < next would compare
  // addresses.
  EXPECT_TRUE(chapter->operator<(next));
  EXPECT_EQ(next->operator-(chapter), 1u);
  // Prefix and postfix steps change the object and answer it.
  EXPECT_EQ(chapter->operator++(0), chapter);
  EXPECT_EQ(chapter->number(), 4u);
  EXPECT_TRUE(chapter->operator==(next));

  // One text buffer per class: a second call overwrites the first text.
  Tbible_book_base* exodus = _create_bblbook_key(1);
  Tbible_book_base* ruth = _create_bblbook_pchar("Ruth");
  // The pointer leads into the shared buffer, so a caller who needs the text for longer has to
  // copy it before the next as_string call.
  const char* first = exodus->as_string(0);
  ruth->as_string(0);
  EXPECT_STREQ(first, "Ruth");

  Tbible_verse_base* verse = _create_bblverse_pchar("John 3:1");
  Tbible_verse_base* context = _copy_bblverse(verse);
  verse->set("16", context);
  EXPECT_EQ(verse->as_key(), V(42, 3, 16));
  Tbible_chapter_base* of_verse = verse->chapter();
  EXPECT_EQ(of_verse->as_key(), BibleInfo.chapter(3, 42));
  Tbible_book_base* book = of_verse->book();
  EXPECT_EQ(book->as_key(), 42u);
  Tbible_verse_base* past = _create_bblverse_key(BibleInfo.LAST_VERSE + 1);
  EXPECT_FALSE(past->is_valid());
  verse->operator=(past);
  EXPECT_FALSE(verse->is_valid());
  verse->set(nullptr, nullptr);  // null text and context read as nothing
  EXPECT_FALSE(verse->is_valid());

  // Objects answered by chapter(), book() and a chapter's + are released like the created ones.
  // The book's + and the chapter's ++ answered the object itself, so those results must not be
  // released a second time.
  for (Tbible_book_base* b : {genesis, exodus, ruth, book}) b->DestroySelf();
  for (Tbible_chapter_base* c : {chapter, next, of_verse}) c->DestroySelf();
  for (Tbible_verse_base* v : {verse, context, past}) v->DestroySelf();
}

}  // namespace
