// The tagged-source renderer fed the calls the engine's renderer makes, as a table of call
// scripts and the markup they give. The catalogue's texts come from a table of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_display/tagged_source_renderer.h"
#include "engine_api/style_api.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

namespace {

// Reference texts and names of a small made-up catalogue: work 2 is "Nave's Topics", topic 7 is
// "Faith"; tags resolve to the tag's work with the kind of their type, verse keys in the high
// 16 bits.
class Tknown_catalogue final : public display::TKavrel_Render_Interface {
 public:
  Tknown_catalogue()
      : TKavrel_Render_Interface(2, [](const Ttag& tag, int32_t& work, uint8_t& kind, int32_t& key) {
          if (tag.type == TAG_VERSES) {
            kind = foundation::DK_Bible;
            key = int32_t(tag.value >> 16);
          }
          if (tag.type == TAG_TOPICS) kind = foundation::DK_Encyclopedia;
          if (tag.type == TAG_STRONGS_NUM) kind = foundation::DK_Lexicon;
          work = tag.reference_work_id == 0xFFFFFFFFu ? -1 : int32_t(tag.reference_work_id);
          return true;
        }) {}

 protected:
  std::string Reference_Text(int32_t work, uint8_t kind, int32_t key) override {
    return std::to_string(work) + "/" + std::to_string(kind) + "/" + std::to_string(key) == "2/11/7" ? "Faith" : "G" + std::to_string(key);
  }
  std::string Work_Full_Name(int32_t work) override { return work == 2 ? "Nave's Topics" : "Work " + std::to_string(work); }
  std::string Name_Table_Entry(int32_t, uint32_t, int32_t index, bool& has_table) override {
    has_table = true;
    return "Name " + std::to_string(index);
  }
  std::string Symbol_Text(int32_t, uint32_t value) override { return "sym" + std::to_string(value); }
  std::string Date_Text(int32_t, int32_t key) override { return "1000 BC-" + std::to_string(key); }
  std::string Question_Text(int32_t, uint32_t value) override { return "Question " + std::to_string(value) + "?"; }
  bool Reads_As_Bible_Reference(const std::string& line) override { return line.rfind("John ", 0) == 0; }
};

// A paragraph style with a name, as the engine hands it.
class Tnamed_style final : public Tparagraph_style_api {
 public:
  explicit Tnamed_style(const char* name) : name_(name) {}
  const char* get_name() const override { return name_; }
 private:
  const char* name_;
};

const uint32_t NO_WORK = 0xFFFFFFFFu;

// Plays a script: "P" paragraph (Normal), "P:Name" paragraph of a style, "E" end paragraph,
// "T:text", "N" line end, "TAB", "V:value" verse tag, "O:value" topic tag, "S:value" Strong's tag,
// "W" words tag, "C" cell, "C:n" cell of n percent, "X" end of cell, "D:1" direction, "G" Greek
// embedding, "R" render complete.
std::string markup(const std::vector<std::string>& script) {
  Tknown_catalogue r;
  Tnamed_style normal(""), heading("Heading");
  for (const std::string& step : script) {
    const std::string op = step.substr(0, step.find(':'));
    const std::string value = step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1);
    if (op == "P") r.begin_paragraph(value.empty() ? &normal : &heading);
    if (op == "E") r.end_paragraph();
    if (op == "T") {
      std::string text = value;
      r.add_text(text.data(), uint32_t(text.size()));
    }
    if (op == "N") r.add_eol();
    if (op == "TAB") r.add_tab();
    if (op == "V") r.add_tag(Ttag{TAG_VERSES, uint32_t(std::stoul(value)) << 16, 0, NO_WORK});
    if (op == "O") r.add_tag(Ttag{TAG_TOPICS, uint32_t(std::stoul(value)), 0, 2});
    if (op == "S") r.add_tag(Ttag{TAG_STRONGS_NUM, uint32_t(std::stoul(value)), 0, 4});
    if (op == "W") r.add_tag(Ttag{TAG_WORDS, 0, 0, 0});
    if (op == "C") {
      const Tnested_block_style cell{{value.empty() ? DISPLAY_Default : DISPLAY_Percentage, value.empty() ? 0 : std::stoi(value)},
                                     {DISPLAY_Default, 0}};
      r.start_block(&cell);
    }
    if (op == "X") r.end_block(false);
    if (op == "D") r.set_direction(std::stoi(value));
    if (op == "G") r.add_embedding(ET_GREEK, nullptr);
    if (op == "GT") {
      std::string word = value;
      r.add_embedding(ET_TT, word.data());
    }
    if (op == "R") r.render_complete();
    if (op == "K") r.add_tag(Ttag{TAG_KEYS, uint32_t(std::stoul(value)), 0, NO_WORK});
    if (op == "Q") r.add_tag(Ttag{TAG_QA, uint32_t(std::stoul(value)), 0, NO_WORK});
    if (op == "Y") r.add_tag(Ttag{TAG_SYMBOL, uint32_t(std::stoul(value)), 0, NO_WORK});
    if (op == "LESSON") r.add_tag(Ttag{TAG_LESSON, 0, 0, NO_WORK});
    if (op == "LOC") r.add_tag(Ttag{TAG_LOCATION, uint32_t(std::stoul(value)), 0, 2});
    if (op == "DATE") r.add_tag(Ttag{TAG_DATE_RANGE, uint32_t(std::stoul(value)), 0, NO_WORK});
    if (op == "RUN") r.add_tag(Ttag{TAG_LAUNCH, uint32_t(std::stoul(value)), 0, NO_WORK});
    if (op == "PAGE") r.add_page(std::stoi(value));
    if (op == "SCALE") r.set_scale(3, 4);
    if (op == "SPOT") {
      const tagRECT spot{1, 2, 3, 4};
      r.add_hot_spot(&spot, nullptr);
    }
    if (op == "POPUP") {
      r.Popup_Renderer = [](int32_t key, const Ttag&, display::TRender_Interface& into) {
        std::string first = "John 3:" + std::to_string(key), second = "see also";
        into.begin_paragraph(nullptr);
        into.add_text(first.data(), uint32_t(first.size()));
        into.begin_paragraph(nullptr);
        into.add_text(second.data(), uint32_t(second.size()));
      };
      r.add_tag(Ttag{TAG_POPUP, 0, 0, NO_WORK});
    }
  }
  return r.Get_Text();
}

