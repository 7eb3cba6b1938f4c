/*
 * Follows shared fonts, bitmaps and brushes through attaching, borrowing and release. Handles are
 * saved before an object may be freed, and is_live_object then tells whether the drawing object
 * behind them still exists. Reference counts are read through a holder that is still attached. The
 * brush test instead sends each brush through its stored bytes and back.
 */
#include <gtest/gtest.h>

#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

#include <memory>
#include <string>

using foundation::TXFont;
using platform::ui::is_live_object;

TEST(SharedHandles, TheLastOfTwoOwnersFreesTheFont) {
  auto* font = new TXFont;
  platform::ui::GdiHandle handle = font->Handle();
  EXPECT_TRUE(is_live_object(handle));
  EXPECT_EQ(font->Counter(), nullptr);  // no counter before the first attach
  font->Attach();
  font->Attach();
  EXPECT_EQ(font->Counter()->Reference_Count(), 2);
  // The count goes from 2 to 1; after the next detach the font pointer is dangling, so only the
  // saved handle is used.
  font->Detach();
  EXPECT_TRUE(is_live_object(handle));  // the first detach leaves it alive
  EXPECT_EQ(font->Handle(), handle);
  font->Detach();  // the second frees the font, its handle and its counter
  EXPECT_FALSE(is_live_object(handle));
}

TEST(SharedHandles, OnlyAnAttachedFontIsDetached) {
  // A font on the stack works here because Detach throws before it could delete anything.
  TXFont font;
  EXPECT_THROW(font.Detach(), std::logic_error);
}

TEST(SharedHandles, ASourceIsAttachedOnceAndItsHandleOutlivesTheBorrower) {
  auto* source = new TXFont;
  source->Attach();  // the source's own user
  platform::ui::GdiHandle shared = source->Handle();

  // On the heap, so that it can be destroyed while the source is still there to be examined.
  auto* borrower = new TXFont;
  platform::ui::GdiHandle own = borrower->Handle();
  borrower->Set_Source(source);
  EXPECT_EQ(source->Counter()->Reference_Count(), 2);
  EXPECT_EQ(borrower->Handle(), shared);
  EXPECT_FALSE(is_live_object(own));  // the owned font took the source's handle instead of its own
  borrower->Set_Source(source);  // the current source: not attached a second time
  EXPECT_EQ(source->Counter()->Reference_Count(), 2);

  delete borrower;  // a borrower never attached is freed by its creator
  EXPECT_TRUE(is_live_object(shared));
  EXPECT_EQ(source->Counter()->Reference_Count(), 1);  // detached once
  EXPECT_EQ(source->Handle(), shared);
  source->Detach();
  EXPECT_FALSE(is_live_object(shared));
}

TEST(SharedHandles, AnotherSourceLeavesTheFirstOnesHandleToIt) {
  auto* first = new TXFont;
  auto* second = new TXFont;
  first->Attach();
  second->Attach();
  TXFont borrower;
  borrower.Set_Source(first);
  borrower.Set_Source(second);
  EXPECT_TRUE(is_live_object(first->Handle()));
  EXPECT_EQ(first->Counter()->Reference_Count(), 1);
  EXPECT_EQ(borrower.Handle(), second->Handle());
  // The borrower gave up its reference when it moved to the second source, so the count goes from
  // 1 to 0 here.
  first->Detach();  // frees the first source
  borrower.Set_Source(nullptr);
  EXPECT_EQ(second->Counter()->Reference_Count(), 1);
  EXPECT_TRUE(is_live_object(second->Handle()));
  EXPECT_NE(borrower.Handle(), second->Handle());  // a handle of its own again
  // The borrower has already let go, so this is the last reference; its destructor later finds no
  // source to detach.
  second->Detach();
}

TEST(SharedHandles, ABitmapShowsItsSourceWhileItHasOne) {
  auto* source = new foundation::TXBitmap(platform::ui::create_bitmap(30, 20, 0x0000FF));
  source->Attach();
  // The sizes differ, 4 by 4 against 30 by 20, so the width alone shows which bitmap answers.
  foundation::TXBitmap own(platform::ui::create_bitmap(4, 4, 0x00FF00));
  EXPECT_EQ(own.Width(), 4);
  own.Set_Source(source);
  EXPECT_EQ(source->Counter()->Reference_Count(), 2);
  EXPECT_EQ(own.Handle(), source->Handle());
  EXPECT_EQ(own.Width(), 30);
  EXPECT_EQ(own.Pixel(1, 1), 0x0000FFu);
  own.Set_Source(nullptr);  // its own bitmap again; the source's stays the source's
  EXPECT_EQ(own.Width(), 4);
  EXPECT_EQ(source->Counter()->Reference_Count(), 1);
  EXPECT_TRUE(is_live_object(source->Handle()));
  EXPECT_NE(own.Serial_Number(), source->Serial_Number());
  source->Detach();
}

TEST(SharedHandles, ABrushIsStoredAsEightBytes) {
  struct Case {
    platform::ui::GdiHandle brush;
    // Built with an explicit length of 8, since the bytes contain zeros at which a plain C string
    // would end.
    std::string bytes;
    uint32_t style_read;
  } cases[] = {
      {platform::ui::create_solid_brush(0x123456), std::string("\x56\x34\x12\x00\x00\x00\x00\x00", 8), platform::ui::BS_SOLID},
      {platform::ui::stock_object(platform::ui::NULL_BRUSH), std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8),
       platform::ui::BS_NULL},
      {platform::ui::create_hatch_brush(platform::ui::HS_CROSS, 0xFF), std::string("\xFF\x00\x00\x00\x02\x00\x00\x00", 8),
       platform::ui::BS_HATCHED},
  };
  for (const Case& c : cases) {
    // The wrapper takes the table's handle as its own, so each row can be used only once.
    foundation::TXBrush brush(c.brush);
    std::string stream;
    brush.Write_Brush(stream);
    EXPECT_EQ(stream, c.bytes);
    std::string_view rest = stream;
    // The brush read back is new and never attached, so the unique_ptr may delete it directly.
    std::unique_ptr<foundation::TXBrush> read(foundation::TXBrush::Read_Brush(rest));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(rest.empty());
    platform::ui::BrushInfo info;
    ASSERT_TRUE(platform::ui::brush_info(read->Handle(), info));
    EXPECT_EQ(info.style, c.style_read);
    // A clear brush reads back colour 0; for the others the first stored byte, the red one, tells
    // 0xFF from 0x123456.
    EXPECT_EQ(info.colour, c.style_read == platform::ui::BS_NULL ? 0u : c.bytes[0] == '\xFF' ? 0xFFu : 0x123456u);
  }
  // Three bytes are too few for a brush: the answer is nullptr and the view keeps all three.
  std::string_view short_stream("\x01\x02\x03", 3);
  EXPECT_EQ(foundation::TXBrush::Read_Brush(short_stream), nullptr);
  EXPECT_EQ(short_stream.size(), 3u);
}
