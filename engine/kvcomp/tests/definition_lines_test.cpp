// Definition lines through the key compiler: what each kind of line sets (the paragraph-type and
// text-type records, the install information, the topics), and one table of every refusal with
// its code and message, after which the key's record is as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/definition_lines.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "key_compiler_env.h"
#include "kvdb/install_interface.h"
#include "kvtopic/topics.h"

namespace key_compiler_test {
namespace {

// Reads the record back through a type object, not as raw bytes: the bytes are copied into a blob
// and Type loads itself from offset 0. Type needs a default constructor and load(blob, offset).
// The blob is destroyed before the value is returned, so the loaded object must not depend on it.
template <class Type>
Type stored_type(Tkey_fixture& f, uint32_t section, uint32_t key) {
  const std::string bytes = f.bytes(section, key);
  Tblob_base* blob = _create_blob(0, 64);
  blob->append(bytes.data(), uint32_t(bytes.size()));
  Type type;
  type.load(blob, 0);
  blob->DestroySelf();
  return type;
}

// Lines of one definition key, the key written, and the type read back.
template <class Type>
Type define(Tkey_fixture& f, uint32_t section, const std::vector<std::string>& lines) {
  // A clean start for each call lets one test define several keys with the same fixture, all of
  // them at key 0, without attributes from the earlier definition showing up in the later one.
  f.fresh();
  EXPECT_EQ(0u, f.set_key(section, 0).Code);
  EXPECT_EQ(0u, f.lines(lines).Code);
  // The compiler has to go before the record is read: nothing on this path calls write(), so the
  // pending key reaches the work only by way of destroy().
  f.destroy();
  // A zero code alone does not prove that the lines were accepted silently, because a bad ON/OFF
  // value also returns 0 and only leaves a message in the log.
  EXPECT_TRUE(f.env.logger.lines.empty());
  return stored_type<Type>(f, section, 0);
}

// Pins keyword positions at the start, middle and end of the table. Lookup ignores case but needs
// the whole word: "ALIGN" is unknown although "ALIGNMENT" is a keyword, and so is the empty
// string.
TEST(KeywordTable, HoldsTheKeywordsInOrderAndIgnoresCase) {
  keycomp_initialize();
  keycomp_initialize();  // a second call leaves the same table
  Iunsorted_string_table* table = style_keyword_table();
  // The count is asserted before any indexing, so a shorter table ends the test here; with 68
  // entries, index 67 below is the last keyword.
  ASSERT_EQ(68u, table->count());
  EXPECT_STREQ("ADDITIONAL", (*table)[0]);
  EXPECT_STREQ("STRIKETHRU", (*table)[52]);
  EXPECT_STREQ("PATHMARK_NOT_AVAILABLE_HINT", (*table)[57]);
  EXPECT_STREQ("WINDOW_TYPE", (*table)[67]);
  EXPECT_EQ(KW_ALIGNMENT, style_keyword("alignment"));
  EXPECT_EQ(KW_NO_SCALE, style_keyword("No_Scale"));
  EXPECT_EQ(KW_UNKNOWN, style_keyword(""));
  EXPECT_EQ(KW_UNKNOWN, style_keyword("ALIGN"));
}

TEST(DefinitionLines, LinesSplitAtTheFirstColon) {
  // Blanks around both parts are dropped, while case and later colons stay: "  based_on :Heading:
  // 2  " gives "based_on" and "Heading: 2". A line without a colon is all keyword with an empty
  // value, and a line that starts with one has an empty keyword.
  const struct {
    const char* line;
    const char* keyword;
    const char* value;
  } cases[] = {
      {"FONT: Times New Roman", "FONT", "Times New Roman"},
      {"  based_on :Heading: 2  ", "based_on", "Heading: 2"},
      {"BOLD", "BOLD", ""},
      {":x", "", "x"},
  };
  for (const auto& c : cases) {
    const Tdefinition_line d = split_definition_line(c.line);
    EXPECT_EQ(c.keyword, d.keyword) << c.line;
    EXPECT_EQ(c.value, d.value) << c.line;
  }
}

TEST(DefinitionLines, ParagraphTypeAttributes) {
  Tkey_fixture f;
  // The empty second line must be skipped without ending the definition. The numbers cover both
  // kinds of value: FIRST takes a sign, while BOTTOM is given the largest unsigned 32-bit number,
  // 4294967295.
  Tparagraph_type p = define<Tparagraph_type>(
      f, SECTION_PARAGRAPH_TYPES,
      {"alignment: center", "", "DIRECTION: RIGHT_TO_LEFT", "FIRST: -12", "LEFT: 10",
       "RIGHT: 20", "TOP: 5", "BOTTOM: 4294967295", "MARGIN_UNITS: pixels", "BASED_ON: Normal",
       "TEXT_TYPE: Hebrew Text"});
  // The get_ functions return whether the attribute was set and pass the value through the
  // pointer, which is why the result is asserted before the value is used.
  Talignment alignment{};
  ASSERT_TRUE(p.get_alignment(&alignment));
  EXPECT_EQ(ALIGN_Center, alignment);
  EXPECT_EQ(Right_To_Left, p.direction());
  // The value is compared as signed: without the cast, -12 would appear as 4294967284.
  EXPECT_EQ(-12, int32_t(p.first()));
  EXPECT_EQ(10u, p.margin_left());
  EXPECT_EQ(20u, p.margin_right());
  EXPECT_EQ(5u, p.margin_top());
  EXPECT_EQ(4294967295u, p.margin_bottom());
  EXPECT_EQ(MARGIN_PIXELS, p.margin_units());
  EXPECT_EQ("Normal", p.based_on_name());
  EXPECT_EQ("Hebrew Text", p.text_type_name());
  // None of the lines above names a tab attribute, so the record must not claim a tab set.
  EXPECT_FALSE(p.tabs_set());

  // Two lines give a record with both attributes and nothing else set.
  p = define<Tparagraph_type>(f, SECTION_PARAGRAPH_TYPES, {"ALIGNMENT: RIGHT", "TOP: 5"});
  EXPECT_TRUE(p.get_alignment(&alignment));
  EXPECT_EQ(ALIGN_Right, alignment);
  uint32_t top = 0, left = 0;
  EXPECT_TRUE(p.get_margin_top(&top));
  EXPECT_EQ(5u, top);
  // LEFT was set by the first definition but not by this one, so a false result also shows that
  // define() started from an empty record.
  EXPECT_FALSE(p.get_margin_left(&left));
}

// TABS keeps the set's origin, units and tab types, and gives it exactly the tabs listed.
TEST(DefinitionLines, TabSets) {
  Tkey_fixture f;
  Tparagraph_type p = define<Tparagraph_type>(
      f, SECTION_PARAGRAPH_TYPES,
      {"TAB_ORIGIN: WINDOW", "TAB_UNITS: TENTHS", "TABS: 1 2 3 4 5", "TABS: 10, 20, 40"});
  // The set must exist before tab_set() is examined; the two checks after it show that origin and
  // units, given before the TABS lines, survive them.
  ASSERT_TRUE(p.tabs_set());
  const Ttab_set& tabs = p.tab_set();
  EXPECT_EQ(TAB_WINDOW, tabs.origin());
  EXPECT_EQ(TAB_TENTHS, tabs.units());
  // A second TABS line replaces the list instead of adding to it: five tabs followed by three
  // leave three, not eight. The first list is separated by blanks and the second by commas with
  // blanks, and both forms are accepted.
  ASSERT_EQ(3u, tabs.count());
  EXPECT_EQ(10, tabs.tab(0).position);
  EXPECT_EQ(20, tabs.tab(1).position);
  EXPECT_EQ(40, tabs.tab(2).position);
}

TEST(DefinitionLines, TextTypeAttributes) {
  Tkey_fixture f;
  Ttext_type t = define<Ttext_type>(
      f, SECTION_TEXT_TYPES,
      {"FONT: VLDR Greek", "SIZE: 14", "bold: on", "ITALIC: OFF", "STRIKETHRU: On",
       "UNDERLINE: double", "BASELINE: SUPERSCRIPT", "FLAGS: BLINKING", "FLAGS: NO_SCALE",
       "FOREGROUND: Blue", "BACKGROUND: auto", "BASED_ON: Normal"});
  EXPECT_EQ("VLDR Greek", t.font_name());
  EXPECT_EQ(14, t.size());
  EXPECT_TRUE(t.bold());
  // Starts as true so that the false checked below can only come from the getter. An attribute
  // switched OFF still counts as set, which differs from one that no line mentioned.
  bool italic = true;
  EXPECT_TRUE(t.get_italic(&italic));
  EXPECT_FALSE(italic);
  EXPECT_TRUE(t.strikethru());
  EXPECT_EQ(UNDERLINE_Double, t.underline());
  EXPECT_EQ(SCRIPT_Superscript, t.script());
  // FLAGS lines add up: each of the two contributes one bit, and the second keeps the bit of the
  // first, which gives 0x6.
  EXPECT_EQ(0x6u, t.flags());
  EXPECT_EQ("Normal", t.based_on_name());
  // The expected colour is built from the same name as in the FOREGROUND line and compared as a
  // colour object, so the test does not depend on how a colour is stored. Both objects belong to
  // the test and are destroyed below.
  Tcolor_base* blue = _create_color_char("Blue");
  Tcolor_base* foreground = _create_color_default();
  ASSERT_TRUE(t.get_foreground(foreground));
  EXPECT_TRUE(*foreground == *blue);
  blue->DestroySelf();
  foreground->DestroySelf();
}

// An ON/OFF value that is neither is only a warning: the attribute becomes false.
TEST(DefinitionLines, AFlagValueThatIsNeitherOnNorOff) {
  Tkey_fixture f;
  f.set_key(SECTION_TEXT_TYPES, 0);
  // BOLD is switched on first so that the second line has something to overwrite; the false read
  // back below therefore comes from "maybe" and not from an attribute that was never set.
  EXPECT_EQ(0u, f.lines({"BOLD: ON", "BOLD: maybe"}).Code);
  // The message carries the same "2|" prefix as the refusals in the table below, so the returned
  // code, 0 here, is what tells this warning from a refusal.
  EXPECT_EQ(std::vector<std::string>{"2|Unknown flag value, expected 'ON' or 'OFF'"},
            f.env.logger.lines);
  f.destroy();
  Ttext_type t = stored_type<Ttext_type>(f, SECTION_TEXT_TYPES, 0);
  bool bold = true;
  EXPECT_TRUE(t.get_bold(&bold));
  EXPECT_FALSE(bold);
}

// Every refusal: its code and message, and the key's record (or install information) as the
// first line left it.
TEST(DefinitionLines, Refusals) {
  // The number rows sit just outside the limits: 4294967296 is one above the unsigned maximum for
  // TOP, and -2147483649 and 2147483648 are one beyond each signed end for FIRST. "Unknown
  // directive" also covers real keywords used in the wrong section, such as BOLD in a paragraph
  // type. An invalid number message repeats the whole value, so for TABS it quotes the full list.
  const struct {
    uint32_t section;
    const char* first;  // a line that succeeds
    const char* line;
    uint32_t code;
    // Without the "2|" prefix, which is put in front when the log is compared.
    const char* message;
  } cases[] = {
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "ALIGNMENT: SIDEWAYS", 3, "Unknown alignment"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "DIRECTION: UP", 2, "Unknown direction"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "MARGIN_UNITS: INCHES", 4, "Unknown margin units"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "TAB_ORIGIN: PAGE", 5, "Unknown tabset origin"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "TAB_UNITS: INCHES", 6, "Unknown tabset units"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "BOLD: ON", 2, "Unknown directive"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "PHRASE: x", 2, "Unknown directive"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "no colon here", 2, "Unknown directive"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "TOP: 4294967296", 7, "Invalid number value: 4294967296"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "LEFT: ten", 7, "Invalid number value: ten"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "LEFT:", 7, "Invalid number value: "},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "FIRST: -2147483649", 7,
       "Invalid number value: -2147483649"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "FIRST: 2147483648", 7,
       "Invalid number value: 2147483648"},
      {SECTION_PARAGRAPH_TYPES, "TOP: 1", "TABS: 10 2147483648", 7,
       "Invalid number value: 10 2147483648"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "SIZE: 0", 9, "Invalid size value"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "SIZE: big", 9, "Invalid size value"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "SIZE: 2147483648", 9, "Invalid size value"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "BASELINE: HIGH", 8, "Unknown script setting"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "FLAGS: BOLD", 8, "Unknown script setting"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "UNDERLINE: WAVY", 10, "Unknown underline setting"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "ALIGNMENT: LEFT", 2, "Unknown directive"},
      {SECTION_TEXT_TYPES, "SIZE: 12", "GENERAL: x", 2, "Unknown directive"},
      {SECTION_TOPIC_NAMES, "ALIAS: Hope", "", 2, "Unknown directive"},
      {SECTION_TOPIC_NAMES, "ALIAS: Hope", "RELATED: Love", 2, "Unknown directive"},
      {SECTION_TOPIC_NAMES, "ALIAS: Hope", "ALIAS:", 2, "Missing topic name"},
      {SECTION_INSTALL_INFORMATION, "MENU_TEXT: &Bible", "FONT: Times", 2, "Unknown directive"},
      {SECTION_INSTALL_INFORMATION, "MENU_TEXT: &Bible", "ADDITIONAL: x", 2,
       "Unknown directive"},
  };
  Tkey_fixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    f.fresh();
    if (c.section == SECTION_TOPIC_NAMES) {
      // The key of a topic definition is a topic of the work: "Faith", the first.
      Ttopic_interface_base* topics = _create_topicint(f.handle.get(), UintConverter, nullptr);
      // A std::string supplies the writable characters that a const literal could not give to
      // api_define.
      std::string faith = "Faith";
      ASSERT_EQ(0u, topics->api_define(faith.data()));
      topics->DestroySelf();
    }
    ASSERT_EQ(0u, f.set_key(c.section, 0).Code);
    ASSERT_EQ(0u, f.lines({c.first}).Code);
    EXPECT_TRUE(f.env.logger.lines.empty());
    // Writes the key with just its first line, which gives the reference record for the comparison
    // at the end of the loop.
    f.compiler->write();
    const std::string before = f.bytes(c.section, 0);
    f.set_key(c.section, 0);  // the record anew, with the first line again
    // Leaves the log to the next two calls, so that the exact comparison below fails on any
    // message besides the one expected.
    f.env.logger.lines.clear();
    f.lines({c.first});
    const TUEC result = f.lines({c.line});
    // The codes are small numbers, so the facility is checked as well to show that the error comes
    // from the key compiler.
    EXPECT_EQ(FACILITY_KEY_COMPILER, result.Facility);
    EXPECT_EQ(c.code, result.Code);
    EXPECT_EQ(std::vector<std::string>{std::string("2|") + c.message}, f.env.logger.lines);
    f.destroy();
    // Whatever destroy() writes must equal the reference: after "TOP: 1" and a refused "ALIGNMENT:
    // SIDEWAYS", the record still holds the top margin alone. A topic key has no record of its
    // own, so there both sides are empty.
    EXPECT_EQ(before, f.bytes(c.section, 0));
  }
}

