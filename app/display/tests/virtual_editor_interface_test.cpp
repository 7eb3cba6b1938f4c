// The virtual editor through its interface, made by the editor face: what it answers without a
// data source, the scroll reason after a reload, focusing a tag on a key that cannot be loaded,
// and the text of the loaded window only.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_face.h"
#include "app_display/string_list.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "display_test_support.h"
#include "virtual_editor_sources.h"

namespace {

using namespace display;

struct TFace_Deleter {
  void operator()(TAbstract_Virtual_Editor* editor) const { Delete_Object(editor); }
};
using TFace = std::unique_ptr<TAbstract_Virtual_Editor, TFace_Deleter>;

TFace Made_Face(int width, int height) {
  display_test::App();
  TFace face(Create_Virtual_Editor());
  TVirtual_Editor& form = *static_cast<TVirtual_Editor_Interface&>(*face).Virtual_Editor();
  form.resize(width, height);
  form.show();
  QApplication::processEvents();
  return face;
}

// Notes at every tenth key with a gap at 41-44: each note after its key tag carries an
// annotations tag with the key's value, so that a tag other than the key's own can be focused.
class TAnnotated_Keys : public TSparse_Keys {
 public:
  using TSparse_Keys::TSparse_Keys;
  bool Render(TRender_Interface* ri) override {
    TSparse_Keys::Render(ri);
    ri->add_tag(Ttag{TAG_ANNOTATIONS, Get_Key(), 0, 0});
    std::string text = " (annotated)";
    ri->add_text(text.data(), uint32_t(text.size()));
    return true;
  }
};

std::vector<uint32_t> Keys_With_Gaps() {
  std::vector<uint32_t> keys;
  for (uint32_t k = 0; k <= 400; k += 10) keys.push_back(k);
  keys.insert(keys.begin() + 5, 45);  // 0 .. 40, 45, 50 ..
  return keys;
}

TEST(VirtualEditorInterface, WithoutADataSource) {
  TFace face = Made_Face(300, 200);
  EXPECT_EQ(face->Version(), 10000);
  std::string name;
  face->Class_Name(name);
  EXPECT_EQ(name, "TVirtual_Editor");
  EXPECT_EQ(face->Get_Data_Source(), nullptr);
  EXPECT_EQ(face->Get_Key(), 0u);
  EXPECT_FALSE(face->Get_Paragraph_Key_Synch());
  try {
    face->Set_Paragraph_Key_Synch(true);
    ADD_FAILURE() << "no exception";
  } catch (const EVirtual_Editor& e) {
    EXPECT_STREQ(e.what(), "Setting Paragraph_Key_Synch on Virtual Editor with no data source");
  }
  EXPECT_TRUE(face->Single_Key());
  EXPECT_FALSE(face->Key_Out_Of_Range(5));
  EXPECT_EQ(face->Find_Key_Tag(5), -1);
  TTag tag{};
  tag.type = TAG_ANNOTATIONS;
  EXPECT_EQ(face->Focus_Tag(5, tag), 0);
  // Not placed in a host window: visibility is not the interface's to change.
  QWidget* form = face->Get_Handle();
  form->hide();
  face->Set_Visible(true);
  EXPECT_FALSE(form->isVisible());
}

TEST(VirtualEditorInterface, ScrollReasonIsOneUntilTheWindowScrolls) {
  TFace face = Made_Face(300, 120);
  TAnnotated_Keys source(Keys_With_Gaps());
  face->Set_Keep_Count(3);
  face->Set_Data_Source(&source);
  EXPECT_EQ(face->Get_Scroll_Reason(), 1);
  face->Execute_Command(COMMAND_Scroll_Line_Down);
  EXPECT_EQ(face->Get_Scroll_Reason(), SCROLL_Line_Down);
  // A reload starts over.
  face->Set_Key(300);
  EXPECT_EQ(face->Get_Scroll_Reason(), 1);
  EXPECT_EQ(face->Get_Key(), 300u);
}

TEST(VirtualEditorInterface, FocusTagOnAKeyThatCannotBeLoaded) {
  TFace face = Made_Face(300, 200);
  TAnnotated_Keys source(Keys_With_Gaps());
  face->Set_Keep_Count(3);
  face->Set_Data_Source(&source);
  face->Set_Key(45);
  const int32_t caret = face->Get_Absolute_Caret_Position();
  ASSERT_EQ(face->Get_Caret_Key(), 45u);
  struct Case {
    uint32_t key;
    int32_t answer;
  };
  // 48 has no note (the source lands on 45); 300 lies below the window and is loaded.
  const Case cases[] = {{48, 0}, {300, 1}};
  for (const Case& c : cases) {
    const TTag tag{TAG_ANNOTATIONS, c.key, 0, 0};
    EXPECT_EQ(face->Focus_Tag(c.key, tag), c.answer) << c.key;
    if (c.answer == 0) {
      EXPECT_EQ(face->Get_Absolute_Caret_Position(), caret) << c.key;
      EXPECT_EQ(face->Get_Caret_Key(), 45u) << c.key;
    } else {
      // The caret stands just after the focused tag.
      TTag at{};
      face->Tag_At(face->Get_Absolute_Caret_Position() - 1, at);
      EXPECT_EQ(at.type, TAG_ANNOTATIONS) << c.key;
      EXPECT_EQ(at.value, c.key) << c.key;
      EXPECT_EQ(face->Get_Caret_Key(), c.key);
    }
  }
}

TEST(VirtualEditorInterface, TextIsTheLoadedWindowOnly) {
  TString_List lines;
  for (int n = 0; n < 400; ++n) lines.Add("Line number " + std::to_string(n) + " of the list");
  TCounted_Lines source(&lines);
  TFace face = Made_Face(300, 200);
  face->Set_Keep_Count(3);
  face->Set_Data_Source(&source);
  const std::string text = face->Get_Text();
  const int32_t paragraphs = face->Paragraph_Count();
  ASSERT_GT(paragraphs, 3);
  EXPECT_LT(paragraphs, 40);
  EXPECT_NE(text.find("Line number 0 of the list"), std::string::npos);
  const std::string last_loaded = "Line number " + std::to_string(face->Paragraph_Key(paragraphs - 1)) + " of the list";
  EXPECT_NE(text.find(last_loaded), std::string::npos);
  const std::string next = "Line number " + std::to_string(face->Paragraph_Key(paragraphs - 1) + 1) + " of the list";
  EXPECT_EQ(text.find(next), std::string::npos);
  EXPECT_EQ(text.find("Line number 399 "), std::string::npos);
  // The text answered is kept until the next call.
  const char* kept = face->Get_Text();
  EXPECT_EQ(std::string(kept), text);
}

// The key of an offset is that of the nearest key tag at or before it: the tag's own offset
// belongs to its key, not to the paragraph before.
TEST(VirtualEditorInterface, KeyOfOffsetCountsTheTagAtTheOffset) {
  TFace face = Made_Face(300, 400);
  TAnnotated_Keys source(Keys_With_Gaps());
  face->Set_Data_Source(&source);
  face->Set_Key(60);
  ASSERT_GT(face->Paragraph_Of_Key(60), 0) << "the key before is loaded too";
  struct Case {
    int32_t shift;  // from the key tag's offset
    uint32_t key;
  };
  for (uint32_t key : {50u, 60u, 70u}) {
    const int32_t tag = face->Find_Key_Tag(key);
    ASSERT_GE(tag, 0) << key;
    for (const Case& c : {Case{0, key}, Case{1, key}, Case{5, key}})
      EXPECT_EQ(face->Key_Of_Offset(tag + c.shift), c.key) << key << " +" << c.shift;
    if (TDisplay::Position_Offset(tag) > 0) EXPECT_NE(face->Key_Of_Offset(tag - 1), key);
  }
}

// A selection's end key names the key of its last selected character: an end at the very start of
// a paragraph selects none of its text, so the end key is that of the paragraph before; an end
// inside the paragraph's text names its own key.
TEST(VirtualEditorInterface, ASelectionEndingWhereAParagraphBeginsEndsInThePriorKey) {
  TFace face = Made_Face(300, 400);
  TAnnotated_Keys source(Keys_With_Gaps());
  face->Set_Data_Source(&source);
  face->Set_Key(60);
  const int32_t from = face->Find_Key_Tag(50), next = face->Paragraph_Of_Key(70);
  ASSERT_GE(from, 0);
  ASSERT_GT(next, 0);
  struct Case {
    int32_t end;
    uint32_t end_key;
  } cases[] = {
      {TDisplay::Make_Position(next, 0), 60},
      {TDisplay::Make_Position(next, 3), 70},
      {TDisplay::Make_Position(next - 1, 3), 60},
  };
  for (const Case& c : cases) {
    face->Set_Selection_Range(0, from, c.end);
    EXPECT_EQ(face->Get_Selection_Start_Key(0), 50u) << std::hex << c.end;
    EXPECT_EQ(face->Get_Selection_End_Key(0), c.end_key) << std::hex << c.end;
  }
}

// The tag searches through the interface: forward and back by type, loading as they go; the
// invalid type raises; an invalid key for the restriction is reported and the form goes on.
TEST(VirtualEditorInterface, TagSearchesAndTheirRefusals) {
  TFace face = Made_Face(300, 200);
  TAnnotated_Keys source(Keys_With_Gaps());
  face->Set_Keep_Count(3);
  face->Set_Data_Source(&source);
  // Forward from the start: the annotations tags of keys 0, 10, ... in turn, loading below the
  // window when the loaded text has no more.
  int32_t at = 0;
  std::vector<uint32_t> found;
  for (int n = 0; n < 12; ++n) {
    at = face->Next_Like_Tag(TAG_ANNOTATIONS, at);
    ASSERT_GE(at, 0) << n;
    TTag tag{};
    face->Tag_At(at, tag);
    found.push_back(tag.value);
    ++at;
  }
  EXPECT_EQ(found, (std::vector<uint32_t>{0, 10, 20, 30, 40, 45, 50, 60, 70, 80, 90, 100}));
  // Back from the key tag of 60 to the annotations tag of 50; with a limit above it, none.
  const int32_t tag_60 = face->Find_Key_Tag(60);
  const int32_t back = face->Previous_Like_Tag(TAG_ANNOTATIONS, 0, tag_60);
  TTag tag{};
  face->Tag_At(back, tag);
  EXPECT_EQ(tag.value, 50u);
  EXPECT_EQ(face->Previous_Like_Tag(TAG_ANNOTATIONS, back + 1, tag_60), -1);
  struct Refusal {
    const char* message;
    std::function<void()> call;
  };
  const Refusal refusals[] = {
      {"Next_Like_Tag called for Tag_Invalid", [&] { face->Next_Like_Tag(TAG_INVALID, 0); }},
      {"Previous_Like_Tag called for Tag_Invalid", [&] { face->Previous_Like_Tag(TAG_INVALID, -1, 0); }},
  };
  for (const Refusal& r : refusals) {
    try {
      r.call();
      ADD_FAILURE() << r.message;
    } catch (const EVirtual_Editor& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
  // Both reports reach the logger: the invalid key as a report of kind 1, then the key outside
  // the source's range through the logger's own operation for it, with the range's ends.
  class TRecording_Logger : public TWindows_Logger {
   public:
    bool Tracing() override { return false; }
    void End_Trace() override {}
    void Report(int32_t kind, const char* text) override { lines.push_back(std::to_string(kind) + " " + text); }
    void Report_Error(const char*) override {}
    void Key_Out_Of_Range(uint32_t key, uint32_t first, uint32_t last) override {
      lines.push_back("key " + std::to_string(key) + " " + std::to_string(first) + " " + std::to_string(last));
    }
    void Log(const char* text, int32_t) override { lines.push_back(std::string("log ") + text); }
    void Log_Window_Message(uintptr_t, uint32_t, uintptr_t, intptr_t, intptr_t) override {}
    std::vector<std::string> lines;
  } logger;
  face->Set_Logger(&logger);
  face->Restrict_Key(0xFFFFFFFFu);
  EXPECT_EQ(logger.lines, (std::vector<std::string>{"1 Invalid key in Restrict_Key", "key 4294967295 0 400"}));
  face->Set_Logger(nullptr);
}

// Selection sets through the interface: a set never given a tag answers -1, a selection whose
// ends left the window above is still a selection, and a number outside the sets has none.
TEST(VirtualEditorInterface, SelectionSlotsAnswerFromTheSetsKeptBySourcePosition) {
  TString_List lines;
  for (int n = 0; n < 400; ++n) lines.Add("Line number " + std::to_string(n) + " of the list");
  TCounted_Lines source(&lines);
  TFace face = Made_Face(300, 200);
  face->Set_Keep_Count(3);
  face->Set_Data_Source(&source);
  const int32_t start = TDisplay::Make_Position(1, 0), end = TDisplay::Make_Position(2, 5);
  face->Set_Selection_Range(0, start, end);
  EXPECT_EQ(face->Selection_Tag_Offset(0), -1);
  EXPECT_TRUE(face->Has_Selection(0));
  EXPECT_EQ(face->Get_Selection_Start_Key(0), 1u);
  EXPECT_EQ(face->Get_Selection_End_Key(0), 2u);
  const std::string text = face->Selection_Text(0, true, false);
  EXPECT_NE(text.find("Line number 1 of the list"), std::string::npos) << text;
  face->Set_Key(300);
  EXPECT_EQ(face->Selection_Start_Offset(0), -1);
  EXPECT_EQ(face->Selection_End_Offset(0), -1);
  EXPECT_TRUE(face->Has_Selection(0));
  EXPECT_TRUE(face->Any_Selection());
  EXPECT_EQ(std::string(face->Selection_Text(0, true, false)), text);
  EXPECT_FALSE(face->Has_Selection_Set(7));
}

}  // namespace
