#pragma once
// The Bible information: the canon that every Bible reference of the engine is measured against.
//
// 66 books, the chapters of each book and the verses of each chapter, all numbered by keys that
// run from 0 across the whole Bible (0xFFFFFFFF is the invalid key). The one instance, BibleInfo,
// is filled once at engine start-up and converts between keys, numbers and the texts a user
// reads and types.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine_api/tapi.h"
#include "engine_refs/book_name_index.h"
#include "engine_refs/canon.h"
#include "kvutil/blobarray.h"
#include "kvutil/strtable.h"

constexpr uint32_t INVALID_KEY = 0xFFFFFFFFu;

// Name styles 0 to 29 select a name; -1 and anything above 29 select the default style.
constexpr uint32_t STYLE_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t LAST_NAME_STYLE = 29;
// Verse styles.
constexpr uint32_t STYLE_STORED_VERSE_FORMAT = 30;
constexpr uint32_t STYLE_VERSE_NUMBER = 31;
constexpr uint32_t STYLE_CHAPTER_AND_VERSE = 32;
constexpr uint32_t STYLE_CHAPTER_AT_FIRST_VERSE = 33;

// The client's face of the Bible information. Texts are C strings; every text written into a
// caller's buffer is cut to the buffer's size and always terminated.
class ENGINE_INTERFACE Tbible_info_api : public Tapi {
 public:
  virtual void api_bible_book_as_string(uint32_t book, uint32_t style, char* buf,
                                        uint32_t size) = 0;
  virtual void api_bible_book_name_append(const char* separated) = 0;
  virtual uint32_t api_bible_book_name_count() = 0;
  virtual void api_bible_category_as_string(uint32_t index, char* buf, uint32_t size) = 0;
  virtual void api_bible_chapter_as_string(uint32_t chapter, uint32_t style, char* buf,
                                           uint32_t size) = 0;
  virtual void api_bible_range_information(const char* text, uint32_t& first_book,
                                           uint32_t& last_book, uint32_t& first_chapter,
                                           uint32_t& last_chapter, uint32_t& first_verse,
                                           uint32_t& last_verse) = 0;
  virtual void api_bible_verse_as_string(uint32_t verse, uint32_t style, char* buf,
                                         uint32_t size) = 0;
  virtual void api_bible_verse_range_as_string(uint32_t first, uint32_t last, uint32_t style,
                                               char* buf, uint32_t size) = 0;
  virtual void api_clear_book_name_tables() = 0;
  virtual void api_clear_category_name_table() = 0;
  virtual uint32_t api_default_bible_abbreviation_style() = 0;
  virtual uint32_t api_first_book_number_of_range(const char* text) = 0;
  virtual uint32_t api_first_key_in_range(const char* text) = 0;
  virtual uint32_t api_first_verse_in_book(const char* book_text) = 0;
  virtual uint32_t api_last_key_in_range(const char* text) = 0;
  virtual uint32_t api_last_verse_in_book(const char* book_text) = 0;
  virtual bool api_is_valid_verse_range(const char* text) = 0;
  virtual bool api_is_whole_book(const char* text) = 0;
  virtual bool api_is_whole_chapter(const char* text) = 0;
  virtual bool api_is_whole_verse(const char* text) = 0;
  virtual bool api_is_verse_range(const char* text) = 0;
  virtual uint32_t api_number_of_chapters_in_book(uint32_t book) = 0;
  virtual uint32_t api_number_of_verses_in_chapter(uint32_t book, uint32_t chapter_number) = 0;
  virtual void api_range_in_single_book_as_string(uint32_t book, uint32_t first_chapter,
                                                  uint32_t last_chapter, uint32_t first_verse,
                                                  uint32_t last_verse, char* buf,
                                                  uint32_t size) = 0;
  virtual void api_set_categories(const char* separated) = 0;
  virtual void api_set_default_bible_abbreviation_style(uint32_t style) = 0;
  virtual uint32_t api_type_of_verse_range(const char* text) = 0;
  virtual uint32_t api_verse_key_from_string(const char* text) = 0;
  virtual uint32_t api_book_as_key(const char* text) = 0;
  virtual uint32_t api_chapter_as_key(const char* text) = 0;
  virtual uint32_t api_first_book() = 0;
  virtual uint32_t api_first_chapter() = 0;
  virtual uint32_t api_first_verse() = 0;
  virtual uint32_t api_first_new_testament() = 0;
  virtual uint32_t api_first_old_testament() = 0;
  virtual uint32_t api_last_book() = 0;
  virtual uint32_t api_last_chapter() = 0;
  virtual uint32_t api_last_verse() = 0;
  virtual uint32_t api_last_new_testament() = 0;
  virtual uint32_t api_last_old_testament() = 0;
  virtual uint32_t api_number_of_books() = 0;
  virtual uint32_t api_number_of_chapters() = 0;
  virtual uint32_t api_number_of_verses() = 0;
  virtual uint32_t api_number_of_new_testament() = 0;
  virtual uint32_t api_number_of_old_testament() = 0;
  virtual uint32_t api_number_of_verses_in_range(const char* text) = 0;
};