// An empty line does nothing in every definition but a topic's.
TEST(DefinitionLines, EmptyLines) {
  // Topic definitions are left out because an empty line there is refused with code 2, as a row of
  // the refusal table shows. A line of blanks counts as empty too.
  for (uint32_t section : {SECTION_PARAGRAPH_TYPES, SECTION_TEXT_TYPES,
                           SECTION_INSTALL_INFORMATION}) {
    Tkey_fixture f;
    f.set_key(section, 0);
    EXPECT_EQ(0u, f.lines({"", "   "}).Code) << section;
    EXPECT_TRUE(f.env.logger.lines.empty());
  }
}

class InstallInformation : public ::testing::Test {
 protected:
  // Takes the getter as a member pointer, so one helper can read any of the string attributes. The
  // buffer starts empty, so a getter that writes nothing yields "", and the text is copied into
  // the returned string before the buffer goes out of scope.
  std::string text(bool (Tinstall_interface_base::*getter)(uint32_t, char*, uint32_t),
                   uint32_t key) {
    Tinstall_interface_base* ii = create_installint(f.handle.get());
    char buffer[256] = "";
    (ii->*getter)(key, buffer, sizeof buffer);
    ii->DestroySelf();
    return buffer;
  }
  Tkey_fixture f;
};

TEST_F(InstallInformation, LinesSetTheCategoryAndItsMenuItem) {
  // The id is signed, so a negative result has to be ruled out before it is cast to a record key.
  const int32_t bible = f.compiler->install_id("bible");
  ASSERT_GE(bible, 0);
  ASSERT_EQ(0u, f.set_key(SECTION_INSTALL_INFORMATION, uint32_t(bible)).Code);
  EXPECT_EQ(0u, f.lines({"MENU_TEXT: &Scriptures", "OPEN_BUTTON_NAME: KJV",
                         "PATHMARK_AVAILABLE_HINT: Show the KJV", "INCLUDES_DISABLED: YES"})
                    .Code);
  // The menu item gets a new key, separate from the category's; the checks below read category
  // texts from one and item texts from the other.
  const uint32_t item = f.compiler->next_install_key();
  ASSERT_EQ(0u, f.set_key(SECTION_INSTALL_INFORMATION, item).Code);
  // The menu placement does not come from a definition line: the string given here is what
  // get_menu_placement returns for the item.
  f.compiler->set_install_type("Bibles\\English");
  EXPECT_EQ(0u, f.lines({"BITMAP: kjv.bmp", "BITMAP_COUNT: three", "CATEGORY: BIBLE",
                         "MENU_ITEM_TEXT: King James"})
                    .Code);
  f.destroy();
  using I = Tinstall_interface_base;
  EXPECT_EQ("&Scriptures", text(&I::get_menu_text, uint32_t(bible)));
  EXPECT_EQ("KJV", text(&I::get_open_button_name, uint32_t(bible)));
  EXPECT_EQ("Show the KJV", text(&I::get_pathmark_available_hint, uint32_t(bible)));
  EXPECT_EQ("kjv.bmp", text(&I::get_bitmap, item));
  EXPECT_EQ("King James", text(&I::get_menu_item_text, item));
  EXPECT_EQ("Bibles\\English", text(&I::get_menu_placement, item));
  Tinstall_interface_base* ii = create_installint(f.handle.get());
  uint32_t count = 0;
  ii->get_bitmap_count(item, count);
  EXPECT_EQ(1u, count);  // not a number: "1"
  bool disabled = false;
  ii->get_includes_disabled(uint32_t(bible), disabled);
  EXPECT_TRUE(disabled);
  ii->DestroySelf();
  // The work now needs an engine that knows install information.
  EXPECT_FALSE(f.bytes(SECTION_INSTALL_INFORMATION, uint32_t(bible)).empty());
}

