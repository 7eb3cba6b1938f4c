// The program's speed buttons, caption buttons, labels and menu items made through the core's
// factories over the shell's controls, and the look-ups of toolbar groups and menu items.
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "app_core/button_factories.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/toolbar_groups.h"
#include "app_shell/button_glyphs.h"
#include "app_shell/menu_item.h"
#include "app_shell/speed_button.h"
#include "app_shell/tool_controls.h"
#include "app_shell/toolbar.h"
#include "command_frame_fixture.h"

namespace {

using app_core::TCommand_Id;
using app_core::TProgram_Speed_Button;
using command_frame_test::Command_Frame_Test;

// A 2-image glyph of 10 x 8 pixels: a magenta background (its bottom-left pixel) with a black bar.
std::string write_glyph_file(const QTemporaryDir& dir) {
  // The image is 20 pixels wide because the glyph's two images lie side by side: a count of 2
  // makes each one 20 / 2 = 10 wide, the width the size check expects.
  QImage image(20, 8, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  // The bar stays within the first image and touches none of its edges, so every corner keeps the
  // magenta that the corner checks on the drawn button look for.
  for (int x = 2; x < 8; ++x) image.setPixelColor(x, 3, Qt::black);
  std::string path = dir.path().toStdString() + "/two_cells.png";
  // PNG loses no colour, which matters because the magenta is later compared exactly.
  image.save(QString::fromStdString(path), "PNG");
  return path;
}

class Button_Factories : public Command_Frame_Test {};

// Each row makes one button and compares its size, its glyph fields and the error it raises. A
// glyph's size is one image plus the margin on both sides: the 20 x 8 file with a count of 2 gives
// 10 + 2m by 8 + 2m. Where no glyph is loaded the button is 16 x 16, with no margin added.
TEST_F(Button_Factories, SpeedButtonGlyphsSizesAndReports) {
  QTemporaryDir dir;
  const std::string file = write_glyph_file(dir);
  const int32_t m = app_core::Preferences().Button_Margins;
  struct Case {
    std::string what, glyph;
    int32_t count;
    std::string class_name;
    // A function rather than a value, because the text button's width depends on the font of the
    // button that was made, which is not known when the table is built.
    std::function<QSize(TProgram_Speed_Button&)> size;
    bool has_glyph;
    // Looked for as a part of the reported line, so a row may leave out the folder in front of
    // "missing.png".
    std::string report;  // empty: no application error
  } cases[] = {
      {"glyph from a file", file, 2, "", [&](auto&) { return QSize(10 + 2 * m, 8 + 2 * m); }, true, ""},
      {"glyph from the resources", "R_BUTTON", 1, "", [&](auto&) { return QSize(16 + 2 * m, 16 + 2 * m); }, true,
       ""},
      {"resource name in lower case", "m_button", 1, "", [&](auto&) { return QSize(16 + 2 * m, 16 + 2 * m); },
       true, ""},
      {"a resource spelt in letters", "CCA_BUTTON", 1, "", [&](auto&) { return QSize(19 + 2 * m, 16 + 2 * m); },
       true, ""},
      {"no such resource", "NO_SUCH_GLYPH", 1, "", [](auto&) { return QSize(16, 16); }, false, ""},
      {"a file that is not there", dir.path().toStdString() + "/missing.png", 1, "",
       [](auto&) { return QSize(16, 16); }, false, "missing.png bitmap not found in resource file"},
      {"no glyph asked for", "R_BUTTON", 0, "", [](auto&) { return QSize(16, 16); }, false, ""},
      {"text button", "\"Go to", 1, "",
       [&](TProgram_Speed_Button& b) {
         // The leading quote marks the glyph name as text and is not measured. The margins widen
         // the button but do not add to its height of 16.
         return QSize(QFontMetrics(b.Button()->font()).horizontalAdvance("Go to") + 2 * m, 16);
       },
       false, ""},
      {"class name with asterisks", "R_BUTTON", 1, "*Bible",
       [&](auto&) { return QSize(16 + 2 * m, 16 + 2 * m); }, true,
       "Application error: Button R_BUTTON class name starts with asterisk(s)"},
      {"class name of one asterisk", "R_BUTTON", 1, "*", [&](auto&) { return QSize(16 + 2 * m, 16 + 2 * m); },
       true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reports pile up in this list. Without the clearing, a row that expects no error would fail
    // on the report of an earlier row.
    errors.lines.clear();
    TProgram_Speed_Button* button =
        app_core::Create_Speed_Button(nullptr, c.glyph, c.count, "on", "off", 11, 12, {-1, 156}, c.class_name);
    // A button is made even when its glyph cannot be found, and a failure here must stop the test
    // because the lines below use the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Button()->size(), c.size(*button));
    EXPECT_EQ(button->Has_Glyph(), c.has_glyph);
    // The name is kept as it was asked for, even when it was matched in another case, names no
    // resource or is a text with its leading quote.
    EXPECT_EQ(button->Glyph_Name, c.glyph);
    EXPECT_EQ(button->Glyph_Counts[0], c.count);
    if (c.report.empty()) {
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    } else {
      // This has to be an ASSERT, since the next line reads the first entry.
      ASSERT_EQ(errors.lines.size(), 1u);
      EXPECT_NE(errors.lines[0].find(c.report), std::string::npos) << errors.lines[0];
    }
  }
  // The file's button takes the colour of its bottom-left pixel; the text button shows its text.
  TProgram_Speed_Button* from_file =
      app_core::Create_Speed_Button(nullptr, file, 2, "", "", 0, 0, {-1, 1}, "");
  // The button is drawn into an image of its own size, 10 + 2m by 8 + 2m. With any margin, both
  // corners checked below lie outside the glyph's image, so they show that the background colour
  // fills the margin too.
  const QImage face = from_file->Button()->grab().toImage();
  EXPECT_EQ(face.pixelColor(0, 0), QColor(255, 0, 255));
  EXPECT_EQ(face.pixelColor(face.width() - 1, face.height() - 1), QColor(255, 0, 255));
  TProgram_Speed_Button* text = app_core::Create_Speed_Button(nullptr, "\"Go to", 1, "", "", 0, 0, {-1, 1}, "");
  EXPECT_EQ(text->Button()->text(), "Go to");
}

// "Nongraphics buttons" applied: a button with an alternate glyph shows it, one image of it wide
// and as tall as it, 5 pixels more each way, and notes the variant; applied off again it goes back
// to its normal glyph. A button without an alternate, or whose alternate names no resource, stays
// as it is; a variant stored without its image count is one image. The toolbar that holds a
// changed button is laid out again.
TEST_F(Button_Factories, NongraphicButtonsSwitchToTheirAlternateGlyphs) {
  app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(true, 0);
  ASSERT_NE(toolbar, nullptr);
  struct Case {
    std::string what, alternate;
    int32_t alternate_count;
    // An invalid size, QSize(-1, -1), stands for a button that keeps the size it was made with.
    // With two images the width is a whole-number division: 19 / 2 = 9, so the button is 9 + 5 =
    // 14 wide, against 19 + 5 = 24 for one image.
    QSize nongraphic;  // the size with the preference on (R_BUTTON is 16 x 16, CCA_BUTTON 19 x 16)
    int32_t variant;   // the variant shown with the preference on
  } cases[] = {
      {"an alternate of one image", "CCA_BUTTON", 1, QSize(19 + 5, 16 + 5), 1},
      {"an alternate of two images", "CCA_BUTTON", 2, QSize(19 / 2 + 5, 16 + 5), 1},
      {"an alternate without its count", "CCA_BUTTON", 0, QSize(19 + 5, 16 + 5), 1},
      {"no alternate", "", 1, QSize(-1, -1), 0},
      {"an alternate that names no resource", "NO_SUCH_GLYPH", 1, QSize(-1, -1), 0},
  };
  std::vector<TProgram_Speed_Button*> buttons;
  std::vector<QSize> made;
  for (const Case& c : cases) {
    TProgram_Speed_Button* button =
        app_core::Create_Speed_Button(toolbar->Widget(), "R_BUTTON", 1, "", "", 0, 0, {-1, 7}, "");
    // The alternate is set after the button is made, so the button starts on its normal glyph and
    // the switch below is what brings the alternate up.
    button->Glyph_Alt_Name = c.alternate;
    button->Glyph_Counts[1] = c.alternate_count;
    toolbar->Add_Control(button->Button(), "Glyphs");
    buttons.push_back(button);
  }
  // Adding controls can leave a layout waiting. It is carried out here, and checked to be done, so
  // that the pending layout seen after the switch can come from the switch alone.
  toolbar->Repaint_Toolbar();
  ASSERT_FALSE(toolbar->Relayout_Pending());
  // Sizes are taken after the layout, so the rows that must not change are compared with what
  // stood just before the switch.
  for (TProgram_Speed_Button* button : buttons) made.push_back(button->Button()->size());

  // The result is the number of buttons that changed: the first three rows. The other two have no
  // usable alternate and are not counted.
  EXPECT_EQ(app_shell::Set_Button_Glyphs(true), 3);
  EXPECT_TRUE(toolbar->Relayout_Pending());
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const QSize expected = cases[i].nongraphic.isValid() ? cases[i].nongraphic : made[i];
    EXPECT_EQ(buttons[i]->Button()->size(), expected);
    EXPECT_EQ(buttons[i]->Current_Glyph, cases[i].variant);
  }
  // Applied again with the same value, nothing changes.
  EXPECT_EQ(app_shell::Set_Button_Glyphs(true), 0);

  EXPECT_EQ(app_shell::Set_Button_Glyphs(false), 3);
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // The three that switched must come back to R_BUTTON's 16 + 5 = 21 pixels each way, while the
    // two that never switched are still compared with their recorded size.
    const QSize expected = cases[i].nongraphic.isValid() ? QSize(16 + 5, 16 + 5) : made[i];
    EXPECT_EQ(buttons[i]->Button()->size(), expected);
    EXPECT_EQ(buttons[i]->Current_Glyph, 0);
  }
}

TEST_F(Button_Factories, CommandHintsAndPlaceOfANewButton) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "tabbed");
    // The flag is set before the button is made, because the new button's Stretch_Glyph is
    // expected to equal it.
    app_core::Classic_UI = classic;
    QWidget owner;
    TProgram_Speed_Button* button =
        app_core::Create_Speed_Button(&owner, "R_BUTTON", 1, "Enabled", "Disabled", 21, 22, {-3, 40}, "Bible");
    EXPECT_EQ(button->Command, (TCommand_Id{-3, 40}));
    EXPECT_EQ(button->Enabled_Hint, "Enabled");
    EXPECT_EQ(button->Disabled_Hint, "Disabled");
    EXPECT_EQ(button->Enabled_Help_Context, 21);
    EXPECT_EQ(button->Disabled_Help_Context, 22);
    EXPECT_EQ(button->Class_Name, "Bible");
    // The owner passed in does not become the parent: the button is placed on the frame's tool
    // panel.
    EXPECT_EQ(button->Button()->parentWidget(), frame->Tool_Panel());
    EXPECT_EQ(button->Stretch_Glyph, classic);
    EXPECT_TRUE(button->Button()->objectName().startsWith("TVLDR_Speed_Button_"));
    // Its tag is its serial, the number its name ends with, until a tag is set on it.
    const QString serial = button->Button()->objectName().mid(int(std::strlen("TVLDR_Speed_Button_")));
    EXPECT_EQ(app_core::Control_Tag(button->Button()), serial.toInt());
    // A "tag" property on the widget takes precedence over the serial read from its name.
    button->Button()->setProperty("tag", 5);
    EXPECT_EQ(app_core::Control_Tag(button->Button()), 5);
  }
}