TEST(TaggedSource, Table) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      // A "<" of the text is doubled.
      {{"T:a<b"}, "a<<b"},
      // The first paragraph of an empty output has no line break before it; later ones do.
      {{"P", "T:x", "P:Heading", "T:y"}, "<PARAGRAPH:Normal>x\r\n<PARAGRAPH:Heading>y"},
      // A verse tag labelled by the verse text that follows.
      {{"P", "T:see ", "V:5", "T:John 3:16", "E"}, "<PARAGRAPH:Normal>see <BIBLE:John 3:16>"},
      // A topic whose reference text differs from the shown text (which starts with a blank).
      {{"O:7", "T: the faith", "W"},
       "<REFERENCE_WORK:Nave's Topics> <BEGIN_HYPERTEXT><TOPIC:Faith>the faith<END_HYPERTEXT>"},
      {{"S:26", "T:G26", "W", "T: love"}, "<REFERENCE_WORK:Work 4><STRONGS:G26> love"},
      // A link whose shown text is only blanks writes nothing of the link.
      {{"O:7", "T:   ", "W", "T:after"}, "<REFERENCE_WORK:Nave's Topics>after"},
      // Two cells make one table; the first text or line end after the last cell closes it once.
      {{"C", "T:a", "X", "C:40", "T:b", "X", "T:c", "N"},
       "<BEGIN_TABLE><BEGIN_CELL>a<END_CELL><BEGIN_CELL:40>b<END_CELL><END_TABLE>c<NL>"},
      {{"C", "T:a", "X", "N", "TAB"}, "<BEGIN_TABLE><BEGIN_CELL>a<END_CELL><END_TABLE><NL><TAB>"},
      // An open cell is closed by the end of the rendering, and its table with it.
      {{"C", "T:a", "R"}, "<BEGIN_TABLE><BEGIN_CELL>a<END_CELL><END_TABLE>"},
      // No direction tag right after a Greek embedding; after another embedding there is one.
      {{"G", "D:1"}, "<GREEK>"},
      {{"GT:Heading", "D:1", "D:0"}, "<TT:Heading><DIRECTION:RIGHT_TO_LEFT><DIRECTION:LEFT_TO_RIGHT>"},
      // A popup list of the last key tag's key: Bible references as Bible links, other lines as
      // they are.
      {{"K:16", "POPUP"}, "<BEGIN_POPUP_LIST><BIBLE: John 3:16><NL>see also<NL><END_POPUP_LIST>"},
      {{"Q:4", "Y:9", "LESSON"}, "<QUESTION:Question 4?><SYMBOL:sym9><BEGIN_LESSON>"},
      // Location, date and program links take their labels from the rendered work; a program
      // link shows its program whatever text follows.
      {{"LOC:5", "T:Bethel", "W"}, "<REFERENCE_WORK:Nave's Topics><BEGIN_HYPERTEXT><LOCATION:Name 5>Bethel<END_HYPERTEXT>"},
      {{"DATE:3", "T:Exodus", "E"}, "<BEGIN_HYPERTEXT><DATE_RANGE:1000 BC-3>Exodus<END_HYPERTEXT>"},
      {{"RUN:1", "T:ignored", "E"}, "<LAUNCH:Name 1>"},
      // The blanks that begin a program link's first text stand before the link.
      {{"T:Read", "RUN:1", "T: the site", "T: more", "W", "T: today"}, "Read <LAUNCH:Name 1> today"},
      {{"PAGE:2", "SCALE", "SPOT"}, "<PAGE:Name 2><SCALE:3,4><RECTANGLE:1,3,2,4>"},
  };
  for (const auto& [script, expected] : cases) {
    std::string shown;
    for (const std::string& s : script) shown += s + " ";
    EXPECT_EQ(markup(script), expected) << shown;
  }
}

TEST(TaggedSource, WithoutAResolverLinksWriteNothing) {
  display::TKavrel_Render_Interface r(-1);
  r.add_tag(Ttag{TAG_VERSES, 5u << 16, 0, NO_WORK});
  std::string text = "John 3:16";
  r.add_text(text.data(), uint32_t(text.size()));
  r.end_paragraph();
  EXPECT_EQ(r.Get_Text(), "John 3:16");
  r.Clear();
  EXPECT_EQ(r.Get_Text(), "");
}

TEST(TaggedSource, ImagesAreWrittenWithTheirPixels) {
  Tknown_catalogue r;
  // Red 0x11, green 0x22, blue 0x33 (red in the low byte): written blue, green, red, 0.
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(2, 1, 0x00332211);
  r.Add_Bitmap_Handle(bitmap);
  const std::string expected = std::string("<IMAGE=/RW=\"Nave's Topics\"/WIDTH=2/HEIGHT=1/BITSPIXEL=32/LENGTH=8 ") +
                               std::string("\x33\x22\x11\0\x33\x22\x11\0", 8) + ">";
  EXPECT_EQ(r.Get_Text(), expected);
}

}  // namespace
