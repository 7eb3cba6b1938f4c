// What the section iterator shows: the current paragraph rendered through the client's render
// interface (running on through the verses that continue it), popups rendered from their tags,
// and the embeddings of a key found forward and back. The fixture work has the words "In",
// "the", "beginning", "Faith", "Selah", "hidden", "popup" and "cell" (0 to 7) and the paragraph
// types "Normal" and "Heading" (0 and 2).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine_navigate/section_iterator.h"
#include "engine_store/record_values.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/renderer_fixture.h"

namespace {

using renderer_fixture::Trenderer_fixture;
using V = std::vector<uint32_t>;
using P = Titerator_position;

class SectionIteratorRender : public ::testing::Test, public Trenderer_fixture {
 protected:
  static uint32_t para(uint32_t type) { return tok(PARAGRAPH_TYPE, type); }
  Treference_work handle() const { return Treference_work(id); }

  // The plain text of the current paragraph.
  static std::string text_of(Tsection_iterator& it) {
    Tblob_base* blob = _create_blob(0, 256);
    Ttext_render_interface ri(blob);
    it.api_render(&ri, false);
    std::string out(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
    blob->DestroySelf();
    return out;
  }
  // The values of the tags of one type in recorded lines.
  static std::vector<uint32_t> tag_values(const std::string& lines, Ttag_type type) {
    std::vector<uint32_t> values;
    const std::regex tag("\"op\":\"add_tag\",\"type\":" + std::to_string(type) + ",\"value\":([0-9]+)");
    for (auto m = std::sregex_iterator(lines.begin(), lines.end(), tag); m != std::sregex_iterator(); ++m)
      values.push_back(uint32_t(std::stoul((*m)[1])));
    return values;
  }
};

TEST_F(SectionIteratorRender, AParagraphRendersWithTheVersesThatContinueIt) {
  const uint32_t v1 = renderer_fixture::verse("Gen 1:1"), v2 = v1 + 1, v3 = v1 + 2;
  work->put(SECTION_BIBLE_TEXT, v1, encode_codes({para(2), word(0), word(1)}));
  work->put(SECTION_BIBLE_TEXT, v2, encode_codes({word(2), tok(PARAMETER, 1)}));
  work->put(SECTION_BIBLE_TEXT, v3, encode_codes({para(0), word(3)}));
  Tsection_iterator it(handle(), SECTION_BIBLE_TEXT);

  ASSERT_EQ(it.api_get_position(), P(v1, 0));
  Trecording_render_interface ri;
  it.api_render(&ri, false);
  // One paragraph of the heading type over verses 1 and 2, each announced by its KEY tag; the
  // word mode of verse 2's first word still applies (it is not parted from its word).
  EXPECT_EQ(1u, lines_with(ri.lines(), "begin_paragraph").size()) << ri.lines();
  EXPECT_EQ(1u, lines_with(ri.lines(), "\"name\":\"Heading\"").size()) << ri.lines();
  EXPECT_EQ(tag_values(ri.lines(), TAG_KEYS), (V{v1, v2}));
  EXPECT_EQ(text_of(it), "In the Beginning ");

  ASSERT_TRUE(it.api_move_to_next());
  EXPECT_EQ(it.api_get_position(), P(v3, 0));
  EXPECT_EQ(text_of(it), "Faith ");
  EXPECT_FALSE(it.api_move_to_next());

  // In synchronisation every verse is a paragraph of its own.
  it.api_set_paragraph_key_synch(true);
  it.api_set_key(v2);
  EXPECT_EQ(it.api_get_position(), P(v2, 0));
  EXPECT_EQ(text_of(it), "Beginning ");

  // A section the work lacks has no valid position: nothing is rendered.
  Tsection_iterator none(handle(), SECTION_DICTIONARY_TEXT);
  Trecording_render_interface nothing;
  none.api_render(&nothing, false);
  EXPECT_EQ("", nothing.lines());
}

TEST_F(SectionIteratorRender, APopupRendersFromTheTagItsKeySent) {
  // Key 4 of the dictionary text: "In", a popup list ("popup", a table cell "cell"), "the".
  const V codes = {word(0), ctl(16), word(6), ctl(29), word(7), ctl(30), ctl(17), word(1)};
  work->put(SECTION_DICTIONARY_TEXT, 4, encode_codes(codes));
  Tsection_iterator it(handle(), SECTION_DICTIONARY_TEXT);
  ASSERT_EQ(it.api_get_key(), 4u);
  Trecording_render_interface ri;
  it.api_render(&ri, false);
  const std::vector<std::string> popups = lines_with(ri.lines(), "\"type\":13,");
  ASSERT_EQ(1u, popups.size()) << ri.lines();

  std::smatch m;
  ASSERT_TRUE(std::regex_search(popups[0], m, std::regex("\"value\":([0-9]+),\"offset\":([0-9]+)")));
  const Ttag tag{TAG_POPUP, uint32_t(std::stoul(m[1])), uint32_t(std::stoul(m[2])), TAG_NO_WORK};

  // The popup shows the list's contents only, from anywhere in the section.
  it.api_move_to_last();
  Trecording_render_interface popup;
  EXPECT_TRUE(it.api_render_tag(4, tag, &popup));
  std::string shown;
  for (const std::string& line : lines_with(popup.lines(), "add_text")) shown += line;
  EXPECT_NE(std::string::npos, shown.find("popup")) << popup.lines();
  EXPECT_NE(std::string::npos, shown.find("cell"));
  EXPECT_EQ(std::string::npos, shown.find("In"));
  EXPECT_EQ(std::string::npos, shown.find("the"));

  // Any other tag type renders nothing.
  Trecording_render_interface other;
  EXPECT_FALSE(it.api_render_tag(4, Ttag{TAG_VERSES, tag.value, tag.offset, TAG_NO_WORK}, &other));
  EXPECT_EQ("", other.lines());
}

TEST_F(SectionIteratorRender, EmbeddingsAreFoundForwardAndBack) {
  // Stored codes: 0 Strong's number, 1 verse, 2 word, 3 topic, 4 Strong's number. Offsets count
  // one more; the search from offset 0 or 1 starts behind code 0.
  const uint32_t gen = renderer_fixture::verse("Gen 1:1");
  const V codes = {tok(STRONGS, 2), tok(VERSE, gen), word(1), tok(TOPIC, 0), tok(STRONGS, 3)};
  work->put(SECTION_DICTIONARY_TEXT, 0, encode_codes(codes));
  work->put(SECTION_BIBLE_TEXT, gen, encode_codes(codes));
  Tsection_iterator it(handle(), SECTION_DICTIONARY_TEXT);
  const struct {
    bool next;
    uint32_t offset;
    Ttag_type type;
    uint32_t found;   // the offset after the call
    Ttag_type after;  // the type after the call
  } cases[] = {
      {true, 0, TAG_ANY, 2, TAG_ANY},  // from offset 0 the search starts at code 1
      {true, 2, TAG_ANY, 4, TAG_ANY},
      {true, 0, TAG_STRONGS_NUM, 5, TAG_STRONGS_NUM},
      {true, 0, TAG_TOPICS, 4, TAG_TOPICS},
      {true, 4, TAG_TOPICS, 4, TAG_TOPICS},  // none after: nothing changes
      {false, 5, TAG_VERSES, 2, TAG_VERSES},
      {false, 4, TAG_ANY, 2, TAG_ANY},
      {false, 2, TAG_VERSES, 2, TAG_INVALID},  // none before: the type says so
      {false, 1, TAG_ANY, 1, TAG_INVALID},
      {false, 0, TAG_ANY, 0, TAG_INVALID},
  };
  for (const auto& c : cases) {
    P p(0, 7);
    uint32_t offset = c.offset;
    Ttag_type type = c.type;
    if (c.next)
      it.api_get_next_embedding(p, offset, type);
    else
      it.api_get_previous_embedding(p, offset, type);
    EXPECT_EQ(offset, c.found) << c.next << " " << c.offset << " " << c.type;
    EXPECT_EQ(type, c.after) << c.next << " " << c.offset << " " << c.type;
    // A key without paragraph codes has its one paragraph; p.index is set only when found.
    EXPECT_EQ(p, P(0, offset != c.offset ? 0 : 7)) << c.next << " " << c.offset;
  }
  EXPECT_TRUE(it.api_has_next_embedding(P(0, 0), 0, TAG_TOPICS));
  EXPECT_FALSE(it.api_has_next_embedding(P(0, 0), 4, TAG_TOPICS));
  EXPECT_TRUE(it.api_has_previous_embedding(P(0, 0), 5, TAG_VERSES));
  EXPECT_FALSE(it.api_has_previous_embedding(P(0, 0), 2, TAG_VERSES));

  // In the Bible text the has-operations always answer false; the get-operations still find.
  Tsection_iterator bible(handle(), SECTION_BIBLE_TEXT);
  EXPECT_FALSE(bible.api_has_next_embedding(P(gen, 0), 0, TAG_ANY));
  EXPECT_FALSE(bible.api_has_previous_embedding(P(gen, 0), 5, TAG_ANY));
  P p(gen, 0);
  uint32_t offset = 0;
  Ttag_type type = TAG_ANY;
  bible.api_get_next_embedding(p, offset, type);
  EXPECT_EQ(offset, 2u);
}

}  // namespace