TEST_F(Button_Factories, ToolbarCaptionLabelAndUpDown) {
  // The button returned is the one on local toolbar 5, the number passed last. The checks below
  // also expect a separate button in the same group on local toolbar 3.
  TProgram_Speed_Button* second = app_core::Create_Toolbar_Speed_Button(
      nullptr, "M_BUTTON", 1, "Map", "No map", 1, 2, {-7, 83}, "", "Maps", 5);
  // The count is asserted first because the next line takes element 0.
  ASSERT_EQ(frame->Toolbar(false, 3)->Group_Controls("", "Maps").size(), 1u);
  QWidget* first = frame->Toolbar(false, 3)->Group_Controls("", "Maps")[0];
  EXPECT_NE(first, second->Button());
  EXPECT_EQ(frame->Toolbar(false, 5)->Group_Controls("", "Maps"), std::vector<QWidget*>{second->Button()});
  EXPECT_EQ(second->Toolbar_Group_Name, "Maps");

  QWidget parent;
  TProgram_Speed_Button* caption =
      app_core::Create_Caption_Button(&parent, "Close", "", 5, 0, {-2, 20}, "", 3, 1);
  // The factory returns the core's type, so the cast shows that the shell's caption button was
  // made and gives access to its category and type, the 3 and 1 passed last.
  auto* caption_button = dynamic_cast<app_shell::TVLDR_Caption_Button*>(caption);
  ASSERT_NE(caption_button, nullptr);
  EXPECT_EQ(caption_button->Button_Category(), 3);
  EXPECT_EQ(caption_button->Button_Type(), 1);
  EXPECT_EQ(caption->Command, (TCommand_Id{-2, 20}));
  EXPECT_EQ(caption->Button()->parentWidget(), frame->Tool_Panel());

  const int32_t size = app_core::Preferences().Toolbars_Local_Tool_Size;
  QWidget* label = app_core::Create_Label(&parent, "Reference:");
  EXPECT_NE(dynamic_cast<app_shell::TVLDR_Label*>(label), nullptr);
  EXPECT_EQ(label->height(), size);
  // The font takes three quarters of the label's height in whole-number arithmetic: a height of 22
  // would give 66 / 4 = 16 pixels.
  EXPECT_EQ(label->font().pixelSize(), size * 3 / 4);
  EXPECT_EQ(static_cast<QLabel*>(label)->text(), "Reference:");
  QWidget* up_down = app_core::Create_Up_Down(&parent);
  EXPECT_EQ(up_down->size(), QSize(app_core::Preferences().Up_Down_Width, size / 2));
}

