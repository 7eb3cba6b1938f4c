#pragma once
// General-data items: the records of section 10 of every reference work, keyed by item number.
// Numbers are little-endian; texts are zero-terminated with the terminator stored.
//
//   item  content                                          form
//   0     author                                           text
//   1     common values (at most 150)                      u32 each
//   2     short copyright notice                           text
//   3     time of creation, seconds since 1970-01-01 UTC   u32
//   4     time of last change, same form                   u32
//   5     description                                      text
//   6     dictionary language                              text
//   7     full name                                        text
//   8     global topic ids of the topic names (section 40) variable-length codes
//   10    interlinear source and target (section 30 ids)   2 x u32
//   11    is hybrid                                        1 byte
//   12    language                                         text
//   13,14 reserved                                         u32 each
//   15    marker access (7 when on, absent when off)       u32
//   16    optimized                                        1 byte
//   17    outline node titles (section 23 index per node)  variable-length codes
//   18    outline cross references                         variable-length codes
//   19    read only                                        1 byte
//   21    ids of the sections that hold data               variable-length codes
//   22    short name                                       text
//   24    start-up text                                    text
//   25-28 topic information of the cache                   variable-length codes
//   29    Bible version of a treasury (section 30 index)   u32
//   30    verse-range array: (first verse << 16) + last    u32 each
//   31    range table of section 43, same packing;         u32 per key
//         0xFFFFFFFF marks a deleted key
//   32    version of the work: major, minor, build         3 bytes
//   33    engine version required to read the work         3 bytes
//   34    engine version that wrote the work               3 bytes
//   35    embedded-content ranges                          records of 20 bytes
//   36    group name                                       text
//   37    image types                                      u32 each
//   38    install information; first byte the flag         bytes
//   39    archive contents node titles (section 48 index)  variable-length codes
//   40    timeline orientation ("HORIZONTAL" or other)     text
//   41    date ranges of the keys                          u32 each
//   42    footnote-set styles, one per set                 u32 each
//   43    footnote-to-set map, 0xFFFFFFFF = none           u32 each
//   44    footnote locations (section, key) pairs          u32 each
//   49    text type of book keys                           text
//   50    parsings work (section 30 index)                 u32
//   51    targets (section, key, paragraph) triples        u32 each
//   52    pages (section, key, paragraph) triples          u32 each
//   53,54 media and song file names: 0x01 + name each      bytes
#include <cstdint>

enum Tgeneral_data_item : uint32_t {
  GD_AUTHOR = 0,
  GD_COMMON_VALUES = 1,
  GD_SHORT_COPYRIGHT = 2,
  GD_CREATION_TIME = 3,
  GD_CHANGE_TIME = 4,
  GD_DESCRIPTION = 5,
  GD_DICTIONARY_LANGUAGE = 6,
  GD_FULL_NAME = 7,
  GD_GLOBAL_TOPIC_IDS = 8,
  GD_INTERLINEAR = 10,
  GD_IS_HYBRID = 11,
  GD_LANGUAGE = 12,
  GD_RESERVED_13 = 13,
  GD_RESERVED_14 = 14,
  GD_MARKER_ACCESS = 15,
  GD_OPTIMIZED = 16,
  GD_OUTLINE_TITLES = 17,
  GD_OUTLINE_XREFS = 18,
  GD_READ_ONLY = 19,
  GD_SECTION_LIST = 21,
  GD_SHORT_NAME = 22,
  GD_STARTUP = 24,
  GD_TOPIC_EQUALITY_KEYS = 25,
  GD_TOPIC_INCLUDE_KEYS = 26,
  GD_TOPIC_LIST_KEYS = 27,
  GD_TOPIC_TEXT_KEYS = 28,
  GD_TREASURY_BIBLE = 29,
  GD_VERSE_RANGE_ARRAY = 30,
  GD_RANGE_TABLE = 31,
  GD_VERSION = 32,
  GD_ENGINE_REQUIRED = 33,
  GD_ENGINE_USED = 34,
  GD_EMBEDDED_CONTENT = 35,
  GD_GROUP_NAME = 36,
  GD_IMAGE_TYPES = 37,
  GD_INSTALL_INFORMATION = 38,
  GD_KAR_OUTLINE_TITLES = 39,
  GD_TIMELINE_ORIENTATION = 40,
  GD_DATE_RANGES = 41,
  GD_FOOTNOTE_SET_STYLES = 42,
  GD_FOOTNOTE_SET_MAP = 43,
  GD_FOOTNOTE_LOCATIONS = 44,
  GD_BOOK_TEXT_TYPE = 49,
  GD_PARSINGS = 50,
  GD_TARGETS = 51,
  GD_PAGES = 52,
  GD_MEDIA_FILES = 53,
  GD_SONG_FILES = 54,
};

// The range-table entry of a deleted section-43 key.
constexpr uint32_t DELETED_RANGE = 0xFFFFFFFFu;
