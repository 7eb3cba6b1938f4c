/*
 * Checks colour objects that hold one 32-bit value, built from a name, a number or another colour.
 * Plain colours keep red in the lowest byte, then green, then blue, while system colours set the
 * top bit and carry an index below it. Names are looked up in a table shared by all the objects,
 * which the fixture fills before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kvutil/colour.h"

namespace {

// Lets the smart pointer release a colour through its own DestroySelf instead of delete.
struct Releaser {
  void operator()(Tcolor_base* c) const { c->DestroySelf(); }
};
using ColourPtr = std::unique_ptr<Tcolor_base, Releaser>;

struct ColourTest : ::testing::Test {
  // The temporary colour is released at the end of the statement, but the names it filled in
  // remain for the colours made later.
  void SetUp() override { ColourPtr(_create_color_default())->base_initialize(); }
};

TEST_F(ColourTest, Names) {
  EXPECT_EQ(ColourPtr(_create_color_char("navy"))->value(), 0x800000u);
  EXPECT_EQ(ColourPtr(_create_color_char("NaVy"))->blue(), 128u);
  // An unknown name does not fail: it gives 0xFF, which is pure red.
  EXPECT_EQ(ColourPtr(_create_color_char("no such colour"))->value(), 0xFFu);
  ColourPtr text(_create_color_char("WINDOW TEXT"));
  EXPECT_EQ(text->value(), 0x8000001Cu);
  EXPECT_TRUE(text->is_system());
  EXPECT_STREQ(text->as_string(), "WINDOW TEXT");

  ColourPtr black(_create_color_default());
  EXPECT_EQ(black->value(), 0u);
  EXPECT_STREQ(black->as_string(), "BLACK");
  *black = "white";
  EXPECT_STREQ(black->as_string(), "WHITE");
  EXPECT_EQ(black->base_color_names()->count(), 45u);
  black->base_initialize();  // a second fill keeps the positions
  EXPECT_EQ(black->base_color_names()->count(), 45u);
  EXPECT_STREQ((*black->base_color_names())[29], "BLACK");
}

TEST_F(ColourTest, ValuesAndParts) {
  ColourPtr c(_create_color_uint(0xFF8040));
  EXPECT_EQ(c->red(), 0x40u);
  EXPECT_EQ(c->green(), 0x80u);
  EXPECT_EQ(c->blue(), 0xFFu);
  // From the low byte up, 0xFF8040 splits into 0x40, 0x80 and 0xFF, that is 64, 128 and 255.
  EXPECT_STREQ(c->as_string(), "RGB: 64, 128, 255");
  // The palette index is the low 16 bits of the value.
  EXPECT_EQ(c->palette_index(), 0x8040u);
  EXPECT_FALSE(c->is_system());
  ColourPtr copy(_copy_color(c.get()));
  EXPECT_TRUE(*copy == *c);
  EXPECT_TRUE(*copy == 0xFF8040u);
  copy->set(1);
  EXPECT_TRUE(*copy != *c);
  EXPECT_TRUE(*copy != 0xFF8040u);
  *copy = *c;
  EXPECT_EQ(copy->value(), 0xFF8040u);
  *copy = 5u;
  EXPECT_EQ(copy->value(), 5u);
}

TEST_F(ColourTest, NamedColours) {
  ColourPtr any(_create_color_default());
  Tcolor_base* window = any->Tcolor_Window();
  EXPECT_EQ(window->value(), 0x80000005u);
  EXPECT_TRUE(window->is_system());
  // The stored value stays the system index, and rgb() resolves it to an actual colour.
  EXPECT_EQ(window->rgb(), 0xFFFFFFu);  // the standard scheme's window colour
  EXPECT_STREQ(window->as_string(), "BUTTON HIGHLIGHT");
  EXPECT_EQ(any->Tcolor_Navy()->value(), 0x800000u);
  EXPECT_EQ(any->Tcolor_Yellow()->value(), 0x00FFFFu);
  EXPECT_EQ(any->Tcolor_ActiveBorder()->value(), 0x8000000Au);
  EXPECT_EQ(any->Tcolor_WindowText()->value(), 0x80000008u);
  EXPECT_EQ(any->Tcolor_Aqua()->value(), 0xFFFF00u);
  // A named colour is the library's: releasing it does nothing.
  any->Tcolor_Red()->DestroySelf();
  EXPECT_EQ(any->Tcolor_Red()->value(), 0xFFu);
}

}  // namespace