class Tbible_info : public Tbible_info_api {
 public:
  Tbible_info();
  // Once initialized, releases the three range tables, the category table and the 66 book-name
  // tables.
  ~Tbible_info() override;
  Tbible_info(const Tbible_info&) = delete;
  Tbible_info& operator=(const Tbible_info&) = delete;

  // The engine owns the one object; these end nothing.
  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}

  // Fills the canon once from the chapter count and the three range tables (range b of the
  // first two: the chapter keys and the verse keys of book b; range c of the third: the verse
  // keys of chapter c; each followed by the open tail). The object takes ownership of the tables
  // in every case: it keeps them when it fills the canon and releases them otherwise. Their
  // values must stay readable as long as the object lives (tables with their own values).
  // Later calls do nothing but release the tables given. The tables are checked before use: a
  // canon whose tables do not fit together (a missing table, books without chapters, chapters
  // without verses, ranges out of order, verse keys that the stored form of a verse range cannot
  // hold) raises Xinvalid_data and leaves the object uninitialized. The settings source must
  // outlive the object (it is the engine's persistent data manager).
  void initialize(uint32_t chapter_count, Trangetbl_base* chapter_in_book,
                  Trangetbl_base* verse_in_book, Trangetbl_base* verse_in_chapter,
                  Tbible_settings* settings);
  bool is_initialized() const { return initialized; }
  // Raises Xlarkmoor "bibleinfo not initialized" before initialize.
  void check_initialized() const;

  // Names and styles.
  uint32_t book_name_count() const;
  std::string category_name(uint32_t index) const;
  uint32_t default_bible_abbreviation_style() const;
  void set_default_bible_abbreviation_style(uint32_t style);
  // Adds name j of the table to book j, for every book (the book table's checked add, which
  // refuses an empty name), and writes the names back.
  void append_book_name(const Tstrtable_base& table);

  // Structure; invalid arguments give the invalid key or 0.
  uint32_t chapters(uint32_t book) const;
  uint32_t first_chapter(uint32_t book) const;
  uint32_t last_chapter(uint32_t book) const;
  uint32_t first_verse_of_book(uint32_t book) const;
  uint32_t last_verse_of_book(uint32_t book) const;
  uint32_t verses_of_book(uint32_t book) const;
  uint32_t first_verse_of_chapter(uint32_t chapter) const;
  uint32_t last_verse_of_chapter(uint32_t chapter) const;
  uint32_t verses_of_chapter(uint32_t chapter) const;
  uint32_t book_of_chapter(uint32_t chapter) const;
  uint32_t book_of_verse(uint32_t verse) const;
  uint32_t chapter_of_verse(uint32_t verse) const;
  uint32_t chapter_number(uint32_t chapter) const;
  uint32_t verse_number(uint32_t verse) const;
  // Chapter n of a book, verse n of a chapter, verse (c, v) of a book.
  uint32_t chapter(uint32_t n, uint32_t book) const;
  uint32_t verse(uint32_t n, uint32_t chapter) const;
  uint32_t verse(uint32_t c, uint32_t v, uint32_t book) const;
  bool is_valid_book(uint32_t book) const;
  bool is_valid_chapter(uint32_t chapter) const;
  bool is_valid_verse(uint32_t verse) const;
  bool is_old_testament(uint32_t book) const;
  bool is_new_testament(uint32_t book) const;

  // Texts; the empty text for an invalid key.
  std::string book_as_string(uint32_t style, uint32_t book) const;
  std::string chapter_as_string(uint32_t style, uint32_t chapter) const;
  std::string verse_as_string(uint32_t style, uint32_t verse) const;
  // Keys named by a text, or the invalid key.
  uint32_t book(std::string_view text) const;
  uint32_t chapter(std::string_view text) const;
  uint32_t verse(std::string_view text) const;

  // Api operations.
  void api_bible_book_as_string(uint32_t book, uint32_t style, char* buf, uint32_t size) override;
  void api_bible_book_name_append(const char* separated) override;
  uint32_t api_bible_book_name_count() override;
  void api_bible_category_as_string(uint32_t index, char* buf, uint32_t size) override;
  void api_bible_chapter_as_string(uint32_t chapter, uint32_t style, char* buf,
                                   uint32_t size) override;
  void api_bible_range_information(const char* text, uint32_t& first_book, uint32_t& last_book,
                                   uint32_t& first_chapter, uint32_t& last_chapter,
                                   uint32_t& first_verse, uint32_t& last_verse) override;
  void api_bible_verse_as_string(uint32_t verse, uint32_t style, char* buf,
                                 uint32_t size) override;
  void api_bible_verse_range_as_string(uint32_t first, uint32_t last, uint32_t style, char* buf,
                                       uint32_t size) override;
  void api_clear_book_name_tables() override;
  void api_clear_category_name_table() override;
  uint32_t api_default_bible_abbreviation_style() override;
  uint32_t api_first_book_number_of_range(const char* text) override;
  uint32_t api_first_key_in_range(const char* text) override;
  uint32_t api_first_verse_in_book(const char* book_text) override;
  uint32_t api_last_key_in_range(const char* text) override;
  uint32_t api_last_verse_in_book(const char* book_text) override;
  bool api_is_valid_verse_range(const char* text) override;
  bool api_is_whole_book(const char* text) override;
  bool api_is_whole_chapter(const char* text) override;
  bool api_is_whole_verse(const char* text) override;
  bool api_is_verse_range(const char* text) override;
  uint32_t api_number_of_chapters_in_book(uint32_t book) override;
  uint32_t api_number_of_verses_in_chapter(uint32_t book, uint32_t chapter_number) override;
  void api_range_in_single_book_as_string(uint32_t book, uint32_t first_chapter,
                                          uint32_t last_chapter, uint32_t first_verse,
                                          uint32_t last_verse, char* buf,
                                          uint32_t size) override;
  void api_set_categories(const char* separated) override;
  void api_set_default_bible_abbreviation_style(uint32_t style) override;
  uint32_t api_type_of_verse_range(const char* text) override;
  uint32_t api_verse_key_from_string(const char* text) override;
  uint32_t api_book_as_key(const char* text) override;
  uint32_t api_chapter_as_key(const char* text) override;
  uint32_t api_first_book() override;
  uint32_t api_first_chapter() override;
  uint32_t api_first_verse() override;
  uint32_t api_first_new_testament() override;
  uint32_t api_first_old_testament() override;
  uint32_t api_last_book() override;
  uint32_t api_last_chapter() override;
  uint32_t api_last_verse() override;
  uint32_t api_last_new_testament() override;
  uint32_t api_last_old_testament() override;
  uint32_t api_number_of_books() override;
  uint32_t api_number_of_chapters() override;
  uint32_t api_number_of_verses() override;
  uint32_t api_number_of_new_testament() override;
  uint32_t api_number_of_old_testament() override;
  uint32_t api_number_of_verses_in_range(const char* text) override;

  uint32_t FIRST_BOOK = 0;
  uint32_t FIRST_CHAPTER = 0;
  uint32_t FIRST_VERSE = 0;
  uint32_t FIRST_NEW_TESTAMENT = 0;
  uint32_t FIRST_OLD_TESTAMENT = 0;
  uint32_t LAST_BOOK = 0;
  uint32_t LAST_CHAPTER = 0;
  uint32_t LAST_VERSE = 0;
  uint32_t LAST_NEW_TESTAMENT = 0;
  uint32_t LAST_OLD_TESTAMENT = 0;
  uint32_t NUMBER_OF_BOOKS = 0;
  uint32_t NUMBER_OF_CHAPTERS = 0;
  uint32_t NUMBER_OF_VERSES = 0;
  uint32_t NUMBER_OF_NEW_TESTAMENT = 0;
  uint32_t NUMBER_OF_OLD_TESTAMENT = 0;

 private:
  uint32_t name_style(uint32_t style) const;
  void write_names_back();
  // Makes the book-name index anew from the name tables (all read); after every change of them.
  void index_names() const;
  // The names of a book, read from the settings when first asked for: a process that shows a
  // few books' names reads only theirs.
  Iunsorted_string_table& names_of(uint32_t book) const;
  // Every book's names and the index over them: for reading a text as a book and before the
  // names change.
  void read_all_names() const;

  bool initialized = false;
  // One table of names per book, indexed by the name style (null until names_of reads it), and
  // the names of the styles (made by initialize): unsorted, case-insensitive, duplicates allowed.
  mutable Iunsorted_string_table* book_name[66] = {};
  Iunsorted_string_table* book_name_categories = nullptr;
  // Every name and every beginning of a full name, with its book: how book texts are read; made
  // when first needed.
  mutable Tbook_name_index name_index;
  mutable bool names_indexed = false;
  uint32_t default_bible_abbreviation_style_number = 0;
  // The canon's shape, owned: range b = the chapter keys and the verse keys of book b, range c =
  // the verse keys of chapter c.
  Trangetbl_base* chapter_in_book = nullptr;
  Trangetbl_base* verse_in_book = nullptr;
  Trangetbl_base* verse_in_chapter = nullptr;
  Tbible_settings* settings = nullptr;
};

// The engine's one Bible information object.
extern Tbible_info BibleInfo;

// A trim of the text in a buffer of the module that the next call overwrites.
const char* bible_trim(const char* text);
