// Character and paragraph styles: their stored records, layering, flags and defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine_render/charstyl.h"
#include "engine_render/parastyl.h"
#include "engine_render/style_settings.h"
#include "engine_store/engine_globals.h"
#include "kvpdm/regdata.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

std::string hex(const Tblob_base* blob) { return platform::hex_bytes(blob->get_buffer(), blob->size()); }

struct Blob {
  Blob() : b(_create_blob(0, 1024)) {}
  explicit Blob(const std::vector<uint8_t>& bytes) : Blob() { b->append(bytes.data(), static_cast<uint32_t>(bytes.size())); }
  ~Blob() { b->DestroySelf(); }
  Tblob_base* b;
};

template <class Style>
std::string stored(const Style& s) {
  Blob blob;
  s.store(&blob.b);
  return hex(blob.b);
}

TEST(CharacterStyle, StoredRecords) {
  Tcharacter_style s;
  EXPECT_EQ(stored(s), "0E 00 00 00 00 00 00 00 00 00 00 00 00 00");
  const bool bold = true;
  s.set_bold(&bold);
  EXPECT_EQ(stored(s), "0F 00 00 00 00 01 01 00 00 00 00 00 00 00 00");
  s.set_font("Arial");
  const int32_t size = 12;
  s.set_size(&size);
  s.set_all_flags(0x80000001u);
  s.set_flags_valid(true);
  EXPECT_EQ(stored(s),
            "1D 00 00 00 00 01 01 01 41 72 69 61 6C 00 00 00 01 0C 00 00 00 00 00 00 01 01 00 00 80");
}

// Every attribute set, stored and loaded into a fresh style, stores the same bytes.
TEST(CharacterStyle, EveryAttributeRoundTrips) {
  Tcharacter_style s;
  Tcolor_base* red = _create_color_uint(0x0000FF);
  Tcolor_base* blue = _create_color_uint(0xFF0000);
  const bool yes = true;
  const int32_t size = -9;
  const Tscript_type script = SCRIPT_Superscript;
  const Tunderline underline = UNDERLINE_Double;
  s.set_background(red);
  s.set_foreground(blue);
  s.set_bold(&yes);
  s.set_italic(&yes);
  s.set_strikethru(&yes);
  s.set_font("VLDR Hebrew");
  s.set_size(&size);
  s.set_script(&script);
  s.set_underline(&underline);
  s.set_flags_valid(true);
  s.set_all_flags(8);
  Blob blob;
  s.store(&blob.b);
  Tcharacter_style loaded;
  EXPECT_EQ(loaded.load(blob.b, 0), blob.b->size());
  EXPECT_EQ(stored(loaded), hex(blob.b));
  EXPECT_EQ(loaded.foreground()->value(), 0xFF0000u);
  EXPECT_STREQ(loaded.font(), "VLDR Hebrew");
  EXPECT_EQ(loaded.size(), -9);
  red->DestroySelf();
  blue->DestroySelf();
}

// A record of an older version, shorter than the attributes: the rest stay as they were.
TEST(CharacterStyle, AShortRecordLeavesTheRest) {
  Tcharacter_style s;
  s.set_flags_valid(true);
  s.set_all_flags(5);
  // L = 13 ends after the underline: ten attributes less the flags, all unset.
  Blob blob({13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(s.load(blob.b, 0), 13u);
  EXPECT_TRUE(s.flags_set());
  EXPECT_EQ(s.flags(), 5u);
}

// Stored records are outside input: a record that promises more than the blob holds, or a font
// without its NUL, stops the load there and reads nothing outside the blob.
TEST(CharacterStyle, DamagedRecordsStopTheLoad) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool bold_set;
    const char* font;
  };
  const Case cases[] = {
      {"length past the end", {0xFF, 0xFF, 0, 0, 0, 1, 1}, true, "kept"},
      {"font without NUL", {20, 0, 0, 0, 0, 1, 1, 1, 'A', 'r'}, true, "kept"},
      {"cut inside a colour", {9, 0, 0, 0, 1, 0x20, 0x20}, false, "kept"},
      {"shorter than its length field", {3, 0}, false, "kept"},
  };
  for (const Case& c : cases) {
    Tcharacter_style s;
    s.set_font("kept");
    Blob blob(c.bytes);
    EXPECT_LE(s.load(blob.b, 0), blob.b->size()) << c.what;
    bool bold = false;
    EXPECT_EQ(s.get_bold(&bold), c.bold_set) << c.what;
    EXPECT_STREQ(s.font(), c.font) << c.what;
  }
}

