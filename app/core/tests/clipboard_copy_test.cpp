// Copies to the clipboard, replacing or appending (with the confirmation and its "don't ask
// again"), and the joining of two rich texts (the readable fixtures merge_first.rtf and
// merge_second.rtf), on Qt's offscreen clipboard with a message box and an option store of the
// test's own.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <fstream>
#include <map>
#include <sstream>

#include "app_core/clipboard_copy.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/plain_rich_text.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_status.h"
#include "app_core/reference_copy.h"
#include "app_core/rtf_merge.h"
#include "pane_test_support.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/app/core/tests/fixtures/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Options kept in memory: what Save_Preference wrote.
class Tmemory_store final : public app_core::TOption_Store {
 public:
  bool Read_Value(int32_t, int32_t, const std::string& name, int32_t& type, std::string& bytes) override {
    const auto found = values.find(name);
    if (found == values.end()) return false;
    type = app_core::STORED_TEXT;
    bytes = found->second;
    return true;
  }
  void Write_Boolean(int32_t, int32_t, const std::string& name, bool value) override { values[name] = value ? "true" : "false"; }
  void Write_Integer(int32_t, int32_t, const std::string& name, int32_t value) override { values[name] = std::to_string(value); }
  void Write_String(int32_t, int32_t, const std::string& name, const std::string& text) override { values[name] = text; }
  void Write_Binary(int32_t, int32_t, const std::string& name, const std::string& bytes) override { values[name] = bytes; }
  void Delete_Value(int32_t, int32_t, const std::string& name) override { values.erase(name); }
  std::map<std::string, std::string> values;
};

// A message box that records each question and answers as told, ticking its check box when told.
class Tanswering_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help, const std::string& check,
                           bool yes_no, int32_t kind, bool& ticked, int32_t icon) override {
    asked.push_back(caption + "|" + text + "|" + std::to_string(help) + "|" + check + "|" + std::to_string(yes_no) +
                    "|" + std::to_string(kind) + "|" + std::to_string(icon));
    ticked = tick;
    return answer;
  }
  std::vector<std::string> asked;
  int32_t answer = app_core::RESULT_YES;
  bool tick = false;
};

class Clipboard : public pane_test::Tpane_world {
 protected:
  Clipboard() {
    previous_box = app_core::Set_Message_Box_Face(&box);
    app_core::Use_Option_Store(&store);
    app_core::Clear_Copy_State();
    QGuiApplication::clipboard()->clear();
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Confirm_Append = true;
    app_core::Preferences().Clipboard_Message = false;
  }
  ~Clipboard() override {
    app_core::Preferences().Clipboard_Append = false;
    app_core::Use_Option_Store(nullptr);
    app_core::Set_Message_Box_Face(previous_box);
  }
  static std::string Text() { return QGuiApplication::clipboard()->text().toStdString(); }
  static std::string Data(const char* type) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(type).toStdString() : std::string();
  }
  Tanswering_box box;
  app_core::TMessage_Box_Face* previous_box = nullptr;
  Tmemory_store store;
};

const char* const CONFIRMATION =
    "Confirm|The clipboard is set to Append Mode, and already contains other material.  Are you sure you want to add "
    "this text to it?|32000|Don't ask this question again|1|6|32";

