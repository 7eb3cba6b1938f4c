/*
 * Translates numeric codes of text-layout settings and embedded items into names for display. Each
 * lookup function passes its own table to Name_In, which uses the code as an index and answers
 * codes outside the table with a fixed text. The position of a name in its table is therefore its
 * code, and the tables must follow the order of the values they describe. Number_And_Hex stands
 * apart and formats an address in decimal and hexadecimal.
 */
#include "app_display/listing_names.h"

#include <cstdio>
#include <iterator>

#include "app_display/object_types.h"
#include "foundation/utility_diagnostics.h"

namespace display {

namespace {

// Returned in place of a name, so callers get printable text even for a corrupt code and need no
// null check.
constexpr const char* OUT_OF_BOUNDS = "(out of bounds)";

// The array is taken by reference so that its length N is deduced and the bound follows the table
// when names are added. The result points to a string literal: it stays valid for the whole run
// and must not be freed.
template <size_t N>
const char* Name_In(const char* const (&names)[N], int64_t value) {
  // Both ends are tested on the signed 64-bit value before indexing. For the five ALIGNMENTS, 2
  // gives "Right", while -1 and 5 give the out-of-bounds text.
  return value >= 0 && value < int64_t(N) ? names[value] : OUT_OF_BOUNDS;
}

// Default takes code 0, so these codes are one higher than the matching ones in TAB_TYPES: Left is
// 1 here, TAB_LEFT is 0 there.
constexpr const char* ALIGNMENTS[] = {"Default", "Left", "Right", "Center", "Full"};
// After INDENT_None the names alternate, left on odd codes and right on even ones; a new kind has
// to be added as a pair to keep this.
constexpr const char* INDENT_TYPES[] = {
    "INDENT_None",          "INDENT_Left",         "INDENT_Right",         "INDENT_Left_Tab",  "INDENT_Right_Tab",
    "INDENT_Left_Current",  "INDENT_Right_Current", "INDENT_Left_Percent", "INDENT_Right_Percent",
    "INDENT_Left_Tenths",   "INDENT_Right_Tenths", "INDENT_Left_Points",   "INDENT_Right_Points"};
constexpr const char* TAG_TYPES[] = {
    "TAG_INVALID",     "TAG_ANNOTATIONS", "TAG_BOOKS",        "TAG_CHAPTERS",      "TAG_ERROR",     "TAG_HELP",
    "TAG_KEYS",        "TAG_OUTLINE",     "TAG_SEARCH_ITEM",  "TAG_STRONGS_NUM",   "TAG_TOPICS",    "TAG_VERSES",
    "TAG_WORDS",       "TAG_POPUP",       "TAG_LISTS",        "TAG_QA",            "TAG_ANY",       "TAG_BEGIN_CONTENT",
    "TAG_END_CONTENT", "TAG_PHOTO",       "TAG_BITMAP",       "TAG_LOCATION",      "TAG_DATE_RANGE", "TAG_LAUNCH",
    "TAG_SYMBOL",      "TAG_LESSON",      "TAG_MACRO",        "TAG_SCRIPT",        "TAG_FOOTNOTE",  "TAG_FOOTNOTE_KEY",
    "TAG_PARSINGS",    "TAG_LINK",        "TAG_TARGET",       "TAG_PAGE",          "TAG_MEDIA",     "TAG_SONG"};
// ET_INVALID is a named entry at the end, so that code prints its own name and only codes beyond
// it count as out of bounds.
constexpr const char* EMBEDDING_TYPES[] = {
    "ET_ADDITIONAL",          "ET_BEGIN_AUTOTAG_DISABLE", "ET_BEGIN_CELL",         "ET_BEGIN_COMMENTARY",
    "ET_BEGIN_HELP_HYPERTEXT", "ET_BEGIN_HIDDEN",         "ET_BEGIN_HYPERTEXT",    "ET_BEGIN_OUTLINE_HYPERTEXT",
    "ET_BEGIN_POPUP_LIST",    "ET_BEGIN_TABLE",           "ET_BEGIN_TEXT_TYPE",    "ET_BTT",
    "ET_TT",                  "ET_BEGIN_TOPIC",           "ET_BEGIN_TOPIC_HYPERTEXT", "ET_BIBLE",
    "ET_BIBLIOGRAPHY",        "ET_BITMAP",                "ET_CHAR",               "ET_DATE_RANGE",
    "ET_END_AUTOTAG_DISABLE", "ET_END_CELL",              "ET_END_COMMENTARY",     "ET_END_HIDDEN",
    "ET_END_HYPERTEXT",       "ET_END_POPUP_LIST",        "ET_END_TABLE",          "ET_END_TEXT_TYPE",
    "ET_ETT",                 "ET_END_TOPIC",             "ET_ERROR_TEXT",         "ET_GENERAL",
    "ET_HELP",                "ET_LAUNCH",                "ET_LOCATION",           "ET_MARK",
    "ET_MARKER",              "ET_NEW_LINE",              "ET_HORIZONTAL_LINE",    "ET_NEW_ROW",
    "ET_NL",                  "ET_OUTLINE",               "ET_PARAGRAPH_TYPE",     "ET_PARAGRAPH",
    "ET_PP",                  "ET_PHOTO",                 "ET_PHRASE",             "ET_QUESTION",
    "ET_RECTANGLE",           "ET_REFERENCE_WORK",        "ET_REM",                "ET_SCALE",
    "ET_STRONGS",             "ET_SYMBOL",                "ET_TAB",                "ET_TOPIC",
    "ET_BEGIN_LESSON",        "ET_ENGLISH",               "ET_GREEK",              "ET_HEBREW",
    "ET_PAGE",                "ET_MACRO",                 "ET_SCRIPT",             "ET_FOOTNOTE",
    "ET_TRANSLITERATED_GREEK", "ET_TRANSLITERATED_HEBREW", "ET_TRANSLITERATED_SEMITIC", "ET_TRANSLITERATED",
    "ET_LINK",                "ET_TARGET",                "ET_GOTO_PAGE",          "ET_SONG",
    "ET_MEDIA",               "ET_INVALID"};
constexpr const char* DECORATIONS[] = {
    "Decoration_LL_Corner", "Decoration_UL_Corner", "Decoration_Left",        "Decoration_LeftX",
    "Decoration_LR_Corner", "Decoration_UR_Corner", "Decoration_Right",       "Decoration_RightX",
    "Decoration_LL_Table",  "Decoration_UL_Table",  "Decoration_LR_Table",    "Decoration_UR_Table",
    "Decoration_Left_Border", "Decoration_Right_Border"};
// These checks tie table lengths to the enums, so an enumerator added without a name stops the
// build. They also catch a forgotten comma, which would join two neighbouring literals into one
// entry. They compare lengths only: two swapped names would still compile.
static_assert(std::size(TAG_TYPES) == TAG_Count);
static_assert(std::size(EMBEDDING_TYPES) == ET_INVALID + 1);
static_assert(std::size(DECORATIONS) == DECORATION_COUNT);
// INDENT_Right_Points is the last code, 12, so the table needs 13 names.
static_assert(std::size(INDENT_TYPES) == INDENT_Right_Points + 1);

// Nothing checks the length of this table or of those below against an enum, so a change to the
// codes has to be repeated here by hand.
constexpr const char* SIZINGS[] = {"Default", "Percentage", "Fixed", "Locked", "Maximized"};
constexpr const char* MARGIN_UNITS[] = {"MARGIN_PERCENTAGES", "MARGIN_POINTS", "MARGIN_TENTHS", "MARGIN_PIXELS"};
// The units come in the same order as in MARGIN_UNITS; the tables are separate because the printed
// prefix differs.
constexpr const char* TAB_UNITS[] = {"TAB_PERCENTAGES", "TAB_POINTS", "TAB_TENTHS", "TAB_PIXELS"};
constexpr const char* TAB_ORIGINS[] = {"TAB_MARGIN", "TAB_WINDOW"};
constexpr const char* TAB_TYPES[] = {"TAB_LEFT", "TAB_RIGHT", "TAB_CENTER"};

}  // namespace

// The parameter is a plain 64-bit integer here and in the functions below, so a raw stored value
// can be passed without first casting it to an enum, even when it matches no enumerator.
const char* Alignment_Name(int64_t alignment) { return Name_In(ALIGNMENTS, alignment); }
const char* Indent_Type_Name(int64_t type) { return Name_In(INDENT_TYPES, type); }
const char* Tag_Type_Name(int64_t type) { return Name_In(TAG_TYPES, type); }
const char* Embedding_Type_Name(int64_t type) { return Name_In(EMBEDDING_TYPES, type); }
const char* Decoration_Name(int64_t decoration) { return Name_In(DECORATIONS, decoration); }
const char* Sizing_Name(int64_t mode) { return Name_In(SIZINGS, mode); }
const char* Margin_Units_Name(int64_t units) { return Name_In(MARGIN_UNITS, units); }
const char* Tab_Units_Name(int64_t units) { return Name_In(TAB_UNITS, units); }
const char* Tab_Origin_Name(int64_t origin) { return Name_In(TAB_ORIGINS, origin); }
const char* Tab_Type_Name(int64_t type) { return Name_In(TAB_TYPES, type); }

// Only the pointer's numeric value is used here; the object behind it is not read. Address 255
// gives "255 ($", then the digits as Object_Address_Hex writes them, then the closing bracket.
std::string Number_And_Hex(const void* address) {
  return std::to_string(reinterpret_cast<uintptr_t>(address)) + " ($" + foundation::utility::Object_Address_Hex(address) +
         ")";
}

}  // namespace display
