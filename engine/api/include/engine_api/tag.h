#pragma once
// Tags: what the renderer hands a render interface before each item that a client can follow
// (a Bible reference, a topic, a popup, ...), and the kinds that the embedding finder and the
// section iterator are asked for. The values are part of every client's contract.
#include <cstdint>

// What a tagged item is.
enum Ttag_type : uint32_t {
  TAG_INVALID = 0,
  TAG_ANNOTATIONS = 1,
  TAG_BOOKS = 2,
  TAG_CHAPTERS = 3,
  TAG_ERROR = 4,
  TAG_HELP = 5,
  TAG_KEYS = 6,
  TAG_OUTLINE = 7,
  TAG_SEARCH_ITEM = 8,
  TAG_STRONGS_NUM = 9,
  TAG_TOPICS = 10,
  TAG_VERSES = 11,
  TAG_WORDS = 12,
  TAG_POPUP = 13,
  TAG_LISTS = 14,
  TAG_QA = 15,
  TAG_ANY = 16,
  TAG_BEGIN_CONTENT = 17,
  TAG_END_CONTENT = 18,
  TAG_PHOTO = 19,
  TAG_BITMAP = 20,
  TAG_LOCATION = 21,
  TAG_DATE_RANGE = 22,
  TAG_LAUNCH = 23,
  TAG_SYMBOL = 24,
  TAG_LESSON = 25,
  TAG_MACRO = 26,
  TAG_SCRIPT = 27,
  TAG_FOOTNOTE = 28,
  TAG_FOOTNOTE_KEY = 29,
  TAG_PARSINGS = 30,
  TAG_LINK = 31,
  TAG_TARGET = 32,
  TAG_PAGE = 33,
  TAG_MEDIA = 34,
  TAG_SONG = 35,
  TAG_Count = 36,
};

// The work id of a tag whose item points into no other work.
constexpr uint32_t TAG_NO_WORK = 0xFFFFFFFEu;

// A tagged item, passed by value: its type, its identity (a key, an index, an id), the unmerged
// token offset at which it starts, and the work it points into.
struct Ttag {
  Ttag_type type;
  uint32_t value;
  uint32_t offset;
  uint32_t reference_work_id;
};