// Each copy of a run, with what the clipboard then holds and whether the copy asked first.
TEST_F(Clipboard, CopiesReplaceOrAppendAsThePreferencesSay) {
  struct Tcopy {
    std::string text;
    std::string expected;  // the clipboard's text afterwards
    bool asked;
  };
  struct Tcase {
    const char* name;
    bool append, confirm;
    int32_t answer;
    bool tick;
    std::vector<Tcopy> copies;
    bool confirm_after;
  } cases[] = {
      {"replacing", false, true, app_core::RESULT_YES, false, {{"one", "one", false}, {"two", "two", false}}, true},
      {"appending to an empty clipboard asks nothing and adds no line break",
       true, true, app_core::RESULT_YES, false, {{"one", "one", false}}, true},
      {"appending asks each time while the question stays on",
       true, true, app_core::RESULT_YES, false,
       {{"one", "one", false}, {"two", "one\r\ntwo", true}, {"three", "one\r\ntwo\r\nthree", true}}, true},
      {"don't ask again: the later copies append without asking",
       true, true, app_core::RESULT_YES, true,
       {{"one", "one", false}, {"two", "one\r\ntwo", true}, {"three", "one\r\ntwo\r\nthree", false}}, false},
      {"a declined append leaves the clipboard as it was",
       true, true, app_core::RESULT_NO, true, {{"one", "one", false}, {"two", "one", true}}, true},
      {"appending without confirmation", true, false, app_core::RESULT_NO, false,
       {{"one", "one", false}, {"two", "one\r\ntwo", false}}, false},
      {"a digit that a letter follows gets a blank", false, true, app_core::RESULT_YES, false,
       {{"1John 2\"x\" 3:16", "1 John 2 \"x\" 3:16", false}}, true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    QGuiApplication::clipboard()->clear();
    app_core::Clear_Copy_State();
    store.values.clear();
    app_core::Preferences().Clipboard_Append = c.append;
    app_core::Preferences().Clipboard_Confirm_Append = c.confirm;
    box.answer = c.answer;
    box.tick = c.tick;
    for (const Tcopy& copy : c.copies) {
      box.asked.clear();
      const int32_t count = app_core::Program_Status_Values().Clipboard_Count;
      app_core::Copy_To_Clipboard(copy.text);
      EXPECT_EQ(Text(), copy.expected) << copy.text;
      EXPECT_EQ(box.asked, copy.asked ? std::vector<std::string>{CONFIRMATION} : std::vector<std::string>{}) << copy.text;
      const bool declined = copy.asked && c.answer != app_core::RESULT_YES;
      EXPECT_EQ(app_core::Program_Status_Values().Clipboard_Count, count + (declined ? 0 : 1)) << copy.text;
      if (!declined) EXPECT_EQ(app_core::Last_Clipboard_Text(), copy.expected);
    }
    EXPECT_EQ(app_core::Preferences().Clipboard_Confirm_Append, c.confirm_after);
    // Only a ticked "don't ask again" stores the switched-off question.
    EXPECT_EQ(store.values.count("Clipboard\\Confirm append") == 1, c.confirm && !c.confirm_after);
  }
}

// Every copy is announced to the windows, and "Clipboard\Message" reports it.
TEST_F(Clipboard, ACopyIsAnnouncedAndReported) {
  QWidget main;
  app_core::Set_Main_Window(&main);
  app_core::Preferences().Clipboard_Message = true;
  app_core::Copy_To_Clipboard("one");
  app_core::Preferences().Clipboard_Append = true;
  app_core::Preferences().Clipboard_Confirm_Append = false;
  app_core::Copy_To_Clipboard("two");
  // An empty copy that replaces reports nothing.
  app_core::Preferences().Clipboard_Append = false;
  app_core::Copy_To_Clipboard("");
  app_core::Set_Main_Window(nullptr);
  EXPECT_EQ(box.asked, (std::vector<std::string>{"|Copy to clipboard complete|0||0|1|0",
                                                 "|Append to clipboard complete|0||0|1|0"}));
  int32_t notices = 0;
  for (const pane_test::Tcarrier::Tsent& sent : carrier.sent)
    if (sent.control == &main && sent.index == app_core::VLDR_MESSAGE_CLIPBOARD_CHANGE_NOTICE) ++notices;
  EXPECT_EQ(notices, 3);
}

// Appending joins the rich texts and the program texts of the copies.
TEST_F(Clipboard, AppendingJoinsTheRichAndProgramForms) {
  app_core::Preferences().Clipboard_Append = true;
  app_core::Preferences().Clipboard_Confirm_Append = false;
  const std::string first = Fixture("merge_first.rtf"), second = Fixture("merge_second.rtf");
  app_core::Copy_To_Clipboard("one", first, "<P>one");
  EXPECT_EQ(Data("text/rtf"), first);
  app_core::Copy_To_Clipboard("two", second, "<P>two");
  EXPECT_EQ(Data("text/rtf"), app_core::Merge_RTF(first, second));
  EXPECT_EQ(app_core::Last_Copy_RTF(), app_core::Merge_RTF(first, second));
  EXPECT_EQ(Data(app_core::PROGRAM_CLIPBOARD_FORMAT), "<P>one\r\n<P>two");
}

// The put-back replaces whatever another program left, with all three forms of the kept copy,
// even in append mode; without a kept copy it changes nothing.
TEST_F(Clipboard, ThePutBackReplacesTheClipboardWithTheKeptCopy) {
  EXPECT_FALSE(app_core::Put_Back_Last_Copy());
  EXPECT_EQ(Text(), "");
  app_core::Preferences().Clipboard_Append = true;
  app_core::Preferences().Clipboard_Confirm_Append = false;
  const std::string first = Fixture("merge_first.rtf"), second = Fixture("merge_second.rtf");
  app_core::Copy_To_Clipboard("one", first, "<P>one");
  app_core::Copy_To_Clipboard("two", second, "<P>two");
  QGuiApplication::clipboard()->setText("foreign");
  const int32_t count = app_core::Program_Status_Values().Clipboard_Count;
  box.asked.clear();
  ASSERT_TRUE(app_core::Put_Back_Last_Copy());
  EXPECT_EQ(Text(), "one\r\ntwo");
  EXPECT_EQ(Data("text/rtf"), app_core::Merge_RTF(first, second));
  EXPECT_EQ(Data(app_core::PROGRAM_CLIPBOARD_FORMAT), "<P>one\r\n<P>two");
  EXPECT_EQ(app_core::Last_Clipboard_Text(), "one\r\ntwo");
  EXPECT_EQ(app_core::Program_Status_Values().Clipboard_Count, count + 1);
  EXPECT_TRUE(box.asked.empty()) << "a put-back appends nothing, so asks nothing";
  // A second put-back gives the same again, not the copy twice.
  ASSERT_TRUE(app_core::Put_Back_Last_Copy());
  EXPECT_EQ(Text(), "one\r\ntwo");
}

// A picture replacing a picture asks first while "Clipboard\Message" is on; a ticked box turns
// the question off and stores it.
TEST_F(Clipboard, APictureReplacingAPictureAsksFirst) {
  const char* const question =
      "WARNING|This copy action will replace the current contents of the Clipboard.  Continue?|5200|Don't ask this "
      "question again|1|6|0";
  QImage red(4, 3, QImage::Format_RGB32), blue(4, 3, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  struct Tcase {
    const char* name;
    int32_t answer;
    bool tick;
    bool copied, message_after;
  } cases[] = {
      {"declined", app_core::RESULT_NO, false, false, true},
      {"yes", app_core::RESULT_YES, false, true, true},
      {"yes, don't ask again", app_core::RESULT_YES, true, true, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    app_core::Preferences().Clipboard_Message = false;
    store.values.clear();
    ASSERT_TRUE(app_core::Copy_Bitmap_To_Clipboard(red));
    app_core::Preferences().Clipboard_Message = true;
    box.asked.clear();
    box.answer = c.answer;
    box.tick = c.tick;
    EXPECT_EQ(app_core::Copy_Bitmap_To_Clipboard(blue), c.copied);
    EXPECT_EQ(box.asked, std::vector<std::string>{question});
    const QImage held = QGuiApplication::clipboard()->image();
    EXPECT_EQ(held.pixelColor(0, 0), c.copied ? QColor(Qt::blue) : QColor(Qt::red));
    EXPECT_EQ(app_core::Last_Copied_Bitmap().pixelColor(0, 0), c.copied ? QColor(Qt::blue) : QColor(Qt::red));
    EXPECT_FALSE(Data(app_core::PROGRAM_BITMAP_CLIPBOARD_FORMAT).empty());
    EXPECT_EQ(app_core::Preferences().Clipboard_Message, c.message_after);
    EXPECT_EQ(store.values.count("Clipboard\\Message"), c.message_after ? 0u : 1u);
  }
  app_core::Preferences().Clipboard_Message = false;
}

TEST(RichText, TokensAreRunsOfWordCharactersOrSingleCharacters) {
  struct Tcase {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"{\\rtf1 \\ansi {\\fonttbl", {"{", "\\rtf1", "\\ansi", "{", "\\fonttbl"}},
      {"\\f0\\froman Times;}", {"\\f0\\froman", "Times", ";", "}"}},
      {"   ", {}},
  };
  for (const Tcase& c : cases) {
    std::vector<std::string> tokens;
    size_t position = 1;
    for (std::string token = app_core::Next_RTF_Token(c.text, position); !token.empty();
         token = app_core::Next_RTF_Token(c.text, position))
      tokens.push_back(token);
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
}

// A copied text becomes one rich-text document in the program's code page, a paragraph per line.
TEST(RichText, APlainTextBecomesADocumentWithAParagraphPerLine) {
  const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
  struct Tcase {
    std::string text, body;
  } cases[] = {
      {"", ""},
      {"John 3:16\r\nFor God\r\n", "John 3:16\\par\nFor God\\par\n"},
      // A lone line feed and a lone carriage return each end a line; CR LF ends one.
      {"a\nb\rc\r\n\r\nd", "a\\par\nb\\par\nc\\par\n\\par\nd"},
      {"\tverse", "\\tab verse"},
      {"{x} \\ y", "\\{x\\} \\\\ y"},
      // Bytes from 0x80 up in hexadecimal (the pilcrow, an e acute); other control bytes go.
      {"\xB6 caf\xE9\x01\x1F.", "\\'b6 caf\\'e9."},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Plain_Rich_Text(c.text), head + c.body + "}") << c.text;
}

TEST(RichText, MergingJoinsTheFontAndColourTables) {
  const std::string first = Fixture("merge_first.rtf"), second = Fixture("merge_second.rtf");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const std::string fonts =
      "{\\fonttbl {\\f0 \\froman Times New Roman;}{\\f1 \\fswiss Arial;}{\\f2 \\fmodern Courier New;}}";
  const std::string colours = "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  struct Tcase {
    const char* name;
    std::string first, second, expected;
  } cases[] = {
      // Arial and Times keep the first document's numbers, Courier New is appended as \f2; blue
      // is appended as colour 2; \fs24, \fi360 and the field pass unchanged.
      {"two fixtures", first, second,
       "{\\rtf1\\ansi\\ansicpg1252\\deff0" + fonts + "\n" + colours +
           "\n\\f0\\fs24 In the beginning \\cf1 God\\cf0  created.\\par\n"
           "\n\n\\f0\\fs24\\fi360 For God \\f2 so\\f1  loved {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt the "
           "world}}\\cb1 .\\cf2 \\{x\\}\\cf1 y\\par\n}"},
      // The same fonts: one entry each, the references keep their numbers.
      {"same fonts", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a}", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 b}",
       "{\\rtf1{\\fonttbl {\\f0 Arial;}}\\f0 a\\f0 b}"},
      // A first document without tables gets the second's after its header words.
      {"no tables in the first", "{\\rtf1\\ansi a}", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 b}",
       "{\\rtf1\\ansi {\\fonttbl {\\f0 Arial;}}a\\f0 b}"},
      {"an empty first", "", "{\\rtf1 b}", "{\\rtf1 b}"},
      {"a reference past the table stays", "{\\rtf1{\\fonttbl{\\f0 A;}}a}", "{\\rtf1{\\fonttbl{\\f0 B;}}\\f7 b}",
       "{\\rtf1{\\fonttbl {\\f0 A;}{\\f1 B;}}a\\f7 b}"},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Merge_RTF(c.first, c.second), c.expected) << c.name;
  // Damaged documents (unclosed groups and tables, a control word at the very end) still merge.
  for (const char* damaged : {"{\\rtf1{\\fonttbl{\\f0 A;}", "{\\f", "\\", "{\\colortbl ;\\red", "}}{{"}) {
    EXPECT_NO_THROW(app_core::Merge_RTF(damaged, damaged)) << damaged;
    EXPECT_NO_THROW(app_core::Merge_RTF(first, damaged)) << damaged;
    EXPECT_NO_THROW(app_core::Merge_RTF(damaged, second)) << damaged;
  }
}

}  // namespace
