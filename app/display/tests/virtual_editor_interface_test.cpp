// The virtual editor through its interface, made by the editor face: what it answers without a
// data source, the scroll reason after a reload, focusing a tag on a key that cannot be loaded,
// and the text of the loaded window only.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace
