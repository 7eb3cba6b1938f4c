// The render stream driven by scripts into the recording interface, at each interface version;
// the JSON lines are compared with goldens/render_stream.jsonl. To write the goldens anew (and
// review them in the diff): VELDARO_UPDATE_GOLDENS=1 build/tests/render_tests
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine_api/style_api.h"
#include "engine_render/renderst.h"
#include "engine_render/style_settings.h"
#include "testsupport/goldens.h"
#include "testsupport/recording_render_interface.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// A character style from "font,size,bold,italic" (empty fields unset).
Tcharacter_style style_of_text(const std::string& text) {
  const std::vector<std::string> f = split(text, ',');
  Tcharacter_style s;
  if (f.size() > 0 && !f[0].empty()) s.set_font(f[0].c_str());
  if (f.size() > 1 && !f[1].empty()) {
    const int32_t size = std::stoi(f[1]);
    s.set_size(&size);
  }
  const bool yes = true;
  if (f.size() > 2 && f[2] == "b") s.set_bold(&yes);
  if (f.size() > 3 && f[3] == "i") s.set_italic(&yes);
  return s;
}

// Steps, separated by " | ": word:T text:T infix:C prefix:C suffix:C standalone:C mode:N
// para:NAME end_para join initial:STYLE type:P:STYLE end_type:P tag:TYPE:VALUE:OFFSET tab eol line
// align:N direction:N scale:X:Y bitmap:I:W hot:L:T:R:B:TOPICS... embed:ID:VALUE page:N
// heading:T block:W end_block flush
void run(Trender_stream& stream, const std::string& script) {
  for (const std::string& step : split(script, '|')) {
    std::string s = step;
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const size_t colon = s.find(':');
    const std::string op = s.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : s.substr(colon + 1);
    const std::vector<std::string> a = split(arg, ':');
    if (op == "word") stream.add_word(arg.c_str());
    else if (op == "text") stream.add_text(arg.c_str());
    else if (op == "infix") stream.add_infix(arg[0]);
    else if (op == "prefix") stream.add_prefix(arg[0]);
    else if (op == "suffix") stream.add_suffix(arg[0]);
    else if (op == "standalone") stream.add_standalone(arg[0]);
    else if (op == "mode") stream.set_word_mode(static_cast<Tword_mode>(std::stoi(arg)));
    else if (op == "para") {
      Tparagraph_style style;
      style.set_instance_name(arg.c_str());
      const uint32_t indent = 5;
      style.set_first(&indent);
      const Tparagraph_style_api api(style);
      stream.begin_paragraph(&api);
    } else if (op == "end_para") stream.end_paragraph();
    else if (op == "join") stream.join_paragraphs();
    else if (op == "initial") stream.set_initial(style_of_text(arg));
    else if (op == "type") stream.begin_text_type(style_of_text(a.at(1)), std::stoul(a.at(0)));
    else if (op == "end_type") stream.end_text_type(std::stoul(arg));
    else if (op == "tag") {
      const Ttag tag{static_cast<Ttag_type>(std::stoul(a.at(0))), static_cast<uint32_t>(std::stoul(a.at(1))),
                     static_cast<uint32_t>(std::stoul(a.at(2))), TAG_NO_WORK};
      stream.add_tag(&tag);
    } else if (op == "tab") stream.add_tab();
    else if (op == "eol") stream.add_eol();
    else if (op == "line") stream.add_horizontal_line();
    else if (op == "align") stream.set_alignment(static_cast<Talignment>(std::stoul(arg)));
    else if (op == "direction") stream.set_direction(static_cast<Ttext_direction>(std::stoul(arg)));
    else if (op == "scale") stream.set_scale(std::stoul(a.at(0)), std::stoul(a.at(1)));
    else if (op == "bitmap") stream.add_bitmap(std::stoul(a.at(0)), std::stoul(a.at(1)));
    else if (op == "hot") {
      const tagRECT rect{std::stoi(a.at(0)), std::stoi(a.at(1)), std::stoi(a.at(2)), std::stoi(a.at(3))};
      Tnumeric_array_base* topics = _create_uintarray(0, 16);
      for (size_t i = 4; i < a.size(); ++i) topics->append(std::stoul(a[i]));
      stream.add_hot_spot(&rect, topics);
      topics->DestroySelf();
    } else if (op == "embed") stream.add_embedding(static_cast<Tembedding_id>(std::stoul(a.at(0))), a.at(1));
    else if (op == "page") stream.add_page(std::stoi(arg));
    else if (op == "heading") stream.add_chapter_heading(const_cast<char*>(arg.c_str()));
    else if (op == "block") stream.start_block(std::stoi(arg));
    else if (op == "end_block") stream.end_block(false);
    else if (op == "flush") stream.flush();
    else ADD_FAILURE() << "unknown step " << s;
  }
}

