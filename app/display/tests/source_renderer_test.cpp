// The source writer's parts that need no engine: the file's render interface (lines, paragraphs
// and marks), the footnote-set numbering words, safe file names, and the files written beside
// the source with the overwrite answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_display/source_renderer.h"
#include "platform/test_support.h"

namespace {

using display::TOverwrite_Answer;

// Plays a script of calls into the interface over a memory file and gives the bytes written:
// "P" begins a paragraph, "E" ends the line, "T:text" sends text, "Z:text" sends it as a
// zero-ended text with more after its zero, "L:line" writes a line, "M:mark" marks a paragraph
// start.
std::string written(const std::vector<std::string>& script) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
  {
    display::TSource_Render_Interface out(file);
    for (const std::string& step : script) {
      const std::string value = step.size() > 2 ? step.substr(2) : std::string();
      switch (step[0]) {
        case 'P': out.begin_paragraph(nullptr); break;
        case 'E': out.End_Line(); break;
        case 'T': out.add_text(const_cast<char*>(value.c_str()), uint32_t(value.size())); break;
        case 'Z': {
          std::string zero_ended = value + std::string(1, '\0') + "after";
          out.add_text(zero_ended.data(), 0xFFFFFFFFu);
          break;
        }
        case 'L': out.Write_Line(value); break;
        case 'M': out.Mark_Paragraph_Start(value); break;
      }
    }
    EXPECT_FALSE(out.Failed());
  }
  std::fclose(file);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(SourceRenderInterface, ParagraphsAreLinesAndPiecesJoin) {
  struct Case {
    std::vector<std::string> script;
    std::string file;
  } cases[] = {
      // A paragraph directive stays on one line with the text after it.
      {{"P", "T:<PARAGRAPH:Heading>", "T:The title", "E"}, "<PARAGRAPH:Heading>The title\r\n"},
      // The pieces of one paragraph (a run in another language) make one line.
      {{"P", "T:(Greek - ", "T:<GREEK>logos<ENGLISH>", "T:)", "E"}, "(Greek - <GREEK>logos<ENGLISH>)\r\n"},
      {{"P", "T:a", "P", "T:b", "E"}, "a\r\nb\r\n"},
      // A line of the writer's own ends the open paragraph first.
      {{"T:text", "L:#BIBLE:John 3:16", "L:"}, "text\r\n#BIBLE:John 3:16\r\n\r\n"},
      {{"Z:abc", "E"}, "abc\r\n"},
      // Nothing sent, nothing written; ending no line writes nothing.
      {{"P", "E", "E"}, ""},
      // A verse that starts a paragraph carries the paragraph tag, unless its text opens one.
      {{"M:<PP>", "T:In the beginning", "T: God", "E"}, "<PP>In the beginning God\r\n"},
      {{"M:<PP>", "T:<PARAGRAPH:Heading>Psalm", "E"}, "<PARAGRAPH:Heading>Psalm\r\n"},
      {{"M:<PP>", "M:", "T:x", "E"}, "x\r\n"},
      // Text whose line starts with the directive character has it doubled; inside a line not.
      {{"P", "T:#INCLUDE: x", "T: #2", "E", "L:#BIBLE:John 1:1"}, "##INCLUDE: x #2\r\n#BIBLE:John 1:1\r\n"},
      {{"M:<PP>", "T:#1", "E"}, "<PP>#1\r\n"},
      // A line of the writer's own stays one line: a name from the work cannot add a directive.
      {{"L:#AUTHOR:a\r\n#INCLUDE: x\n#END"}, "#AUTHOR:a  #INCLUDE: x #END\r\n"},
  };
  for (const Case& c : cases) {
    std::string script;
    for (const std::string& s : c.script) script += s + " | ";
    EXPECT_EQ(written(c.script), c.file) << script;
  }
}

TEST(SourceRenderer, FootnoteSetNumberingWords) {
  const std::pair<int32_t, std::string> cases[] = {
      {-1, ""},          {0, "ARABIC"},      {1, "ROMAN"},          {2, "ROMAN_UPPER"}, {3, "ALPHA"},
      {4, "ALPHA_UPPER"}, {5 + 65 * 65536, "SYMBOL=A"}, {5 + 42 * 65536, "SYMBOL=*"}, {6, ""},
      // Only the low 16 bits choose the word.
      {1 + 7 * 65536, "ROMAN"},
  };
  for (const auto& [value, word] : cases) EXPECT_EQ(display::Footnote_Set_Numbering(value), word) << value;
}

TEST(SourceRenderer, FileNamesFromAWorkStayInTheFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"Map0", "Map0"},
      {"..\\..\\x", "x"},
      {"../../etc/passwd", "passwd"},
      {"C:pic.bmp", "pic.bmp"},
      {"a b?*.bmp", "a_b__.bmp"},
      {"Psalm-23_old.mid", "Psalm-23_old.mid"},
      {"..", ""},
      {"dir\\.", ""},
      {"", ""},
      {"\xE9t\xE9.bmp", "_t_.bmp"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(display::Safe_Export_File_Name(name), safe) << name;
}

TEST(SourceRenderer, BitmapFileNamesComeFromTheTableOrTheNamesAndNumbers) {
  const std::vector<std::string> names = {"Map", "..\\..\\x", "Canaan"};
  EXPECT_EQ(display::Bitmap_File_Names(names, nullptr), (std::vector<std::string>{"Map0", "..\\..\\x1", "Canaan2"}));
  const std::vector<std::string> table = {"map.bmp", "x.bmp", "canaan.bmp"};
  EXPECT_EQ(display::Bitmap_File_Names(names, &table), table);
  // The names are made safe where the files are written.
  EXPECT_EQ(display::Safe_Export_File_Name(display::Bitmap_File_Names(names, nullptr)[1]), "x1");
}

TEST(SourceRenderer, SongFileNamesComeFromTheListOrTheNames) {
  const std::vector<std::string> names = {"Amazing Grace", "Doxology"};
  EXPECT_EQ(display::Song_File_Names(names, {}), names);
  EXPECT_EQ(display::Song_File_Names(names, {".mid", "praise.mid"}),
            (std::vector<std::string>{"Amazing Grace.mid", "praise.mid"}));
  // A list shorter than the names leaves the rest without a file name.
  EXPECT_EQ(display::Song_File_Names(names, {"grace.mid"}), (std::vector<std::string>{"grace.mid", ""}));
}

// Answers the overwrite question from a script and keeps what it was told.
class Tscripted_prompts final : public display::TSource_Export_Prompts {
 public:
  explicit Tscripted_prompts(std::vector<TOverwrite_Answer> answers) : answers_(std::move(answers)) {}
  void Show_Message(const std::string& text, int32_t) override { messages.push_back(text); }
  TOverwrite_Answer Ask_Overwrite(const std::string& file) override {
    asked.push_back(std::filesystem::path(file).filename().string());
    if (answers_.empty()) return TOverwrite_Answer::Cancel;
    const TOverwrite_Answer answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
  }
  std::vector<std::string> messages, asked;