// The button's state picks one of its two contexts, and a context of 0 counts as not set. The
// fallback is then the button's own Help_Context, not the context of the other state: disabled
// with 30, 0 and 7 gives 7, not 30.
TEST_F(Button_Factories, HelpContextOfAButton) {
  struct Case {
    const char* what;
    bool enabled;
    int32_t enabled_context, disabled_context, own, expected;
  } cases[] = {
      {"enabled, its context set", true, 30, 40, 7, 30},
      {"enabled, no context of its own state", true, 0, 40, 7, 7},
      {"disabled, its context set", false, 30, 40, 7, 40},
      {"disabled, no context of its own state", false, 30, 0, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TProgram_Speed_Button* button = app_core::Create_Speed_Button(nullptr, "", 0, "", "", c.enabled_context,
                                                                  c.disabled_context, {-1, 1}, "");
    button->Help_Context = c.own;
    // The state is changed on the widget after the button is made, so the look-up has to read the
    // current state rather than one noted at creation.
    button->Button()->setEnabled(c.enabled);
    EXPECT_EQ(app_core::Button_Help_Context(button->Button()), c.expected);
  }
  // A widget that is no speed button answers with its help context property, and a null widget
  // answers 0.
  QWidget plain;
  plain.setProperty(app_core::HELP_CONTEXT_PROPERTY, 99);
  EXPECT_EQ(app_core::Button_Help_Context(&plain), 99);
  EXPECT_EQ(app_core::Button_Help_Context(nullptr), 0);
}

// The main menu "&File" with "&Open" and "&Bookshelf\tCtrl+B" (which holds "Bibles"), and "&Help".
class Menu_Factories : public Command_Frame_Test {
 protected:
  // The base class must be set up first, because the items are put on the main menu of the frame
  // used here. Just "File" and "Help" go on the bar, in that order, which gives Help the index 1
  // that a later test expects.
  void SetUp() override {
    Command_Frame_Test::SetUp();
    file = app_core::Create_Menu_Item("&File", "", 0, {0, -1}, true, true);
    open = app_core::Create_Menu_Item("&Open", "Open a work", 0, {-1, 7}, true, true);
    bookshelf = app_core::Create_Menu_Item("&Bookshelf\tCtrl+B", "", 0, {-1, 30}, true, true);
    bibles = app_core::Create_Menu_Item("Bibles", "", 0, {-1, 31}, true, true);
    help = app_core::Create_Menu_Item("&Help", "", 9, {-1, 156}, true, true);
    file->Add_Item(open);
    file->Add_Item(bookshelf);
    bookshelf->Add_Item(bibles);
    frame->Main_Menu()->addAction(file->Action());
    frame->Main_Menu()->addAction(help->Action());
  }

 public:
  // These are public because the table of the caption test takes their addresses as
  // &Menu_Factories::file. C++ does not let a derived class, which each TEST_F is, form such a
  // pointer to a protected member through the base class's name.
  app_core::TProgram_Menu_Item *file, *open, *bookshelf, *bibles, *help;
};

// An "&" in the wanted caption makes no difference, but the case of its letters does. Bookshelf is
// found although it was made with "\tCtrl+B" after its name. The second caption is looked for
// among the direct items of the first, so Bibles, which lies under Bookshelf, is not found under
// File.
TEST_F(Menu_Factories, FindByCaptionIsCaseSensitive) {
  struct Case {
    const char* caption;
    const char* sub;
    // A pointer to a member, because the table names fixture fields that are read from this test's
    // object in the loop.
    app_core::TProgram_Menu_Item* Menu_Factories::*expected;
  } cases[] = {
      {"File", "", &Menu_Factories::file},
      {"&File", "", &Menu_Factories::file},
      {"file", "", nullptr},
      {"FILE", "", nullptr},
      {"File", "Bookshelf", &Menu_Factories::bookshelf},
      {"File", "&Open", &Menu_Factories::open},
      {"File", "bookshelf", nullptr},
      {"File", "Bibles", nullptr},  // two levels down
      {"Help", "", &Menu_Factories::help},
      {"Edit", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " / " + c.sub);
    // A null pointer to a member must not be applied to an object, so the rows that expect nothing
    // are turned into a null item first.
    app_core::TProgram_Menu_Item* expected = c.expected == nullptr ? nullptr : this->*c.expected;
    EXPECT_EQ(app_core::Find_Menu_Item(c.caption, c.sub), expected);
  }
}

// Help (156) is on the bar and Open (7) one level below it, so both are found; Bibles (31) is two
// levels below and is not. Both halves of a command must match: 7 in category -2 finds nothing.
TEST_F(Menu_Factories, FindByCommandLooksOneLevelDown) {
  EXPECT_EQ(app_core::Find_Menu_Item_By_Command(-1, 156), help);
  EXPECT_EQ(app_core::Find_Menu_Item_By_Command(-1, 7), open);
  EXPECT_EQ(app_core::Find_Menu_Item_By_Command(-1, 31), nullptr);
  EXPECT_EQ(app_core::Find_Menu_Item_By_Command(-2, 7), nullptr);
  // The index counts entries of the bar itself, so Open, which is inside File, gives -1.
  EXPECT_EQ(app_core::Main_Menu_Index(frame->Main_Menu(), help), 1);
  EXPECT_EQ(app_core::Main_Menu_Index(frame->Main_Menu(), open), -1);
}

// Menu pictures applied: an item of a main-menu entry, or of its submenu, bound to a global command
// takes one image of the glyph of the button bound to the same command (a free button of the main
// button panel before one on a toolbar), its transparent corner made clear; an item whose command
// has no button keeps none, and the main menu's entries themselves take none. With "No Menu
// Bitmaps" every such item loses its picture.
TEST_F(Menu_Factories, MenuItemsTakeThePictureOfTheirCommandsButton) {
  auto button = [&](QWidget* owner, const char* glyph, int32_t images, int32_t number) {
    TProgram_Speed_Button* made = app_core::Create_Speed_Button(owner, glyph, images, "", "", 0, 0, {-1, number}, "");
    made->Glyph_Counts[0] = images;
    return made;
  };
  app_shell::TVLDR_Toolbar* toolbar = frame->Toolbar(true, 0);
  ASSERT_NE(toolbar, nullptr);
  // Open (7): a free button of two images and one on the toolbar; Bibles (31): on the toolbar
  // only; Help (156), an entry of the bar, has a free button too.
  button(frame->Tool_Panel(), "CCA_BUTTON", 2, 7);
  toolbar->Add_Control(button(toolbar->Widget(), "R_BUTTON", 1, 7)->Button(), "Pictures");
  toolbar->Add_Control(button(toolbar->Widget(), "R_BUTTON", 1, 31)->Button(), "Pictures");
  // Help gets a button of its own so that its missing picture can be put down to its place on the
  // bar and not to the lack of a button.
  button(frame->Tool_Panel(), "R_BUTTON", 1, 156);

  // The result counts the items that were given a picture: Open and Bibles.
  EXPECT_EQ(app_shell::Set_Menu_Bitmaps(*frame->Main_Menu(), *frame, false), 2);
  const struct {
    const char* what;
    app_core::TProgram_Menu_Item* item;
    // A default QSize is -1 x -1 and therefore invalid, which the loop reads as "no picture
    // expected".
    QSize picture;  // invalid: none
  } cases[] = {
      {"the free button's first image (CCA_BUTTON is 19 x 16)", open, QSize(19 / 2, 16)},
      {"a submenu's item, from the toolbar", bibles, QSize(16, 16)},
      {"no button for the command", bookshelf, QSize()},
      {"an entry of the bar", help, QSize()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QIcon icon = c.item->Action()->icon();
    ASSERT_EQ(icon.isNull(), !c.picture.isValid());
    if (icon.isNull()) continue;
    // A single available size means that the pixmap asked for below is the picture itself and not
    // a scaled one. For Open that is 19 / 2 = 9 by 16.
    ASSERT_EQ(icon.availableSizes().size(), 1);
    EXPECT_EQ(icon.availableSizes().front(), c.picture);
    const QImage picture = icon.pixmap(c.picture).toImage();
    // The bottom-left pixel is the one that gives a glyph its background colour, so here it must
    // be fully transparent.
    EXPECT_EQ(picture.pixelColor(0, picture.height() - 1).alpha(), 0);
  }

  // The pictures set above are still there at this point, so this call shows that they are taken
  // away, not merely left out. None is given, hence 0.
  EXPECT_EQ(app_shell::Set_Menu_Bitmaps(*frame->Main_Menu(), *frame, true), 0);
  EXPECT_TRUE(open->Action()->icon().isNull());
  EXPECT_TRUE(bibles->Action()->icon().isNull());
}

TEST_F(Menu_Factories, CreateAndCopyMenuItems) {
  app_core::TProgram_Menu_Item* hidden = app_core::Create_Menu_Item("Hidden", "hint", 4, {-3, 9}, false, false);
  EXPECT_EQ(hidden->Action()->text(), "Hidden");
  EXPECT_EQ(hidden->Action()->statusTip(), "hint");
  EXPECT_EQ(hidden->Group_Index, 4);
  EXPECT_EQ(hidden->Command, (TCommand_Id{-3, 9}));
  EXPECT_FALSE(hidden->Action()->isVisible());
  EXPECT_FALSE(hidden->Is_Enabled());

  // Set before the copy is made, to show that the class name goes with it.
  file->Class_Name = "Bible";
  app_core::TProgram_Menu_Item* copy = app_core::Copy_Menu_Item(*file);
  EXPECT_NE(copy, file);
  EXPECT_EQ(copy->Action()->text(), "&File");
  EXPECT_EQ(copy->Class_Name, "Bible");
  EXPECT_FALSE(copy->Free_Parameters);
  std::vector<app_core::TProgram_Menu_Item*> subs = app_core::Sub_Items(*copy);
  ASSERT_EQ(subs.size(), 2u);
  // The copy is deep: the items below it are new ones with the same text and command, and so is
  // Bibles, one level further down.
  EXPECT_NE(subs[0], open);
  EXPECT_EQ(subs[0]->Action()->text(), "&Open");
  EXPECT_EQ(subs[0]->Command, (TCommand_Id{-1, 7}));
  // The caption "&Bookshelf\tCtrl+B" was split at the tab when the item was made, so the copy must
  // carry the text and the shortcut separately.
  EXPECT_EQ(subs[1]->Action()->text(), "&Bookshelf");
  EXPECT_EQ(subs[1]->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
  ASSERT_EQ(app_core::Sub_Items(*subs[1]).size(), 1u);
  EXPECT_EQ(app_core::Sub_Items(*subs[1])[0]->Action()->text(), "Bibles");
}

// A "-" caption makes a separator line with no text of its own (a style would draw the text
// beside the line), and a copy of the menu keeps it a line.
TEST_F(Menu_Factories, DashCaptionIsALineOnly) {
  app_core::TProgram_Menu_Item* line = app_core::Create_Menu_Item("-", "", 0, {}, true, true);
  EXPECT_TRUE(line->Action()->isSeparator());
  EXPECT_TRUE(line->Action()->text().isEmpty());
  file->Add_Item(line);
  file->Add_Item(app_core::Create_Menu_Item("E&xit", "", 0, {-1, 157}, true, true));
  app_core::TProgram_Menu_Item* copy = app_core::Copy_Menu_Item(*file);
  const QList<QAction*> copied = copy->Action()->menu()->actions();
  // Open, Bookshelf, the line and Exit make four. The count is asserted because the loop indexes a
  // table of exactly four entries.
  ASSERT_EQ(copied.size(), 4);
  const bool lines[] = {false, false, true, false};
  for (qsizetype i = 0; i < copied.size(); ++i) {
    EXPECT_EQ(copied[i]->isSeparator(), lines[i]) << i;
    EXPECT_NE(copied[i]->text(), "-") << i;
  }
  EXPECT_TRUE(copied[2]->text().isEmpty());
  delete copy->Action();
}

// The item passes its enabled state on to the button it mirrors. When that button is deleted the
// item's pointer must become null, or the next change of state would reach a deleted button.
TEST_F(Menu_Factories, MirroredButtonFollowsAndMayGoAway) {
  TProgram_Speed_Button* mirror = app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {-1, 7}, "");
  open->Mirror_Button = mirror;
  open->Set_Is_Enabled(false);
  EXPECT_FALSE(mirror->Button()->isEnabled());
  delete mirror->Button();
  EXPECT_EQ(open->Mirror_Button, nullptr);
  open->Set_Is_Enabled(true);
  EXPECT_TRUE(open->Is_Enabled());
}

TEST_F(Menu_Factories, PropertyPopupAndContextMenu) {
  // A null menu is reported as an application error and adds nothing, so the two entries counted
  // below are File's own.
  app_core::Append_Popup_Items(nullptr);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0], "Application error: Appending nil menu to property popup");
  app_core::Append_Popup_Items(file);
  ASSERT_EQ(frame->Property_Popup()->actions().size(), 2);
  EXPECT_EQ(frame->Property_Popup()->actions()[0]->text(), "&Open");

  // Without a template the popup is only emptied.
  app_core::Rebuild_Context_Menu("Bible");
  EXPECT_TRUE(frame->Property_Popup()->actions().isEmpty());

  QMenu context;
  app_core::TProgram_Menu_Item* script_help = app_core::Create_Menu_Item("Help on this", "", 0, {-1, 13}, true, true);
  app_core::TProgram_Menu_Item* copy_text = app_core::Create_Menu_Item("Copy", "", 0, {-1, 173}, true, true);
  context.addAction(script_help->Action());
  context.addAction(copy_text->Action());
  // With a template set, rebuilding fills the popup from it. File's two entries are put in first:
  // a count of 2 afterwards, not 4, shows that they were replaced.
  frame->Set_Context_Menu_Template(&context);
  app_core::Append_Popup_Items(file);
  app_core::Rebuild_Context_Menu("Commentary");
  const QList<QAction*> items = frame->Property_Popup()->actions();
  ASSERT_EQ(items.size(), 2);
  // The class name passed to the rebuild goes to the item with command 13 and not to the one with
  // command 173. The template's own item keeps its empty class name, so the popup holds copies.
  EXPECT_EQ(app_core::As_Menu_Item(items[0])->Class_Name, "Commentary");
  EXPECT_EQ(app_core::As_Menu_Item(items[1])->Class_Name, "");
  EXPECT_EQ(script_help->Class_Name, "");
  // The template is a local of this test, while the frame lives on into the fixture's teardown, so
  // the frame must let go of it here.
  frame->Set_Context_Menu_Template(nullptr);
}

