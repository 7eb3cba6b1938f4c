// The colour controls: the named colours and the combo box's entries for each set of style
// flags, the frame of a colour square, the grid and the popup (left as a PNG in the build
// folder), and where the popup opens.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app_shell/colour_controls.h"
#include "dialog_fixture.h"

using namespace app_shell;

namespace {

std::vector<std::string> texts(const std::vector<TColour_Item>& items) {
  std::vector<std::string> all;
  for (const TColour_Item& item : items) all.push_back(item.Text);
  return all;
}

// The table is checked by position: 16 standard colours at 0 to 15, 4 extended at 16 to 19, 25
// system colours from 20, then two special entries, the last being clDefault. Inserting or moving
// a name shifts these indexes.
TEST(ColourNames, TableAndPrettyNames) {
  const std::vector<TColour_Name>& names = Colour_Names();
  ASSERT_EQ(names.size(), 16u + 4u + 25u + 2u);
  EXPECT_EQ(names[0].Name, "clBlack");
  EXPECT_EQ(names[16].Name, "clMoneyGreen");
  EXPECT_EQ(names[16].Value, 0xC0DCC0u);
  // System colours carry the top bit instead of a plain colour value, so the first of them is
  // 0x80000000.
  EXPECT_EQ(names[20].Value, 0x80000000u);
  EXPECT_EQ(names.back().Value, clDefault);
  struct Case {
    const char* name;
    const char* pretty;
  } cases[] = {{"clMoneyGreen", "Money Green"}, {"clBlack", "Black"}, {"clInactiveCaptionText", "Inactive Caption Text"},
               {"clNone", "None"}, {"Plain", "Plain"}};
  // A name without the "cl" prefix, such as "Plain", must come back unchanged.
  for (const Case& c : cases) EXPECT_EQ(Pretty_Colour_Name(c.name), c.pretty);
  EXPECT_THROW(Parse_Colour_Names("standard clBlack 000000\n"), std::runtime_error);  // 6 digits
  // The eight digits are valid here, so only the unknown group word can cause the throw.
  EXPECT_THROW(Parse_Colour_Names("purple clBlack 00000000\n"), std::runtime_error);
  EXPECT_EQ(Parse_Colour_Names("# only a remark\n\n").size(), 0u);
}

TEST(ColourCombo, EntriesForEachStyle) {
  constexpr uint32_t all = 127;
  // Counts add up from the groups: all seven flags give 3 leading entries plus 16 + 4 + 25
  // colours. Without CB_Pretty_Names the raw names appear, as in "clNone" against "None".
  struct Case {
    const char* what;
    uint32_t style;
    size_t count;
    std::vector<std::string> first;  // the first entries
    bool enabled;
  } cases[] = {
      {"all seven", all, 3 + 45, {"Default", "None", "Custom...", "Black"}, true},
      {"none of standard, extended, system and custom",
       CB_Include_None | CB_Include_Default | CB_Pretty_Names, 2, {"Default", "None"}, false},
      {"standard alone", CB_Standard_Colors, 16, {"clBlack", "clMaroon"}, true},
      {"extended alone", CB_Extended_Colors, 4, {"clMoneyGreen", "clSkyBlue", "clCream", "clMedGray"}, true},
      {"system alone", CB_System_Colors, 25, {"clScrollBar", "clBackground"}, true},
      {"custom alone", CB_Custom_Color, 1, {"Custom..."}, true},
      {"none alone", CB_Include_None, 1, {"clNone"}, false},
      {"the default style", DEFAULT_COMBO_STYLE, 45, {"clBlack"}, true},
  };
  for (const Case& c : cases) {
    const std::vector<TColour_Item> items = Colour_Combo_Items(c.style, 0x123456);
    EXPECT_EQ(items.size(), c.count) << c.what;
    const std::vector<std::string> names = texts(items);
    // Only the leading entries are compared. The std::min keeps the range inside a list that came
    // out too short, so that case fails as a mismatch instead of reading past the end.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + std::min(names.size(), c.first.size())), c.first)
        << c.what;
    // Having entries is not enough to enable the box: Default and None together give two entries,
    // yet it stays disabled.
    EXPECT_EQ(Colour_Combo_Enabled(c.style), c.enabled) << c.what;
  }
  const std::vector<TColour_Item> items = Colour_Combo_Items(all, 0x123456);
  EXPECT_EQ(items[0].Colour, clDefault);
  EXPECT_EQ(items[1].Colour, clNone);
  EXPECT_EQ(items[2].Colour, 0x123456u);  // "Custom..." keeps the remembered colour
}

TEST(ColourCombo, BoxSelectsAndShowsCustom) {
  // Qt needs a QApplication before the first widget is constructed.
  dialog_test::Application();
  TColor_ComboBox box;
  box.Set_Style(127);
  EXPECT_TRUE(box.isEnabled());
  EXPECT_EQ(box.currentIndex(), 0);  // item 0 selected when none was
  box.Set_Selected(0x0000FF);
  EXPECT_EQ(box.currentText(), "Red");
  box.Set_Selected(0x336699);  // no entry has it: "Custom..." shows it
  EXPECT_EQ(box.currentText(), "Custom...");
  EXPECT_EQ(box.Selected(), 0x336699u);
  box.Set_Selected(0x000000);  // black has its own entry even when "Custom..." comes first
  EXPECT_EQ(box.currentText(), "Black");
  box.setCurrentIndex(-1);
  EXPECT_EQ(box.Selected(), NO_COLOUR_SELECTED);
  box.Set_Style(CB_Include_None | CB_Include_Default);
  EXPECT_FALSE(box.isEnabled());

  // Custom... through the colour dialog (replaced here): the entry takes the chosen colour.
  std::vector<std::string> given;
  // The picker is shared by all boxes and this one captures the local vector by reference, so it
  // has to be reset before the test returns. The colour goes in and comes out through the same
  // reference, and true means it was accepted.
  Set_Colour_Picker([&](uint32_t& colour, const std::vector<std::string>& custom) {
    given = custom;
    colour = 0x00A0B0;
    return true;
  });
  TColor_ComboBox custom;
  custom.Set_Style(CB_Standard_Colors | CB_Custom_Color);
  // No standard colour has this value, so it lands on "Custom...", and the picker then receives it
  // as ColorA, padded to eight hex digits.
  custom.Set_Selected(0x010203);
  EXPECT_TRUE(custom.Pick_Custom_Color());
  EXPECT_EQ(given, (std::vector<std::string>{"ColorA=00010203"}));
  EXPECT_EQ(custom.Selected(), 0x00A0B0u);
  Set_Colour_Picker(nullptr);
  TColor_ComboBox plain;
  EXPECT_FALSE(plain.Pick_Custom_Color());  // no "Custom..." entry
}

TEST(ColourCombo, SquareFrames) {
  struct Case {
    const char* what;
    uint32_t colour;
    bool selected;
    uint32_t frame;
  } cases[] = {
      {"white: black frame", 0xFFFFFF, false, 0x000000},
      {"light on one component only (red 193)", 0x0000C1, true, 0x000000},
      {"silver 192 is not light", 0xC0C0C0, false, 0xC0C0C0},
      {"dark: its own colour", 0x800000, false, 0x800000},
      {"dark and selected: white", 0x800000, true, 0xFFFFFF},
      {"black selected: white", 0x000000, true, 0xFFFFFF},
  };
  // Lightness is decided before selection: red 193 exceeds 192, so the frame is black even though
  // the square is selected. At exactly 192 a colour is not light, and selection then decides
  // between white and the colour itself.
  for (const Case& c : cases) EXPECT_EQ(Colour_Square_Frame(c.colour, c.selected), c.frame) << c.what;
}

TEST(ColourGrid, CellsAndChoosing) {
  dialog_test::Application();
  TColor_Grid grid;
  // Eight columns and four rows of 15-pixel cells with 2-pixel gaps around them, 138 by 70 in all.
  // Neighbouring cells therefore start 17 pixels apart.
  EXPECT_EQ(grid.size(), QSize(15 * 8 + 9 * 2, 15 * 4 + 5 * 2));
  struct Cell {
    int32_t cell;
    bool shown;
    uint32_t colour;
  } cells[] = {{0, true, 0x000000}, {7, true, 0xC0C0C0}, {8, true, 0x808080}, {15, true, 0xFFFFFF}, {16, false, 0}};
  // The grid has 32 cells but only the first 16 carry a colour; for cell 16 the call returns false
  // and the colour is not checked.
  for (const Cell& c : cells) {
    uint32_t colour = 0;
    EXPECT_EQ(Grid_Cell_Colour(c.cell, colour), c.shown) << c.cell;
    if (c.shown) {
      EXPECT_EQ(colour, c.colour) << c.cell;
    }
  }
  struct Select {
    uint32_t colour;
    int32_t cell;
  } selects[] = {{0x000080, 1}, {0x0000FF, 9}, {0xFFFFFF, 15}, {0xC0DCC0, -1}, {0x000000, -1}, {0x123456, -1}};
  // Black gives -1 although cell 0 shows it, the same answer as for a colour that is not in the
  // grid.
  for (const Select& s : selects) EXPECT_EQ(Grid_Cell_Of(s.colour, 8), s.cell) << std::hex << s.colour;

  // Shift+Enter picks the current cell; Enter alone does not.
  int32_t changes = 0;
  bool shift_enter = false;
  grid.On_Key_Down = [&](QObject*, QKeyEvent* event) {
    shift_enter = (event->modifiers() & Qt::ShiftModifier) != 0;
  };
  grid.On_Color_Change = [&](QObject*) { ++changes; };
  // Column 2 of row 1 is cell 1 * 8 + 2 = 10, the index expected after Shift+Enter.
  grid.Col = 2;
  grid.Row = 1;
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(grid.Color_Index, 0);
  QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(shift_enter);
  EXPECT_EQ(grid.Color_Index, 10);
  EXPECT_EQ(grid.Selected_Color(), 0x00FF00u);
  // A click chooses the cell under the pointer (clamped into the grid).
  grid.show();
  // x = 2 + 3 * 17 + 5 = 58 falls 5 pixels inside the fourth cell of the top row, which is cell 3.
  QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(2 + 3 * 17 + 5, 2 + 5));
  EXPECT_EQ(grid.Color_Index, 3);
  // The counter has been running since before the Shift+Enter choice, so just one of the two
  // choices may raise On_Color_Change.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(grid.Cell_At(QPoint(1000, 1000)), 31);
}

