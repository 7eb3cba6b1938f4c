// The api wrappers of styles and tab sets.
#include <gtest/gtest.h>

#include "engine_api/style_api.h"

namespace {

TEST(StyleWrappers, CharacterStyle) {
  Tcharacter_style s;
  const bool yes = true;
  s.set_bold(&yes);
  s.set_font("VLDR Greek");
  Tcolor_base* red = _create_color_uint(0x0000FF);
  s.set_foreground(red);
  // The caller gives up its own colour object here, before the wrapper is built; the style must
  // still yield 0x0000FF through foreground() below.
  red->DestroySelf();
  Tcharacter_style_api api(s);
  // The wrapper gives bold as a number: the bold set to true reads 100, while an italic that was
  // never set reads 0.
  EXPECT_EQ(api.bold(), 100);
  EXPECT_EQ(api.italic(), 0);
  EXPECT_EQ(api.blink(), 0);
  EXPECT_STREQ(api.font_name(), "VLDR Greek");
  EXPECT_EQ(api.foreground(), 0x0000FFu);
  // Flag numbers are bit positions, so 31 is the top bit, 0x80000000. Number 32 is refused and
  // leaves the bits as they were.
  EXPECT_TRUE(api.set_flag(31, true));
  EXPECT_EQ(api.flags(), 0x80000000u);
  EXPECT_FALSE(api.set_flag(32, true));
  EXPECT_EQ(api.flags(), 0x80000000u);
  api.toggle_flag(4);
  api.toggle_flag(4);
  EXPECT_EQ(api.flags(), 0x80000000u);
}

TEST(StyleWrappers, ParagraphStyleAndTabSets) {
  Tparagraph_style_api p;
  EXPECT_STREQ(p.get_name(), "");
  // The caller gets a tab set of its own to edit and must release it with api_destroy. Edits reach
  // the style only through set_tab_set.
  Ttab_set_api* tabs = p.get_tab_set();
  EXPECT_EQ(tabs->get_count(), 0u);
  EXPECT_EQ(tabs->get_origin(), TAB_MARGIN);
  EXPECT_EQ(tabs->get_units(), TAB_PERCENTAGES);
  tabs->set_count(3);
  EXPECT_EQ(tabs->get_tab(2).type, TAB_LEFT);
  EXPECT_EQ(tabs->get_tab(2).position, 0);
  EXPECT_EQ(p.paragraph_style_value().tab_set().count(), 0u);  // a copy: the style is unchanged
  tabs->set_tab(1, Ttab{TAB_RIGHT, 50});
  p.set_tab_set(tabs);
  tabs->api_destroy();
  EXPECT_TRUE(p.paragraph_style_value().tabs_set());
  EXPECT_EQ(p.paragraph_style_value().tab_set().tab(1).position, 50);
  p.set_alignment(ALIGN_Full);
  p.set_name("Poetry");
  EXPECT_EQ(p.get_alignment(), ALIGN_Full);
  EXPECT_STREQ(p.get_name(), "Poetry");
}

}  // namespace