TEST(CharacterStyle, FlagsAndRevivedValues) {
  Tcharacter_style s;
  EXPECT_TRUE(s.toggle_flag(3));
  EXPECT_EQ(s.flags(), 8u);
  EXPECT_FALSE(s.toggle_flag(40));
  EXPECT_FALSE(s.set_flag(32, true));
  EXPECT_TRUE(s.set_flag(31, true));
  EXPECT_EQ(s.flags(), 0x80000008u);
  EXPECT_FALSE(s.flag_is_set(33));
  EXPECT_FALSE(s.flags_set());  // no flag operation sets the flags
  EXPECT_TRUE(s.set_all_flags(1));
  EXPECT_FALSE(s.set_all_flags(0));

  const bool bold = true;
  s.set_bold(&bold);
  s.reset_bold(false);
  EXPECT_FALSE(s.get_bold(nullptr));
  s.reset_bold(true);
  bool out = false;
  EXPECT_TRUE(s.get_bold(&out));
  EXPECT_TRUE(out);
}

TEST(CharacterStyle, Layering) {
  Tcharacter_style base, top;
  base.set_font("Arial");
  const int32_t size = 10;
  top.set_size(&size);
  base += top;  // an unset font on top keeps the font below
  EXPECT_STREQ(base.font(), "Arial");
  EXPECT_EQ(base.size(), 10);
  Tcharacter_style fallback;
  fallback.set_font("Times");
  const int32_t other = 14;
  fallback.set_size(&other);
  Tcharacter_style filled;
  filled.set_font("Courier");
  filled.set_over(fallback);  // a set font is not replaced; the unset size is filled
  EXPECT_STREQ(filled.font(), "Courier");
  EXPECT_EQ(filled.size(), 14);
}

// Without a persistent data manager the stored defaults read as zero or empty; every attribute
// of the record is set all the same, the flags are not.
TEST(CharacterStyle, DefaultWithoutStoredSettings) {
  set_style_settings(nullptr);
  Tcharacter_style s;
  s.set_default();
  EXPECT_EQ(stored(s),
            "26 00 00 00 01 FF FF FF 00 01 00 01 00 01 00 00 00 00 01 00 01 00 00 00 00 01 00 00 00 "
            "00 01 00 01 00 00 00 00 00");
  EXPECT_FALSE(s.flags_set());
  Tcharacter_style u;
  u.set_undefined();
  EXPECT_EQ(stored(u), stored(s));
}

// With the installation's settings the defaults are its stored records: Arial 12, black on white,
// and an undefined style equals the default.
TEST(CharacterStyle, DefaultFromTheSettings) {
  Tengine_test_environment env;
  ASSERT_NE(PersistentDataManager, nullptr);
  set_style_settings(PersistentDataManager);
  Tcharacter_style s;
  s.set_default();
  // background 0xFFFFFF, bold 0, "Arial", foreground 0, italic 0, size 12, script 0, strike 0,
  // underline 0, flags unset.
  EXPECT_EQ(stored(s),
            "2B 00 00 00 01 FF FF FF 00 01 00 01 41 72 69 61 6C 00 01 00 00 00 00 01 00 01 0C 00 00 "
            "00 01 00 00 00 00 01 00 01 00 00 00 00 00");
  Tcharacter_style u;
  u.set_undefined();
  EXPECT_EQ(stored(u), stored(s));
  Tparagraph_style p;
  p.set_default();
  Tparagraph_style q;
  q.set_undefined();
  EXPECT_EQ(stored(q), stored(p));
  EXPECT_STREQ(p.text_type(), "");
  set_style_settings(nullptr);
}

