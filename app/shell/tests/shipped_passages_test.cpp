// The passage texts and verse ranges that macros and other programs ask for, and OPEN of the
// Bibles category, over a copy of the shipped KJV (as the CTest fixture shipped_works installed
// it) in the test's own engine and catalogue, its texts rendered by the display's renderer.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/clipboard_copy.h"
#include "app_core/preferences.h"
#include "app_core/reference_copy.h"
#include "app_core/categories.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/macro_text.h"
#include "app_core/passage_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "app_core/topic_list.h"
#include "app_core/work_text_renderer.h"
#include "app_display/work_text_rendering.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/macro_services.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "kvpdm/pdm.h"
#include "foundation/kind_nouns.h"
#include "platform/paths.h"
#include "road_test_support.h"
#include "testsupport/engine_env.h"
#include "testsupport/book_names.h"

namespace {

// The fixture's works folder, taken before the test's engine moves the root to a folder of its own.
const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");


class ShippedPassages : public road_test::Road {
 protected:
  ShippedPassages() {
    Write_Book_Names();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    display::Register_Work_Text_Renderer();
    app_script::Install_Macro_Services();
    const int32_t id = env.install_copy(shipped_works + "/KJV.KSR");
    if (id < 0) throw std::runtime_error("the shipped KJV did not install");
    kjv = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
  }
  ~ShippedPassages() override {
    app_script::Remove_Macro_Services();
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  void Bible_Category() {
    const int32_t bibles = app_core::Category_List().Add_Category(false, "BIBLES", foundation::DK_Bible);
    app_core::Category_List().Get_Item(bibles)->Bookshelf->Add_Entry(kjv, foundation::DK_Bible, 0, 0, "KJV");
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  int32_t kjv = -1;
};

TEST_F(ShippedPassages, VerseRangesAreCountedByTheBibleInformation) {
  struct Tcase {
    const char* text;
    bool valid;
    int32_t verses;
  } cases[] = {
      {"Gen 1:1-3", true, 3},      {"John 3:16", true, 1},   {"Ruth 1:22-2:2", true, 3},
      {"Jude", true, 25},          {"no verse", false, 0},   {"", false, 0},
      {"John 3:99", false, 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(app_core::Is_Valid_Verse_Range(c.text), c.valid);
    EXPECT_EQ(app_core::Verse_Range_Count(c.text), c.verses);
  }
}

TEST_F(ShippedPassages, BibleRangeTextsComeFromTheFirstBibleOfTheCategory) {
  // Without a Bible category there is no Bible to read a valid range from.
  EXPECT_THROW(app_core::Get_Bible_Range_Text("John 3:16"), std::runtime_error);
  EXPECT_EQ(app_core::Get_Bible_Range_Text("no verse"), "no verse is not a valid reference");
  Bible_Category();
  // The KJV names itself with its short rights notice; its verse texts carry the paragraph mark
  // (Windows-1252 0xB6) and end with their line break.
  struct Tcase {
    const char* reference;
    std::string text;
  } cases[] = {
      {"John 3:16",
       "John 3:16\r\n16 \xB6 For God so loved the world, that he gave his only begotten Son, that whosoever "
       "believeth in him should not perish, but have everlasting life. \r\nPUBLIC DOMAIN"},
      {"no verse", "no verse is not a valid reference"},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Get_Bible_Range_Text(c.reference), c.text) << c.reference;
}

TEST_F(ShippedPassages, PassagesStartANewLineAtEachChapterAndStopAfter705Verses) {
  Bible_Category();
  const std::string chapters = app_core::Get_Bible_Range_Text("Ruth 1:22-2:1");
  EXPECT_EQ(chapters.substr(0, chapters.find("\r\n") + 2), "Ruth 1:22-2:1\r\n");
  EXPECT_NE(chapters.find("22 So Naomi returned"), std::string::npos) << chapters;
  EXPECT_NE(chapters.find("\r\nRuth 2:1 And Naomi had a kinsman"), std::string::npos) << chapters;
  const std::string long_range = app_core::Get_Bible_Range_Text("Gen 1:1-Exod 40:38");
  const std::string note = "\r\nNOTE: This text has been truncated to the maximum allowable by copyright.\r\n";
  ASSERT_GE(long_range.size(), note.size());
  EXPECT_EQ(long_range.substr(long_range.size() - note.size()), note);
  // The 705th verse from Gen 1:1 is Gen 26:12 (693 verses in chapters 1 to 25).
  EXPECT_NE(long_range.find("12 Then Isaac sowed in that land"), std::string::npos);
  EXPECT_EQ(long_range.find("13 And the man waxed great"), std::string::npos);
}

// Errors reported while a test runs.
class Trecorded_errors final : public app_core::TError_Report_Face {
 public:
  Trecorded_errors() { previous_ = app_core::Set_Error_Report_Face(this); }
  ~Trecorded_errors() { app_core::Set_Error_Report_Face(previous_); }
  void Report_Error(const std::string& text) override { reported.push_back(text); }
  std::vector<std::string> reported;

 private:
  app_core::TError_Report_Face* previous_;
};

// The copy commands' texts on the clipboard: a key with its computed heading or none, a verse
// range cut at 705 verses, and a text that is no verse range (reported, nothing copied).
TEST_F(ShippedPassages, CopiesOfKeysAndVerseRangesOnTheClipboard) {
  Trecorded_errors errors;
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;
  const auto clipboard = [] { return QGuiApplication::clipboard()->text().toStdString(); };
  const uint32_t john_3_16 = app_core::Bible_Info().Parse_Reference("John 3:16");
  const std::string verse =
      "\xB6 For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
      "not perish, but have everlasting life. \r\n";
  struct Tcase {
    const char* name;
    std::string heading, expected;
  } cases[] = {
      {"computed heading", app_core::COMPUTED_HEADING, "\r\nJohn 3:16\r\n" + verse + "PUBLIC DOMAIN\r\n"},
      {"given heading", "Love", "\r\nLove\r\n" + verse + "PUBLIC DOMAIN\r\n"},
      {"no heading", "", "\r\n" + verse + "PUBLIC DOMAIN\r\n"},
  };
  for (const Tcase& c : cases) {
    EXPECT_TRUE(app_core::Copy_Reference_To_Clipboard(kjv, foundation::DK_Bible, john_3_16, c.heading)) << c.name;
    EXPECT_EQ(app_core::Last_Clipboard_Text(), c.expected) << c.name;
  }
  // A key without text copies nothing.
  EXPECT_FALSE(app_core::Copy_Reference_To_Clipboard(kjv, foundation::DK_Bible, 0xFFFFFF, ""));

  // 800 verses from Gen 1:1 (to Gen 29:4) are cut after the 705th, Gen 26:12; each chapter from
  // the second starts a line of its own with its full reference.
  ASSERT_EQ(app_core::Verse_Range_Count("Gen 1:1-29:4"), 800);
  app_core::Copy_Verse_Range_To_Clipboard(kjv, "Gen 1:1-29:4");
  const std::string long_copy = app_core::Last_Clipboard_Text();
  const std::string note = "\r\nNOTE: This text has been truncated to the maximum allowable by copyright.\r\n\r\n";
  ASSERT_GT(long_copy.size(), note.size());
  EXPECT_EQ(long_copy.substr(long_copy.size() - note.size()), note);
  EXPECT_NE(long_copy.find("12 Then Isaac sowed in that land"), std::string::npos);
  EXPECT_EQ(long_copy.find("13 And the man waxed great"), std::string::npos);
  int32_t chapter_lines = 0;
  for (size_t at = long_copy.find("\r\nGen"); at != std::string::npos; at = long_copy.find("\r\nGen", at + 1))
    ++chapter_lines;
  EXPECT_EQ(chapter_lines, 25);  // chapters 2 to 26
  EXPECT_NE(long_copy.find(" 26:1 And there was a famine"), std::string::npos);

  const std::string before = clipboard();
  app_core::Copy_Verse_Range_To_Clipboard(kjv, "no verse");
  EXPECT_EQ(clipboard(), before);
  ASSERT_EQ(errors.reported.size(), 1u);
  EXPECT_NE(errors.reported.front().find("no verse is not a valid verse or verse range"), std::string::npos)
      << errors.reported.front();
}

// A verse range and a key go to the clipboard as text and as rich text: the same heading,
// verses and source line, a paragraph per line.
TEST_F(ShippedPassages, CopiesOfVerseRangesAndKeysCarryRichText) {
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;
  const auto rich_text = [] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data == nullptr ? std::string() : data->data("text/rtf").toStdString();
  };
  app_core::Copy_Verse_Range_To_Clipboard(kjv, "John 3:16-18");
  const std::string text = app_core::Last_Clipboard_Text(), rtf = rich_text();
  ASSERT_EQ(text.rfind("John 3:16-18\r\n16 \xB6 For God so loved the world", 0), 0u) << text;
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << rtf;
  for (const char* part : {"\\fs24 John 3:16-18\\par\n16 \\'b6 For God so loved the world",
                           "17 For God sent not his Son into the world", "18 \\'b6 He that believeth on him",
                           "be saved. \\par\n18"})
    EXPECT_NE(rtf.find(part), std::string::npos) << part << "\n" << rtf;
  const std::string end = "the only begotten Son of God. \\par\nPUBLIC DOMAIN\\par\n}";
  ASSERT_GT(rtf.size(), end.size());
  EXPECT_EQ(rtf.substr(rtf.size() - end.size()), end);
  EXPECT_EQ(rtf.find('\r'), std::string::npos);
  EXPECT_EQ(app_core::Last_Copy_RTF(), rtf);

  const uint32_t john_3_16 = app_core::Bible_Info().Parse_Reference("John 3:16");
  ASSERT_TRUE(app_core::Copy_Reference_To_Clipboard(kjv, foundation::DK_Bible, john_3_16, "Love"));
  EXPECT_EQ(rich_text().rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 "
                              "\\par\nLove\\par\n\\'b6 For God so loved the world",
                              0),
            0u)
      << rich_text();
}

// A reference value copies its verses headed by its reference text, as a verse range does, from
// its own work, or without a work from the first Bible of the Bibles category.
TEST_F(ShippedPassages, AReferenceValueCopiesTheVersesOfItsWork) {
  Bible_Category();
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;
  const uint32_t first = app_core::Bible_Info().Parse_Reference("John 3:16");
  const uint32_t last = app_core::Bible_Info().Parse_Reference("John 3:17");
  std::unique_ptr<app_core::TVLDR_Reference> value(
      app_core::Reference_Work_List().Get_Item(kjv)->New_Reference(foundation::DK_Bible, first, last));
  const std::string expected =
      "John 3:16-17\r\n16 \xB6 For God so loved the world, that he gave his only begotten Son, that whosoever "
      "believeth in him should not perish, but have everlasting life. \r\n17 For God sent not his Son into the "
      "world to condemn the world; but that the world through him might be saved. \r\nPUBLIC DOMAIN\r\n";
  // The Bible's window template, by which the Bibles category is the kind's.
  struct Tbible_template final : app_core::TScript_Class_Registry {
    int32_t Find_Script_Class(uint8_t kind) override { return kind == foundation::DK_Bible ? 1 : 0; }
    int32_t Find_Script_Class_By_Name(const std::string&) override { return 0; }
  } templates;
  app_core::Set_Script_Class_Registry(&templates);
  for (const bool own_work : {true, false}) {
    if (!own_work) value->Set_Reference_Work(-1);
    EXPECT_EQ(app_core::Catalogue_Index_Of_Engine_Id(int32_t(value->Get_Reference_Work())), own_work ? kjv : -1);
    app_core::Clear_Copy_State();
    app_core::Copy_Reference_Value_To_Clipboard(*value);
    EXPECT_EQ(app_core::Last_Clipboard_Text(), expected) << own_work;
    EXPECT_NE(app_core::Last_Copy_RTF().find("John 3:16-17\\par\n16 \\'b6 For God"), std::string::npos) << own_work;
  }
  app_core::Set_Script_Class_Registry(nullptr);
}

TEST_F(ShippedPassages, OpenOfTheBiblesCategoryReachesTheBibleTemplate) {
  Bible_Category();
  Record({-2});
  std::string request;
  Executor(-2).action = [&](int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& cell) {
    if (number != app_script::Script_Open) return;
    const auto* r = reinterpret_cast<const app_script::TScript_Open_Record*>(cell);
    request = std::to_string(r->Reference_Work) + " " + std::to_string(r->Data_Kind) + " " + std::to_string(r->Key);
  };
  EXPECT_EQ(app_core::Execute_Macro_Text("OPEN BIBLES, \"\", DK_BIBLE, \"John 3:16\", EXISTING",
                                         app_core::TMacro_Origin::Outside),
            "");
  EXPECT_EQ(request, std::to_string(kjv) + " 3 " + std::to_string(app_core::Bible_Info().Parse_Reference("John 3:16")));
}

}  // namespace