TEST_F(InstallInformation, AnUnknownWindowTypeIsAWarning) {
  f.set_key(SECTION_INSTALL_INFORMATION, 1);
  const TUEC result = f.lines({"WINDOW_TYPE: HOLOGRAM"});
  // This warning returns 1, unlike the ON/OFF warning, which returns 0, and below the refusal
  // codes, which start at 2. A caller that treats every nonzero code as a refusal would reject
  // this line.
  EXPECT_EQ(1u, result.Code);
  EXPECT_EQ(std::vector<std::string>{"2|Warning - this compiler version does not know the Window "
                                     "Type HOLOGRAM.  The reference work may not show up as "
                                     "expected."},
            f.env.logger.lines);
}

TEST(TopicDefinitions, AliasesClassesAndIncludes) {
  Tkey_fixture f;
  Ttopic_interface_base* topics = _create_topicint(f.handle.get(), UintConverter, nullptr);
  std::string faith_name = "Faith";
  // The topic must exist first, since its number serves as the key of the definition.
  const uint32_t faith = topics->api_define(faith_name.data());
  ASSERT_EQ(0u, f.set_key(SECTION_TOPIC_NAMES, faith).Code);
  EXPECT_EQ(0u, f.lines({"ALIAS: Belief", "CLASS: Virtues", "includes: Trust"}).Code);
  f.destroy();
  // Looked up only now because the definition lines themselves introduce these three topics.
  const uint32_t belief = topics->id("Belief"), virtues = topics->id("Virtues"),
                 trust = topics->id("Trust");
  // Collects the topics a getter returns, leaving out the topic asked about. The getter hands over
  // a list that the caller must destroy; a list left null counts as empty.
  auto related = [&](void (Ttopic_interface_base::*get)(uint32_t, Tnumeric_array_base*&),
                     uint32_t topic) {
    Tnumeric_array_base* list = nullptr;
    (topics->*get)(topic, list);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; list && i < list->count(); ++i)
      if ((*list)[i] != topic) ids.push_back((*list)[i]);
    if (list) list->DestroySelf();
    return ids;
  };
  using T = Ttopic_interface_base;
  EXPECT_EQ(std::vector<uint32_t>{belief}, related(&T::get_aliases, faith));
  EXPECT_EQ(std::vector<uint32_t>{trust}, related(&T::get_includes, faith));
  // CLASS is the reverse of INCLUDES: "CLASS: Virtues" under Faith makes Virtues include Faith,
  // whereas "includes: Trust" makes Faith include Trust.
  EXPECT_EQ(std::vector<uint32_t>{faith}, related(&T::get_includes, virtues));
  topics->DestroySelf();
  // A topic key writes no record of its own.
  EXPECT_EQ("", f.bytes(SECTION_TOPIC_NAMES, faith));
}

}  // namespace
}  // namespace key_compiler_test