 private:
  std::vector<TOverwrite_Answer> answers_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SourceRenderer, OverwriteAnswersHoldForTheRestOfTheRun) {
  using A = TOverwrite_Answer;
  struct Case {
    std::vector<A> answers;
    std::vector<std::string> asked;
    std::string a, b, c, d;  // the four files afterwards
  } cases[] = {
      {{A::No_To_All}, {"a"}, "old", "old", "old", "new"},
      {{A::Yes_To_All}, {"a"}, "new", "new", "new", "new"},
      {{A::No, A::Yes, A::No}, {"a", "b", "c"}, "old", "new", "old", "new"},
      // Cancel stops the files: nothing after it is written, not even a new file.
      {{A::Yes, A::Cancel}, {"a", "b"}, "new", "old", "old", "(none)"},
  };
  for (const Case& c : cases) {
    platform::MemoryFolder folder;
    std::string path = folder.native("");
    path.pop_back();
    for (const char* name : {"a", "b", "c"}) std::ofstream(folder.native(name)) << "old";
    Tscripted_prompts prompts(c.answers);
    display::TExport_Files files(path, prompts);
    bool going = true;
    for (const char* name : {"a", "b", "c", "d"})
      if (going) going = files.Write(name, "new");
    EXPECT_EQ(prompts.asked, c.asked);
    EXPECT_EQ(contents(folder.native("a")), c.a);
    EXPECT_EQ(contents(folder.native("b")), c.b);
    EXPECT_EQ(contents(folder.native("c")), c.c);
    EXPECT_EQ(contents(folder.native("d")), c.d);
  }
}

TEST(SourceRenderer, AFileNameThatLeavesTheFolderIsWrittenByItsBaseNameOrRefused) {
  platform::MemoryFolder outer;
  std::filesystem::create_directories(outer.native("out/inner"));
  Tscripted_prompts prompts({});
  display::TExport_Files files(outer.native("out/inner"), prompts);
  EXPECT_TRUE(files.Write("..\\..\\x", "picture"));
  EXPECT_TRUE(files.Write("../../y", "song"));
  EXPECT_EQ(contents(outer.native("out/inner/x")), "picture");
  EXPECT_EQ(contents(outer.native("out/inner/y")), "song");
  EXPECT_FALSE(std::filesystem::exists(outer.native("x")));
  EXPECT_FALSE(std::filesystem::exists(outer.native("y")));
  // A name with nothing usable left is refused with a message, and the run goes on.
  EXPECT_TRUE(files.Write("..", "nothing"));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].find("Refused"), std::string::npos) << prompts.messages[0];
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outer.native("out/inner")),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
