// The virtual editor's tag navigation and reloads: finding and focusing tags through the loaded
// window (loading further at the bottom while a tag is not found), the search hit, the key
// restriction, showing a key at the top, and keeping the caret in view.
#include <algorithm>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_interface.h"
#include "app_display/iterator.h"
#include "app_display/virtual_editor.h"
#include "scope_finally.h"

namespace display {

namespace {

// Positions here are single numbers made from a paragraph and an offset in it, so they can be
// compared and stored as one int32_t.
int32_t Offset_At(int32_t paragraph, int32_t offset) { return TDisplay::Make_Position(paragraph, offset); }

TTag Key_Tag(uint32_t key) {
  TTag tag{};
  tag.type = TAG_KEYS;
  tag.value = key;
  return tag;
}


}  // namespace

// A negative start is raised to 0, so callers can pass the -1 of a failed key lookup straight in
// and search the whole window. An empty window gives -1 without asking the display.
int32_t TVirtual_Editor::Search_Tag(const TTag& tag, int32_t from) {
  if (Paragraph_Count() == 0) return -1;
  return Display().Tag_Position_From(tag, std::max(from, 0));
}

// One step of loading at the bottom; false when the window did not grow.
bool TVirtual_Editor::Load_At_Bottom() {
  // Both the paragraph count and the last position must change to count as growth. The search
  // loops below end on false, so a source with nothing more to give stops them.
  const Titerator_position before = last_position_;
  const int32_t count = Paragraph_Count();
  Data_Request(false);
  return Paragraph_Count() != count && Compare_Positions(before, last_position_) != 1;
}

void TVirtual_Editor::Caret_Into_View() {
  if (!editor_->Interface()->Caret_Visible()) editor_->View_Caret();
}

void TVirtual_Editor::Set_Absolute_Caret_Position(int32_t offset) { editor_->Set_Caret_And_Insertion(offset); }

// Finds the paragraph that starts with the key, or the one whose text contains it. The scan runs
// from the top, so a key spread over several paragraphs gives the first of them. Order between
// keys is asked of the source, not taken from the numbers.
int32_t TVirtual_Editor::Paragraph_Of_Key(uint32_t key) {
  const int32_t count = Paragraph_Count();
  for (int32_t p = 0; p < count; ++p) {
    const uint32_t here = Paragraph_Position(p).key;
    if (here == key) return p;
    if (p + 1 < count && source_) {
      const uint32_t next = Paragraph_Position(p + 1).key;
      if (source_->Compare_Keys(here, key) < 0 && source_->Compare_Keys(key, next) < 0) {
        // The key lies inside this paragraph's text unless the paragraph ends on its own key
        // (a paragraph of one key, so the key between has no text here).
        const int32_t end = Offset_At(p, std::max(Display().Paragraph_Size(p) - 1, 0));
        // With paragraphs starting at keys 5 and 9 and key 7 wanted, the last character decides:
        // if it still belongs to 5 the answer is -1, otherwise p. An empty paragraph is tested at
        // offset 0.
        return Key_Of_Offset(end) == here ? -1 : p;
      }
    }
  }
  // The last paragraph has no following start to compare with, so a key beginning in the middle of
  // it is recognised by its tag.
  if (count > 0 && Key_Tag_Offset(key) >= 0) return count - 1;
  return -1;
}

// Both ends belong to the range: only a result of 0 against the first or 2 against the last shuts
// a position out, and 1 means equal.
bool TVirtual_Editor::Between(Titerator_position position, const Titerator_range& range) {
  return Compare_Positions(position, range.first) != 0 && Compare_Positions(position, range.last) != 2;
}

bool TVirtual_Editor::Single_Key() {
  if (!source_) return true;
  const Tkey_range keys = source_->Get_Key_Range();
  return keys.first == keys.last;
}

// Selections are read before the window is reset and written back once the new text is there. The
// position is read back from the source after setting it, so the window and the caret follow where
// the source settled, not what was asked for.
void TVirtual_Editor::Reload_From(Titerator_position position) {
  if (!source_) return;
  source_->Set_Position(position);
  if (source_->Get_Reference_Work() != -1 && !source_->Has_Data(position.key)) Clear_And_Notify();
  const Titerator_position landed = source_->Get_Position();
  Read_All_Selections();
  Reset_Window();
  first_position_ = landed;
  Load_Forward(true);
  Write_Back_Selections();
  editor_->update();
  const int32_t at = Key_Tag_Offset(landed.key);
  if (at >= 0) {
    Display().Set_Insertion_Point(at);
    Set_Caret(at);
  }
}

void TVirtual_Editor::Reload_All() {
  // Text the user has changed is left alone, since a reload would replace it.
  if (!source_ || editor_->User_Modified) return;
  Save_Caret();
  // The top line is noted before the reload, which moves both the view and the caret. The caret is
  // saved before it and restored after it for the same reason.
  const int32_t top_line = Display().Top_Line();
  source_->Invalidate_Cache();
  Reload_From(Paragraph_Position(Display().Top_Paragraph()));
  const int32_t p = Paragraph_Of_Position(first_position_);
  if (p >= 0) {
    TParagraph* paragraph = Display().Paragraph(p);
    Display().Set_Top(p, std::max(1, std::min(top_line, paragraph ? paragraph->Line_Count() : 1)), 0);
  }
  Restore_Caret();
  Fill_View();
  editor_->update();
}

void TVirtual_Editor::Restrict_Key(uint32_t key) {
  if (key == 0xFFFFFFFFu) Report("Invalid key in Restrict_Key");
  if (!source_) return;
  source_->Set_Key_Range(Tkey_range(key, key));
  // The caret is read before Clear_Window takes away the text it refers to, then handed to
  // Set_Key.
  const int32_t caret = editor_->Caret_Position();
  Clear_Window();
  Set_Key(key, caret);
}

void TVirtual_Editor::Show_Key(uint32_t key) {
  if (!source_) return;
  auto caret_event = std::move(editor_->On_Caret_Movement);
  // A move need not leave the handler empty, hence the explicit nullptr. The guard puts it back on
  // every way out, early returns and exceptions included.
  editor_->On_Caret_Movement = nullptr;
  TFinally attach{[&] { editor_->On_Caret_Movement = std::move(caret_event); }};
  Save_Caret();
  source_->Set_Key(key);
  // While hidden, only the source is moved and the loaded window stays as it is.
  if (!isVisible()) return;
  const int32_t at = Key_Tag_Offset(key);
  // The key is not loaded, so the window is rebuilt from the source's position. Otherwise the
  // loaded text is kept and only scrolled, then filled and trimmed.
  if (at < 0) {
    Reset_Window();
    if (Single_Key()) editor_->Clear();
    first_position_ = source_->Get_Position();
    Load_Forward(true);
    Write_Back_Selections();
    Restore_Caret();
    editor_->update();
    return;
  }
  Display().Set_Insertion_Point(at + 1);
  const int32_t paragraph = Display().Paragraph_With_Position(at + 1);
  Display().Set_Top(paragraph, std::max(Display().Line_Of(at + 1), 1), 0);
  Read_Ahead();
  Trim_Window();
}

// Returns 1 when a key was focused. If the wanted key cannot be brought into the window, the key
// the source settled on takes its place, and 0 means that one is absent too or there is no source.
int32_t TVirtual_Editor::Set_Focus_Key(uint32_t key) {
  if (!source_) return 0;
  if (Paragraph_Of_Key(key) < 0) Go_To_Key(key);
  if (Paragraph_Of_Key(key) < 0) {
    key = source_->Get_Key();
    if (Paragraph_Of_Key(key) < 0) return 0;
  }
  Focus_Tag(key, Key_Tag(key));
  return 1;
}

int32_t TVirtual_Editor::Find_Key_Tag(uint32_t key) {
  if (!source_) return -1;
  return Find_Tag_Near_Key(key, Key_Tag(key));
}

// Searches from the key's own tag and loads further down while nothing is found. The last resort
// is a search from the top of the window, so the result may lie before the key.
int32_t TVirtual_Editor::Find_Tag_Near_Key(uint32_t key, const TTag& tag) {
  if (!source_) return -1;
  const bool key_tag = tag.type == TAG_KEYS;
  if (!key_tag && key != first_position_.key && Key_Tag_Offset(key) < 0) {
    Go_To_Key(key);
    if (Key_Tag_Offset(key) < 0) return Search_Tag(tag, 0);
  }
  int32_t found = Search_Tag(tag, Key_Tag_Offset(key));
  while (found < 0) {
    if (!Load_At_Bottom()) break;
    // A non-key tag belongs to the key's text; a key's own tag cannot come after later keys.
    if (!key_tag && last_position_.key != key) break;
    if (key_tag && source_->Compare_Keys(last_position_.key, key) > 0 && Key_Tag_Offset(key) < 0) break;
    // The key's offset is looked up again because the key itself may have arrived only with this
    // load.
    found = Search_Tag(tag, Key_Tag_Offset(key));
  }
  return found >= 0 ? found : Search_Tag(tag, 0);
}

// The result 1 says that the search was started, not that the tag was found. A key outside the
// current range narrows the range to that key; one inside it is only jumped to.
int32_t TVirtual_Editor::Focus_Tag(uint32_t key, const TTag& tag) {
  if (!source_) return 0;
  int32_t from = 0;
  if (tag.type != TAG_KEYS) {
    if (Key_Tag_Offset(key) < 0) {
      if (Key_Out_Of_Range(key))
        Restrict_Key(key);
      else
        Go_To_Key(key);
    }
    from = Key_Tag_Offset(key);
    if (from < 0) return 0;
  }
  Focus_Tag_From(Key_Tag(key), tag, from);
  return 1;
}

// Loading goes on only while the bottom of the window still belongs to the key. The caret lands
// just behind the tag, whereas Focus_Tag_Anywhere puts it on the tag's own position.
void TVirtual_Editor::Focus_Tag_From(const TTag& key_tag, const TTag& tag, int32_t offset) {
  int32_t found = Search_Tag(tag, offset);
  while (found < 0) {
    if (!Load_At_Bottom()) break;
    if (last_position_.key != key_tag.value) break;
    found = Search_Tag(tag, 0);
  }
  if (found < 0) return;
  Set_Absolute_Caret_Position(found + 1);
  Caret_Into_View();
}

void TVirtual_Editor::Focus_Tag_Anywhere(const TTag& tag) {
  if (!source_) return;
  int32_t found = Find_Tag_Near_Key(first_position_.key, tag);
  while (found < 0) {
    // Taken before the load, so the next search starts at the key that was last until now and
    // covers the text just added.
    const uint32_t before = last_position_.key;
    if (!Load_At_Bottom()) break;
    found = Find_Tag_Near_Key(before, tag);
  }
  if (found < 0) return;
  Set_Absolute_Caret_Position(found);
  Caret_Into_View();
}

// Returns the position of the next tag of the given type at or after the offset, loading as
// needed, or -1 at the end of the data. TAG_INVALID is refused because it marks "no tag found"
// here.
int32_t TVirtual_Editor::Next_Like_Tag(int32_t tag_type, int32_t offset) {
  if (tag_type == TAG_INVALID) throw EVirtual_Editor("Next_Like_Tag called for Tag_Invalid");
  int32_t at = std::max(offset, 0);
  for (;;) {
    int32_t position = at;
    TTag tag{};
    if (Paragraph_Count() > 0) Display().Next_Tag(position, tag);
    if (tag.type == TAG_INVALID) {
      if (!Load_At_Bottom()) return -1;
      // The start stays where it is: what lies before it has been searched, and the new text comes
      // after it.
      continue;
    }
    if (int32_t(tag.type) == tag_type) return position;
    at = position + 1;
  }
}

// A limit of 0 or more is the floor of the search and forbids loading. A negative limit searches
// down to 0 and loads more text above when that finds nothing.
int32_t TVirtual_Editor::Previous_Like_Tag(int32_t tag_type, int32_t limit, int32_t offset) {
  if (tag_type == TAG_INVALID) throw EVirtual_Editor("Previous_Like_Tag called for Tag_Invalid");
  auto caret_event = std::move(editor_->On_Caret_Movement);
  editor_->On_Caret_Movement = nullptr;
  Save_Caret();
  // The caret is restored while the handler is still detached, so putting it back raises no event.
  TFinally restore{[&] {
    Restore_Caret();
    editor_->On_Caret_Movement = std::move(caret_event);
  }};
  const int32_t floor = std::max(limit, 0);
  int32_t at = offset;
  for (;;) {
    int32_t position = at;
    TTag tag{};
    if (Paragraph_Count() > 0) Display().Prior_Tag(floor, position, tag);
    if (tag.type == TAG_INVALID) {
      if (limit >= 0) return -1;
      const int32_t count = Paragraph_Count();
      Data_Request(true);
      // Growing from 40 to 43 paragraphs gives 3, and the paragraph that was number 0 is now
      // number 3.
      const int32_t added = Paragraph_Count() - count;
      if (added <= 0) return -1;
      // From the start of the paragraph that was first before the load.
      at = Offset_At(added, 0);
      continue;
    }
    if (int32_t(tag.type) == tag_type) return position;
    at = position;
  }
}

// Looks back in the caret's paragraph, then forward to its end, then through the paragraphs above.
// On false the tag is left empty.
bool TVirtual_Editor::Footnote_Tag_At_Caret(TTag& tag) {
  tag = TTag{};
  const int32_t caret = editor_->Caret_Position();
  if (caret < 0 || Paragraph_Count() == 0) return false;
  TDisplay& display = Display();
  const int32_t paragraph = display.Paragraph_With_Position(caret);
  const int32_t paragraph_start = Offset_At(paragraph, 0);
  TTag found{};
  // Backwards within the caret's paragraph.
  for (int32_t at = caret; at > paragraph_start;) {
    display.Prior_Tag(paragraph_start, at, found);
    if (found.type == TAG_INVALID) break;
    if (found.type == TAG_FOOTNOTE_KEY) {
      tag = found;
      return true;
    }
  }
  // Forwards to the paragraph's end: the caret before the tag of its own footnote.
  for (int32_t at = caret;; ++at) {
    display.Next_Tag(at, found);
    // Next_Tag can run on into later paragraphs, so the paragraph is checked after each find.
    if (found.type == TAG_INVALID || display.Paragraph_With_Position(at) != paragraph) break;
    if (found.type == TAG_FOOTNOTE_KEY) {
      tag = found;
      return true;
    }
  }
  // The paragraphs above, nearest first.
  for (int32_t at = paragraph_start; at > 0;) {
    display.Prior_Tag(0, at, found);
    if (found.type == TAG_INVALID) break;
    if (found.type == TAG_FOOTNOTE_KEY) {
      tag = found;
      return true;
    }
  }
  return false;
}

void TVirtual_Editor::Show_Search_Hit(uint32_t key, int32_t index, const TTag& tag, int32_t offset) {
  if (!source_) return;
  if (source_->Set_Search_Supported()) {
    // The range is noted before Set_Search and set again afterwards, so showing a hit leaves the
    // range as it was.
    const Titerator_range kept = source_->Get_Range();
    source_->Set_Search(key, uint32_t(offset));
    first_position_ = source_->Get_Position();
    if (index > 0) first_position_.index = index;
    source_->Set_Range(kept);
    editor_->Clear();
    source_->Set_Position(first_position_);
    Load_Forward(true);
    Write_Back_Selections();
    editor_->update();
    if (editor_->Caret_Position() == -1) Set_Caret(0);
  }
  Focus_Tag_From(Key_Tag(key), tag, 0);
}

// Write_Back_Selections has to follow each load, because start_in_window tests the offset it
// brings up to date.
void TVirtual_Editor::View_Selection(int32_t set) {
  if (!source_ || !Selection_Active(set)) return;
  auto start_in_window = [&] {
    const int32_t start = Selection_Start_Offset(set);
    return start >= 0 && start != 0x7FFFFFFF && Display().Paragraph_With_Position(start) < Paragraph_Count();
  };
  if (start_in_window()) return;
  Go_To_Key(Selection_Start_Key(set));
  Write_Back_Selections();
  while (!start_in_window()) {
    const int32_t last = Paragraph_Count() - 1;
    if (last < 0) return;
    // New text is rendered at the insertion point, so it is put at the end of the last paragraph.
    // The source must also stand at last_position_ before it moves on.
    Display().Set_Insertion_Point(Offset_At(last, Display().Paragraph_Size(last)));
    source_->Set_Position(last_position_);
    if (!source_->Move_To_Next()) break;
    source_->Render(render_interface_.get());
    Write_Back_Selections();
    last_position_ = source_->Get_Position();
  }
  if (!start_in_window()) return;
  const int32_t start = Selection_Start_Offset(set);
  Display().Scroll_To(Display().Paragraph_With_Position(start), std::max(Display().Line_Of(start), 1));
  Fill_View();
}

bool TVirtual_Editor::Scroll_Caret_Into_Window() {
  TAbstract_Editor& face = *editor_->Interface();
  if (face.Caret_Visible()) return true;
  TDisplay& d = Display();
  const int32_t caret = editor_->Caret_Position();
  // The direction is chosen once, before scrolling. The loop ends when the caret shows or the
  // display can scroll no further.
  const bool up = caret < d.Line_Begin_Position(d.Top_Paragraph(), std::max(d.Top_Line(), 1));
  while (!face.Caret_Visible()) {
    if (!(up ? d.Line_Up() : d.Line_Down())) break;
  }
  return face.Caret_Visible();
}

void TVirtual_Editor::Make_Caret_Visible() {
  TAbstract_Editor& face = *editor_->Interface();
  if (face.Caret_Visible()) return;
  TDisplay& d = Display();
  int32_t pixels = 0, bottom_paragraph = 0;
  const int32_t bottom_line = d.Bottom_Line(pixels, bottom_paragraph);
  const bool bottom_whole = pixels <= d.Height();
  const bool three_lines = d.Top_Paragraph() != bottom_paragraph || bottom_line - d.Top_Line() >= 2;
  if (three_lines) {
    // The line steps run without On_Scroll. The inner block ends before Editor_Scrolled, so the
    // handler is attached again when that one call is made for the whole move.
    auto scroll_event = std::move(editor_->On_Scroll);
    editor_->On_Scroll = nullptr;
    {
      TFinally attach{[&] { editor_->On_Scroll = std::move(scroll_event); }};
      Scroll_Caret_Into_Window();
    }
    Editor_Scrolled();
    return;
  }
  const int32_t paragraph = bottom_whole ? bottom_paragraph : d.Top_Paragraph();
  const int32_t line = bottom_whole ? bottom_line : d.Top_Line();
  Set_Absolute_Caret_Position(Offset_At(paragraph, line));
}

// The ends may come in either order: 9 and 4 delete from 4 to 9.
void TVirtual_Editor::Delete_Range(int32_t start, int32_t end) {
  editor_->Delete_Range(std::min(start, end), std::max(start, end));
}

void TVirtual_Editor::Delete_Paragraph(int32_t paragraph) { editor_->Interface()->Delete_Paragraph(paragraph); }

}  // namespace display