struct Script {
  const char* name;
  const char* steps;
};

// Each script begins a paragraph after the stream's reset, as a render does.
const Script SCRIPTS[] = {
    // Two words in one style: one set_style, one run.
    {"one run", "para:Normal | word:In | word:the | word:beginning | end_para"},
    // A style opened and closed without text sends nothing until text follows.
    {"empty style", "para:Normal | type:3:,,b | end_type:3 | word:God | end_para"},
    // The tag arrives before the blank owed after the word.
    {"tag before the blank", "para:Normal | word:John | tag:12:0:1 | word:answered | end_para"},
    // The styled word goes out in its run; the blank after it opens the next run.
    {"end of a text type", "para:Normal | word:said | type:3:,,,i | word:verily | end_type:3 | word:I | end_para"},
    // Beginning a priority again replaces the style; one end closes it.
    {"same priority twice", "para:Normal | type:4:,,b | type:4:,14 | word:x | end_type:4 | word:y | end_para"},
    // Hebrew in the font layout of "VLDR Hebrew".
    {"hebrew", "para:Normal | word:root | type:3:VLDR Hebrew | word:v[w*b | end_type:3 | suffix:. | end_para"},
    // Punctuation, case modes and an initial style.
    {"punctuation", "initial:Times,11 | para:Poetry | prefix:( | mode:1 | word:there | suffix:, | standalone:- "
                    "| mode:3 | word:lord | infix:' | text:s | suffix:) | end_para"},
    // Markers flush the owed blank with the text; embeddings and pages only from their version on.
    {"markers", "para:Normal | word:a | tab | word:b | eol | word:c | embed:10:Bold | word:d | page:7 "
                "| word:e | align:3 | direction:1 | scale:2:3 | bitmap:4:9 | hot:1:2:3:4:7:8 | line | end_para"},
    // Headings and table cells go straight through, without flushing.
    {"blocks and headings", "para:Normal | word:a | heading:Chapter 3 | block:50 | word:b | end_block | end_para"},
    // Joined paragraphs go on after one blank without a paragraph end.
    {"joined paragraphs", "para:Normal | word:a | type:3:,,b | word:b | join | word:c | end_para"},
};

std::string recorded() {
  set_style_settings(nullptr);
  std::string out;
  for (const Script& script : SCRIPTS)
    for (int32_t version : {0, 1, 2}) {
      Trecording_render_interface ri(version);
      Trender_stream stream;
      stream.set_interface(&ri);
      stream.reset();
      run(stream, script.steps);
      out += "# " + std::string(script.name) + ", version " + std::to_string(version) + "\n" + ri.lines();
    }
  return out;
}

TEST(RenderStream, ScriptsMatchTheirGoldens) {
  bool written = false;
  const std::string difference =
      golden_difference("engine/render/tests/goldens/render_stream.jsonl", recorded(), written);
  if (written) GTEST_SKIP() << "golden written";
  EXPECT_EQ("", difference);
}

TEST(RenderStream, StyleBuilderEntries) {
  set_style_settings(nullptr);
  Tstyle_builder b;
  Tcharacter_style bold;
  const bool yes = true;
  bold.set_bold(&yes);
  b.begin(bold, 5);
  EXPECT_EQ(b.entry_count(), 6u);
  for (uint32_t p = 0; p < 5; ++p) EXPECT_FALSE(b.is_open(p));
  EXPECT_TRUE(b.current().bold());
  b.end(9);  // no opening code: nothing changes
  EXPECT_EQ(b.entry_count(), 6u);
  EXPECT_TRUE(b.current().bold());
  b.end(5);
  EXPECT_FALSE(b.current().bold());
  b.begin(bold, 2);
  b.reset();
  EXPECT_EQ(b.entry_count(), 6u);
  EXPECT_FALSE(b.is_open(2));
}

// The engine's plain-text interface: tabs and line ends are one blank, headings arrive as text
// through the default body, other markers are dropped. A heading does not flush: the word
// gathered before it follows it.
TEST(RenderStream, TextInterfaceCollectsPlainText) {
  Tblob_base* blob = _create_blob(0, 256);
  Ttext_render_interface ri(blob);
  EXPECT_EQ(ri.get_version(), 2);
  Trender_stream stream;
  stream.set_interface(&ri);
  stream.reset();
  run(stream, "para:Normal | word:a | tab | word:b | eol | word:c | heading:Chapter 3 | line | "
              "embed:10:Bold | page:2 | word:d | end_para");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(blob->get_buffer()), blob->size()), "a  b  Chapter 3c d ");
  blob->DestroySelf();
}

}  // namespace