class Toolbar_Groups : public Command_Frame_Test {};

TEST_F(Toolbar_Groups, DeclareOnEveryToolbarPair) {
  // Takes main toolbar 7 away, so that declaring a group must also cope with a toolbar that does
  // not exist.
  frame->Drop_Toolbar(true, 7);
  struct Case {
    std::string parent, name;
    bool on_pair_1;
    bool visible_on_locals;
  } cases[] = {
      {"", "Help", true, false},
      {"Embeddings", "Bible", false, true},
      {"RelatedReferences", "Pathmarker", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent + "\\" + c.name);
    app_core::Declare_Toolbar_Group(c.parent, c.name);
    for (int32_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      // Pair 1 is the exception: the Bible group under Embeddings is declared on all pairs but
      // that one.
      const bool declared = i != 1 || c.on_pair_1;
      app_shell::TVLDR_Toolbar* local = frame->Toolbar(false, i);
      app_shell::TVLDR_Toolbar* main = frame->Toolbar(true, i);
      EXPECT_EQ(local->Group_Visible(c.parent, c.name), declared && c.visible_on_locals);
      // The returned value tells a hidden group from an undeclared one, which Group_Visible alone
      // cannot: Help on a local toolbar is not visible, yet setting it succeeds. The call also
      // leaves the group hidden, which the showing of Help after the loop has to undo.
      EXPECT_EQ(local->Set_Group_Visible(c.parent, c.name, false), declared);
      if (main != nullptr) {
        EXPECT_EQ(main->Group_Visible(c.parent, c.name), declared);
      } else {
        // Main toolbar 7 is the one that was dropped, so no other may be missing.
        EXPECT_EQ(i, 7);
      }
    }
  }
  app_core::Show_Toolbar_Group("", "Help", true);
  for (int32_t i : {0, 3, 9}) EXPECT_TRUE(frame->Toolbar(false, i)->Group_Visible("", "Help"));
}