// What another program stores as the "undefined" styles (here a second connection to the
// settings store, written between two uses) never reaches an undefined style, before or after
// the change, and an undefined style leaves the stored value as it was.
TEST(Styles, UndefinedStylesIgnoreWhatAnotherConnectionStores) {
  Tengine_test_environment env;
  ASSERT_NE(PersistentDataManager, nullptr);
  set_style_settings(PersistentDataManager);
  Tcharacter_style bold_courier;
  const bool bold = true;
  const int32_t size = 20;
  bold_courier.set_bold(&bold);
  bold_courier.set_font("Courier");
  bold_courier.set_size(&size);
  Tparagraph_style centred;
  const Talignment centre = ALIGN_Center;
  centred.set_alignment(&centre);
  centred.set_text_type("Heading");
  struct Row {
    const char* value;
    std::function<void(Tblob_base**)> store_value;
    std::function<std::string()> undefined, default_style;
    std::function<Tblob_base*()> read_back;
  };
  const Row rows[] = {
      {"Undefined Character Style", [&](Tblob_base** b) { bold_courier.store(b); },
       [] { Tcharacter_style s; s.set_undefined(); return stored(s); },
       [] { Tcharacter_style s; s.set_default(); return stored(s); },
       [] { return PersistentDataManager->undefined_character_style(); }},
      {"Undefined Paragraph Style", [&](Tblob_base** b) { centred.store(b); },
       [] { Tparagraph_style s; s.set_undefined(); return stored(s); },
       [] { Tparagraph_style s; s.set_default(); return stored(s); },
       [] { return PersistentDataManager->undefined_paragraph_style(); }},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.undefined(), row.default_style()) << row.value;
    Tregdata_base* other = _create_regdata(1, "", env.path("VAK.DAT").c_str());
    ASSERT_NE(other, nullptr);
    Blob value;
    row.store_value(&value.b);
    const std::string stored_style = hex(value.b);
    ASSERT_GT(value.b->size(), 4u);
    const bool write = true;
    other->write_blob("\\Veldaro", row.value, value.b, &write);
    other->DestroySelf();
    // The manager sees the other connection's value; the undefined style still is the default.
    Tblob_base* seen = row.read_back();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(hex(seen), stored_style) << row.value;
    seen->DestroySelf();
    EXPECT_EQ(row.undefined(), row.default_style()) << row.value;
    seen = row.read_back();
    EXPECT_EQ(hex(seen), stored_style) << row.value;
    seen->DestroySelf();
  }
  set_style_settings(nullptr);
}

TEST(ParagraphStyle, StoredRecords) {
  Tparagraph_style p;
  EXPECT_EQ(stored(p), "0E 00 00 00 00 00 00 00 00 00 00 00 00 00");
  const Talignment centre = ALIGN_Center;
  const uint32_t left = 20;
  p.set_alignment(&centre);
  p.set_margin_left(&left);
  Ttab_set tabs;
  const Ttab tab{TAB_RIGHT, 72};
  tabs.insert(0, &tab);
  p.set_tabs(&tabs);
  p.set_text_type("Normal");
  p.set_instance_name("not stored");
  EXPECT_EQ(stored(p),
            "31 00 00 00 01 03 00 00 00 00 00 01 14 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 "
            "01 00 00 00 01 00 00 00 48 00 00 00 01 4E 6F 72 6D 61 6C 00");
  Blob blob;
  p.store(&blob.b);
  Tparagraph_style loaded;
  EXPECT_EQ(loaded.load(blob.b, 0), blob.b->size());
  EXPECT_EQ(stored(loaded), hex(blob.b));
  EXPECT_EQ(loaded.tab_set(), tabs);
  EXPECT_STREQ(loaded.instance_name(), "");
}

TEST(ParagraphStyle, ATabSetCutShortStopsTheLoad) {
  // alignment to margin units unset, tabs set with a count of 1000 and no tabs.
  Blob blob({26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 0});
  Tparagraph_style p;
  p.set_text_type("kept");
  EXPECT_EQ(p.load(blob.b, 0), 26u);
  EXPECT_FALSE(p.tabs_set());
  EXPECT_STREQ(p.text_type(), "kept");
}

TEST(ParagraphStyle, DefaultKeepsTheTabsAndUnits) {
  set_style_settings(nullptr);
  Tparagraph_style p;
  const Tmargin_units units = MARGIN_POINTS;
  p.set_margin_units(&units);
  p.set_default();
  EXPECT_TRUE(p.get_margin_units(nullptr));
  EXPECT_FALSE(p.tabs_set());  // the missing record's tab byte reads 0
  uint32_t first = 1;
  EXPECT_TRUE(p.get_first(&first));
  EXPECT_EQ(first, 0u);
  EXPECT_TRUE(p.get_text_type(nullptr));
}

}  // namespace
