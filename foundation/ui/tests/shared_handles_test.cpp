#include <gtest/gtest.h>

#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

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
  font->Detach();
  EXPECT_TRUE(is_live_object(handle));  // the first detach leaves it alive
  EXPECT_EQ(font->Handle(), handle);
  font->Detach();  // the second frees the font, its handle and its counter
  EXPECT_FALSE(is_live_object(handle));
}

TEST(SharedHandles, OnlyAnAttachedFontIsDetached) {
  TXFont font;
  EXPECT_THROW(font.Detach(), std::logic_error);
}

TEST(SharedHandles, ASourceIsAttachedOnceAndItsHandleOutlivesTheBorrower) {
  auto* source = new TXFont;
  source->Attach();  // the source's own user
  platform::ui::GdiHandle shared = source->Handle();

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
  first->Detach();  // frees the first source
  borrower.Set_Source(nullptr);
  EXPECT_EQ(second->Counter()->Reference_Count(), 1);
  EXPECT_TRUE(is_live_object(second->Handle()));
  EXPECT_NE(borrower.Handle(), second->Handle());  // a handle of its own again
  second->Detach();
}