TEST_F(Toolbar_Groups, FindToolControlOrder) {
  auto on = [&](bool main_set, int32_t i, int32_t number) {
    TProgram_Speed_Button* button = app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {-1, number}, "");
    // An index of -1 with main_set false leaves the button off the toolbars, on the panel alone.
    if (main_set || i >= 0) frame->Toolbar(main_set, i)->Add_Control(button->Button(), "Tools");
    return button->Button();
  };
  // Pair 1 is the special case: for command 50 the local toolbar's button is found, although the
  // main toolbar's was made first. On pair 2 the main toolbar's button is found instead. A button
  // on no toolbar is still found, and an unknown command gives null.
  QWidget* skipped = on(true, 1, 50);
  QWidget* local_one = on(false, 1, 50);
  QWidget* main_two = on(true, 2, 51);
  on(false, 2, 51);
  QWidget* panel_only = on(false, -1, 52);
  EXPECT_EQ(app_core::Find_Tool_Control(-1, 50), local_one);
  EXPECT_NE(app_core::Find_Tool_Control(-1, 50), skipped);
  EXPECT_EQ(app_core::Find_Tool_Control(-1, 51), main_two);
  EXPECT_EQ(app_core::Find_Tool_Control(-1, 52), panel_only);
  EXPECT_EQ(app_core::Find_Tool_Control(-1, 53), nullptr);
}