TEST(ColourPopup, PlacedUnderItsControlAndChosenFromTheGrid) {
  dialog_test::Application();
  struct Case {
    const char* what;
    QRect control;
    QPoint at;
  } cases[] = {
      {"under the control, right edges together", QRect(300, 100, 100, 25), QPoint(400 - 235, 125)},
      {"near the bottom: above the control's bottom edge", QRect(300, 560, 100, 25), QPoint(165, 585 - 95)},
      {"near the left: its left edge on the control's", QRect(10, 100, 100, 25), QPoint(10, 125)},
  };
  // With a limit of 600, the second control ends at 585 and 585 + 95 = 680 would not fit, so the
  // popup's bottom meets the control's bottom at y = 490. In the third case 110 - 235 is negative,
  // so the left edges are aligned instead.
  for (const Case& c : cases) EXPECT_EQ(Color_Popup_Position(c.control, QSize(235, 95), 600), c.at) << c.what;

  TColor_Popup popup;
  // Set before show(), because the grid's preselection is expected as soon as the popup is up.
  popup.Current_Color = 0x0000FF;
  popup.show();
  EXPECT_EQ(popup.Color_Grid->Color_Index, 9);  // red is preselected
  EXPECT_FALSE(popup.None_Button->isVisible());
  EXPECT_EQ(popup.height(), 35 + 25 + 5);  // fitted: the Custom button's bottom + the Auto button's top
  dialog_test::Save_Picture(popup, "colour_popup");
  // x = 2 + 4 * 17 + 5 = 75 lies in cell 4. A single click both stores the colour and accepts the
  // dialog.
  QTest::mouseClick(popup.Color_Grid, Qt::LeftButton, Qt::NoModifier, QPoint(2 + 4 * 17 + 5, 2 + 5));
  EXPECT_EQ(popup.result(), QDialog::Accepted);
  EXPECT_EQ(popup.Current_Color, 0x800000u);  // cell 4: navy

  // Auto takes the window colour; None shows only when asked for.
  TColor_Popup with_none;
  with_none.Show_None = true;
  with_none.show();
  // isVisible() is true only while the popup itself is shown, so this check has to follow show().
  EXPECT_TRUE(with_none.None_Button->isVisible());
  with_none.None_Button->click();
  EXPECT_EQ(with_none.Current_Color, clNone);
  // A fresh popup starts with a rejected result, so Accepted can only come from the Auto button.
  TColor_Popup automatic;
  automatic.show();
  automatic.Auto_Button->click();
  EXPECT_EQ(automatic.result(), QDialog::Accepted);
  // The stored value is the system colour entry, top bit included, not a resolved colour.
  EXPECT_EQ(automatic.Current_Color, 0x80000005u);
}

}  // namespace