TEST_F(Toolbar_Groups, StandardGroupsAndButtons) {
  // Set before the groups are built, because building applies the margin: 3 above and 3 below
  // account for the 6 pixels added to the height checked further down.
  app_core::Preferences().Toolbar_Margin = 3;
  app_core::Build_Toolbar_Groups();
  app_shell::TVLDR_Toolbar* main0 = frame->Toolbar(true, 0);
  app_shell::TVLDR_Toolbar* local0 = frame->Toolbar(false, 0);
  struct Case {
    const char* parent;
    const char* group;
    // Local toolbars 0 and 5 are both sampled because they can differ: RelatedReferences is
    // visible on the first and hidden on the second.
    bool main0_visible, local0_visible, local5_visible;
  } cases[] = {
      {"", "Help", true, false, false},
      {"", "Bookshelf", true, false, false},
      {"", "Options", true, false, false},
      {"", "Spacer Line Group", true, true, true},
      {"", "RelatedReferences", true, true, false},
      {"RelatedReferences", "Pathmarker", true, true, true},
      {"", "Popup", true, true, true},
      {"", "Navigation", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(main0->Group_Visible(c.parent, c.group), c.main0_visible);
    EXPECT_EQ(local0->Group_Visible(c.parent, c.group), c.local0_visible);
    EXPECT_EQ(frame->Toolbar(false, 5)->Group_Visible(c.parent, c.group), c.local5_visible);
  }
  // The margins grew every horizontal toolbar by the new top and bottom margins.
  EXPECT_EQ(local0->height(), app_core::Preferences().Toolbars_Local_Tool_Size + 6);

  const int32_t numbers[] = {156, 173, 162, 87, 168, 507, 24507};
  // The buttons are made without a toolbar, so their places in the groups below come from
  // Group_Main_Toolbar_Buttons, which sorts them by command: 507 goes to Bookshelf_Bibles and
  // 24507 to Bookshelf_Strongs.
  for (int32_t number : numbers) app_core::Create_Speed_Button(nullptr, "", 0, "", "", 0, 0, {-1, number}, "");
  app_core::Group_Main_Toolbar_Buttons();
  struct Placed {
    const char* group;
    std::vector<int32_t> numbers;
  } placed[] = {{"Help", {156}},           {"Clipboard", {173, 162}}, {"Print", {87}},
                {"Window", {168}},         {"Callback", {}},          {"Bookshelf_Bibles", {507}},
                {"Bookshelf_Strongs", {24507}}, {"Bookshelf_Commentaries", {}}};
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.group);
    std::vector<int32_t> found;
    for (QWidget* control : main0->Group_Controls("", p.group))
      found.push_back(app_core::As_Speed_Button(control)->Command.Number);
    // The order counts as well as the content: Clipboard must hold 173 before 162. A group with
    // none of the buttons, such as Callback, must give an empty list.
    EXPECT_EQ(found, p.numbers);
  }
}

}  // namespace
