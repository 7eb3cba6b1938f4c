/*
 * Shows a long text by keeping a window of its paragraphs, rendered from a source iterator, inside
 * an ordinary editor. first_position_ and last_position_ name the source positions at the window's
 * two ends; loading extends them and trimming draws them back. Scrolling, resizing and jumps to a
 * key either extend the window or reset it and load afresh from the source's current position.
 * Because paragraphs come and go, the caret is saved as a source position before such a change and
 * restored after it. The source is a shared cursor, so code here sets its position before moving
 * it from a window end.
 */
#include "app_display/virtual_editor.h"

#include <QApplication>
#include <QVariant>
#include <QStyle>
#include <QtGlobal>
#include <algorithm>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_hosts.h"
#include "app_display/iterator.h"
#include "app_display/paragraph.h"
#include "app_display/render_interface.h"
#include "app_display/scroller.h"
#include "app_display/virtual_editor_interface.h"
#include "app_core/engine_bridge.h"
#include "foundation/message_log.h"
#include "foundation/utility_numbers.h"
#include "scope_finally.h"

namespace display {

namespace {

int32_t Offset_At(int32_t paragraph, int32_t offset) { return TDisplay::Make_Position(paragraph, offset); }


}  // namespace

TVirtual_Editor::TVirtual_Editor(QWidget* parent) : QWidget(parent) {
  resize(105, 105);
  editor_ = new TEditor(this);
  editor_->move(0, 0);
  vertical_bar_ = new TControlScroller(this);
  vertical_bar_->Set_Kind(sbVertical);
  vertical_bar_->setFocusPolicy(Qt::NoFocus);
  vertical_bar_->OnScroll = [this](TCustomScroller& bar, int32_t code, int32_t& position) {
    Vertical_Scroll(bar, code, position);
  };
  vertical_bar_->hide();
  horizontal_bar_ = new TControlScroller(this);
  horizontal_bar_->Set_Kind(sbHorizontal);
  horizontal_bar_->setFocusPolicy(Qt::NoFocus);
  horizontal_bar_->OnScroll = [this](TCustomScroller&, int32_t, int32_t& position) { Horizontal_Scroll(position); };
  horizontal_bar_->hide();
  serial_number_ = foundation::utility::Next_Serial_Number();
  render_interface_ = std::make_unique<TVirtual_Editor_Render_Interface>(editor_, nullptr);
  editor_->On_Scroll = [this](TEditor&) { Editor_Scrolled(); };
  // A request value of 1 asks for text above the window; other values ask for text below it.
  editor_->On_Data_Request = [this](TEditor&, int32_t where) { Data_Request(where == 1); };
  editor_->On_Top = [this](TEditor&, int32_t) { Go_To_First(); };
  editor_->On_Bottom = [this](TEditor&, int32_t) { Go_To_Last(); };
  Connect_Editor_Events();
  Place_Children();
}

TVirtual_Editor::~TVirtual_Editor() {
  // No selection change reaches the observer while the form goes.
  editor_->On_Selection_Change = nullptr;
  editor_->On_Caret_Movement = nullptr;
  editor_->On_Scroll = nullptr;
  editor_->On_Data_Request = nullptr;
  editor_->On_Top = nullptr;
  editor_->On_Bottom = nullptr;
  // The handlers are cleared first, so emptying the editor cannot call back through them. A source
  // that is still set gets its Editor_Cleared call here, so it has to be usable at this point.
  Clear_Window();
  // Bars that outlive the form no longer reach it; a bar another form took since scrolls that form.
  for (QPointer<QObject>& bar : released_bars_)
    if (bar && bar->property(SCROLLED_FORM_PROPERTY).value<void*>() == static_cast<void*>(this))
      static_cast<TControlScroller*>(bar.data())->OnScroll = nullptr;
  // The host's bars are the host's: they leave the form before its children go.
  for (TControlScroller* bar : {vertical_bar_, horizontal_bar_}) {
    const bool owned = bar == vertical_bar_ ? owns_vertical_bar_ : owns_horizontal_bar_;
    if (!bar || owned) continue;
    bar->OnScroll = nullptr;
    if (bar->parentWidget() == this) {
      bar->hide();
      bar->setParent(nullptr);
    }
  }
  // The interface object made here must not free this form again.
  if (interface_) interface_->Set_Virtual_Editor(nullptr);
}

TDisplay& TVirtual_Editor::Display() { return editor_->Display(); }

TRender_Interface& TVirtual_Editor::Source_Render_Interface() {
  // The host's render interface, once Set_Data_Source has obtained one, takes precedence over the
  // one built in the constructor.
  if (host_render_interface_) return *host_render_interface_;
  return *render_interface_;
}

// ---- The data source ----

void TVirtual_Editor::Set_Data_Source(TGeneric_Iterator* source) {
  // The render interface is chosen once, on first use: the resources' when they make one.
  if (!render_interface_chosen_ && source && Resources)
    host_render_interface_.reset(Resources->Create_Render_Interface(editor_->Interface(), source));
  // The first non-null source settles the choice, even when no host interface came of it; a null
  // source leaves it open.
  if (source) render_interface_chosen_ = true;
  source_ = source;
  render_interface_->Set_Source(source);
  render_interface_->Data_Source = source;
  if (host_render_interface_) {
    host_render_interface_->Data_Source = source;
    host_render_interface_->Reference_Work = source ? source->Get_Reference_Work() : -1;
  }
  // source_ already holds the new source here, so it is the new one that receives Editor_Cleared
  // from the reset.
  Clear_Window();
  if (!source_) {
    Update_Scroll_Range();
    return;
  }
  // Set after Clear_Window, which zeroes it. With a restart pending, Load_Forward moves the source
  // to the start of its range before rendering, so the window begins there and not at the source's
  // current position.
  first_position_ = source_->Restart_Pending() ? Source_Range().first : source_->Get_Position();
  render_interface_->Reference_Work = source_->Get_Reference_Work();
  Load_Forward(true);
  const int32_t p = Paragraph_Of_Position(first_position_);
  Set_Caret(p < 0 ? 0 : Offset_At(p, 0));
  editor_->Read_Only = source_->Get_Read_Only() || read_only_override_;
  if (Observer) Observer->Data_Source_Change(Interface());
}

// ---- The window ----

int32_t TVirtual_Editor::Paragraph_Count() { return Display().Paragraph_Count(); }

Titerator_position TVirtual_Editor::Paragraph_Position(int32_t paragraph) {
  if (paragraph < 0 || paragraph >= Paragraph_Count()) return Titerator_position(0, 0);
  int32_t pair[2] = {0, 0};
  Display().Paragraph_Key(paragraph, pair);
  return Position_Of_Key_Pair(pair);
}

Titerator_position TVirtual_Editor::Position_Of_Offset(int32_t offset) {
  if (offset < 0) return Titerator_position(0, 0);
  return Paragraph_Position(Display().Paragraph_With_Position(offset));
}

// Returns 0 when a lies before b, 1 when they are equal and 2 when a lies after b, so callers
// write "!= 2" for "at or before". Keys decide first, in the source's order, or by number without
// a source. Two different keys never compare as equal: an order of 0 from the source gives 2.
int32_t TVirtual_Editor::Compare_Positions(Titerator_position a, Titerator_position b) {
  if (a.key != b.key) {
    const int32_t order = source_ ? source_->Compare_Keys(a.key, b.key) : (a.key < b.key ? -1 : 1);
    return order < 0 ? 0 : 2;
  }
  // Negative indexes count as 0: under one key, indexes -1 and 0 give 1, while 3 against 5 gives
  // 0.
  const int32_t ia = std::max(a.index, 0), ib = std::max(b.index, 0);
  return ia < ib ? 0 : ia == ib ? 1 : 2;
}

// Searches from the top, so when several paragraphs share a position the first of them is the
// answer; -1 means that the position is not in the window.
int32_t TVirtual_Editor::Paragraph_Of_Position(Titerator_position position) {
  for (int32_t p = 0; p < Paragraph_Count(); ++p)
    if (Compare_Positions(Paragraph_Position(p), position) == 1) return p;
  return -1;
}

bool TVirtual_Editor::Is_Loaded(Titerator_position position) {
  return window_loaded_ && Paragraph_Of_Position(position) >= 0;
}

uint32_t TVirtual_Editor::Key_Of_Offset(int32_t offset) {
  if (offset < 0) return 0;
  const int32_t paragraph = Display().Paragraph_With_Position(offset);
  // The tag search looks before the place it starts from: one past the offset, so that a key tag
  // at the offset itself counts.
  int32_t at = std::max(offset, Offset_At(paragraph, 0)) + 1;
  // Tags of other kinds are passed over by searching again from where the last one was found. When
  // no tag is left, the key of the paragraph itself is the answer.
  for (;;) {
    TTag tag{};
    Display().Prior_Tag(0, at, tag);
    if (tag.type == TAG_INVALID) return Paragraph_Position(paragraph).key;
    if (tag.type == TAG_KEYS) return tag.value;
  }
}

int32_t TVirtual_Editor::Key_Tag_Offset(uint32_t key) {
  if (!window_loaded_) return -1;
  TTag tag{};
  tag.type = TAG_KEYS;
  tag.value = key;
  return Display().Tag_Position_From(tag, 0);
}

uint32_t TVirtual_Editor::Caret_Key() {
  const int32_t paragraph = editor_->Caret_Paragraph();
  const int32_t caret = editor_->Caret_Position();
  // A caret outside the loaded window has no tag to look up, so the key from the last successful
  // save stands in for it.
  if (!window_loaded_ || paragraph < 0 || paragraph >= Paragraph_Count() || caret < 0) return saved_caret_.Key;
  return Key_Of_Offset(caret);
}

// Both ends of the range are valid keys, and the source's own order decides, not the numbers.
// Without a source no key is out of range.
bool TVirtual_Editor::Key_Out_Of_Range(uint32_t key) {
  if (!source_) return false;
  const Tkey_range range = source_->Get_Key_Range();
  return source_->Compare_Keys(key, range.first) < 0 || source_->Compare_Keys(key, range.last) > 0;
}

Titerator_range TVirtual_Editor::Source_Range() { return source_ ? source_->Get_Range() : Titerator_range(); }

bool TVirtual_Editor::View_Full() { return Display().Display_Full(); }

// Measures the content from the top paragraph down, and content exactly as high as the view does
// not count as taller.
bool TVirtual_Editor::Window_Taller_Than_View() {
  return Display().Content_Height(Display().Top_Paragraph()) > Display().Height();
}

int32_t TVirtual_Editor::Last_Visible_Paragraph() {
  int32_t pixels = 0, paragraph = 0;
  const int32_t line = Display().Bottom_Line(pixels, paragraph);
  return line == 0 ? Display().Top_Paragraph() : paragraph;
}

void TVirtual_Editor::Render_At(int32_t insertion) {
  Display().Set_Insertion_Point(insertion);
  Render_Source();
}

// Both handled failures turn into text in the pane and return normally, so loading loops record
// the position as rendered and move on to the next one. source_ is not tested here; the callers do
// that.
void TVirtual_Editor::Render_Source() {
  try {
    source_->Render(&Source_Render_Interface());
  } catch (const ERender_Refused& refused) {
    // Outside data asked for what the program does not draw: the reader sees why, and the
    // program goes on.
    const std::string text = refused.what();
    Display().Add_Text(text.data(), int32_t(text.size()));
  } catch (...) {
    // A work damaged where this key lies: the pane says so in the key's place, and the keys
    // around it and the other works stay readable.
    const std::string text = app_core::Take_Engine_Damage();
    // An empty text means that the engine recorded no damage: the exception is of another kind and
    // goes on to the caller.
    if (text.empty()) throw;
    Log_Damage(text);
    Display().Add_Text(text.data(), int32_t(text.size()));
  }
}

void TVirtual_Editor::Log_Damage(const std::string& text) {
  foundation::Log_Message("Damaged work shown in its pane: " + text, foundation::LOG_Errors);
  foundation::Log_Outdent();
}

void TVirtual_Editor::Show_Damage(const std::string& text) {
  Log_Damage(text);
  // The reset leaves window_loaded_ false, so the message added below is not taken for source
  // paragraphs by trimming, read-ahead or caret saving.
  Reset_Window();
  editor_->Clear();
  selections_.Clear();
  Display().Add_Text(text.data(), int32_t(text.size()));
  editor_->update();
}

void TVirtual_Editor::Set_Caret(int32_t offset) { editor_->Set_Caret_Position(offset); }

// ---- Loading ----

void TVirtual_Editor::Reset_Window() {
  // Both ends return to (0, 0), so a caller that loads again has to set first_position_ after this
  // call, not before it.
  first_position_ = last_position_ = Titerator_position(0, 0);
  window_loaded_ = false;
  if (source_) source_->Editor_Cleared();
  editor_->Clear_Text();
  scrolled_since_reset_ = false;
}

void TVirtual_Editor::Clear_Window() {
  selections_.Clear();
  // While busy_ is set, Fill_View returns at once and starts no load in the middle of the
  // clearing. The former value is put back because a caller may already have set it.
  const bool was_busy = busy_;
  busy_ = true;
  Reset_Window();
  editor_->Clear();
  busy_ = was_busy;
}

// Renders from the source's current position until the view is full or the source ends; with
// Read_All it goes on to the end. The caller first places the source and sets first_position_.
// With fill_backwards, a window that reaches the end of the source is also extended upwards.
void TVirtual_Editor::Load_Forward(bool fill_backwards) {
  if (!source_) return;
  const bool was_busy = busy_;
  busy_ = true;
  // Render_Source can rethrow, and a busy_ left set would keep Fill_View from working again.
  TFinally done{[&] { busy_ = was_busy; }};
  window_loaded_ = true;
  const Titerator_range range = Source_Range();
  if (source_->Restart_Pending()) {
    source_->Set_Position(range.first);
    source_->Set_Restart(false);
  }
  for (;;) {
    // Rendering comes before the tests, so at least one position is loaded. The source ends one
    // step ahead of last_position_: if A fills the view, last_position_ is A and the source
    // already stands at B. Later code therefore sets the source's position again before moving it.
    Render_Source();
    last_position_ = source_->Get_Position();
    if (!source_->Move_To_Next()) break;
    if (!Read_All && View_Full()) break;
  }
  if (!Read_All) Read_Ahead();
  if (fill_backwards && Compare_Positions(last_position_, range.last) == 1) {
    const bool kept = pause_updates_;
    // While updates are paused, Update_Scroll_Bar returns at once, so the bar does not follow the
    // Line_Up steps used for filling.
    pause_updates_ = true;
    // Only a window that ends with the data before the view is full is filled upwards and given a
    // full last page; one that fills the view already (a note longer than its pane) keeps its
    // start at the top.
    const bool short_window = !Window_Taller_Than_View();
    while (!Window_Taller_Than_View()) {
      // Nothing is left above when the window starts at or before the range's first position and
      // the view stands at its top line.
      if (Compare_Positions(first_position_, range.first) != 2 && Display().Top_Paragraph() == 0 &&
          Display().Top_Line() <= 1)
        break;
      // At the top line of paragraph 0 the display asks for the position before the first.
      if (!Display().Line_Up()) break;
    }
    // A full last page: the last line of the source sits at the bottom of the view.
    TDisplay& d = Display();
    const int32_t last = Paragraph_Count() - 1;
    const int32_t lines = d.Paragraph(last)->Line_Count();
    // (A single position taller than the view starts at its top: the bar then runs over its pixels.)
    if (short_window && Window_Taller_Than_View() && lines > 0 && !Single_Position())
      d.Set_Top(last, lines, d.Height() - d.Line_Height(last, lines));
    pause_updates_ = kept;
    editor_->update();
  }
  Update_Scroll_Range();
  if (vertical_bar_) {
    // The bar stays hidden when the view stands at the very start of the source and the loaded
    // text fits into it, even if its maximum is above 0.
    const bool at_start = Display().Top_Paragraph() == 0 && Display().Top_Line() <= 1 && Display().Top_Pixel() == 0 &&
                          Compare_Positions(first_position_, range.first) != 2 && !Window_Taller_Than_View();
    vertical_bar_->setVisible(vertical_bar_->Max() > 0 && !at_start);
    if (vertical_bar_->Max() > 0 && !at_start) Update_Scroll_Bar();
  }
  Place_Children();
  Update_Horizontal_Bar();
}

// Keeps up to Read_Ahead_Count paragraphs ready on both sides of the view, so that a small scroll
// finds them loaded. The part below runs once the view is full; the part above does not depend on
// that.
void TVirtual_Editor::Read_Ahead() {
  if (Read_Ahead_Count <= 0 || !source_ || !window_loaded_) return;
  if (View_Full()) {
    const int32_t last = Paragraph_Count() - 1;
    Display().Set_Insertion_Point(Offset_At(last, Display().Paragraph_Size(last)));
    source_->Set_Position(last_position_);
    // With a count of 5, last visible paragraph 7 and 10 paragraphs loaded, 7 + 5 >= 10 holds and
    // rendering goes on; at 13 paragraphs it fails and the loop stops.
    bool moved = source_->Move_To_Next();
    // Never more renders than paragraphs asked for, whatever the source answers.
    for (int32_t n = 0; moved && n < Read_Ahead_Count && Last_Visible_Paragraph() + Read_Ahead_Count >= Paragraph_Count();
         ++n) {
      Render_Source();
      last_position_ = source_->Get_Position();
      moved = source_->Move_To_Next();
    }
  }
  source_->Set_Position(first_position_);
  bool moved = source_->Move_To_Prior();
  if (!moved) return;
  int32_t top_paragraph = Display().Top_Paragraph();
  const int32_t top_line = Display().Top_Line(), top_pixel = Display().Top_Pixel();
  bool added = false;
  for (int32_t n = Read_Ahead_Count - top_paragraph; n > 0 && moved; --n) {
    const int32_t before = Paragraph_Count();
    first_position_ = source_->Get_Position();
    Render_At(0);
    // Paragraphs put in at the top push the visible one down. With a count of 5 and top paragraph
    // 2, up to 3 positions are added; if they make one paragraph each, the same text is now at
    // index 5.
    top_paragraph += Paragraph_Count() - before;
    added = true;
    moved = source_->Move_To_Prior();
  }
  // If the display did not keep the same text on top by itself, the view is put back. Top_Pixel
  // counts pixels scrolled off, while Set_Top takes the line's offset from the view's top, hence
  // the minus sign.
  if (added && (Display().Top_Paragraph() != top_paragraph || Display().Top_Line() != top_line))
    Display().Set_Top(top_paragraph, top_line, -top_pixel);
}

void TVirtual_Editor::Delete_Window_Paragraph(int32_t paragraph) {
  // An end of an active selection in the paragraph moves out of the window, to the side the
  // paragraph leaves by; the stored source positions bring it back when the paragraph returns.
  TDisplay& d = Display();
  const int32_t outside = paragraph == 0 ? BEFORE_WINDOW : AFTER_WINDOW;
  for (int32_t set = 0; set < editor_->Selection_Count() && set < d.Selection_Count(); ++set) {
    if (!editor_->Selection(set).Active) continue;
    int32_t start = d.Selection_Start(set), end = d.Selection_End(set);
    // Negative ends and AFTER_WINDOW are not offsets in the text, so they are ruled out before the
    // paragraph lookup.
    const bool start_here = start >= 0 && start != AFTER_WINDOW && d.Paragraph_With_Position(start) == paragraph;
    const bool end_here = end >= 0 && end != AFTER_WINDOW && d.Paragraph_With_Position(end) == paragraph;
    if (start_here) start = outside;
    if (end_here) end = outside;
    if (start_here || end_here) d.Set_Selection(set, start, end);
  }
  d.Delete_Paragraph(paragraph);
}

void TVirtual_Editor::Trim_Window() {
  // Keep_Count paragraphs may stay on either side of the view: with 10 and top paragraph 14, the
  // first 4 go. Both window ends are then read back from the paragraphs that remain.
  if (!source_ || !window_loaded_) return;
  while (Display().Top_Paragraph() - Keep_Count > 0) Delete_Window_Paragraph(0);
  first_position_ = Paragraph_Position(0);
  // Read after the deletions at the top, which shift paragraph numbers. With Keep_Count 10, bottom
  // paragraph 6 and 20 loaded, 3 go and 17 remain, 10 of them below the view.
  const int32_t bottom = Last_Visible_Paragraph();
  while (Keep_Count + bottom < Paragraph_Count() - 1) Delete_Window_Paragraph(Paragraph_Count() - 1);
  last_position_ = Paragraph_Position(Paragraph_Count() - 1);
}

// Adds one position at the end asked for, provided the source reaches further that way, and then
// lets Read_Ahead load the rest. The stored end moves after the source has really moved, so a
// refused move leaves the window as it was.
void TVirtual_Editor::Data_Request(bool at_top) {
  if (!source_ || !window_loaded_) return;
  if (at_top) {
    if (Compare_Positions(first_position_, Source_Range().first) == 2) {
      source_->Set_Position(first_position_);
      if (source_->Move_To_Prior()) {
        first_position_ = source_->Get_Position();
        Render_At(0);
      }
    }
  } else if (Compare_Positions(last_position_, source_->Get_Paragraphs_Range().last) == 0) {
    const int32_t last = Paragraph_Count() - 1;
    source_->Set_Position(last_position_);
    if (source_->Move_To_Next()) {
      Render_At(Offset_At(last, Display().Paragraph_Size(last)));
      last_position_ = source_->Get_Position();
    }
  }
  Read_Ahead();
}

void TVirtual_Editor::Fill_View() {
  // Loading and clearing can change the editor's layout and lead back here; busy_ stops that from
  // starting a second load inside the first.
  if (busy_ || !source_) return;
  Trim_Window();
  if (!Window_Taller_Than_View()) {
    if (window_loaded_) {
      const int32_t last = Paragraph_Count() - 1;
      source_->Set_Position(last_position_);
      Display().Set_Insertion_Point(Offset_At(last, Display().Paragraph_Size(last)));
      // The insertion point already stands at the end of the last paragraph, so the load appends
      // to the window. If the source has nothing further, the loop below can still fill the view
      // from above.
      if (source_->Move_To_Next()) Load_Forward(true);
    } else {
      first_position_ = source_->Get_Position();
      Load_Forward(true);
    }
    const Titerator_range range = Source_Range();
    const bool kept = pause_updates_;
    pause_updates_ = true;
    while (!View_Full()) {
      if (Compare_Positions(first_position_, range.first) != 2 && Display().Top_Paragraph() == 0 &&
          Display().Top_Line() <= 1)
        break;
      if (!Display().Line_Up()) break;
    }
    pause_updates_ = kept;
    if (View_Full() && vertical_bar_) vertical_bar_->show();
    Place_Children();
    editor_->update();
  }
  Trim_Window();
}

void TVirtual_Editor::Go_To_First() {
  if (!source_) return;
  // The caret has to be saved while its paragraph is still loaded, since the reset removes it. If
  // that paragraph is not in the new window, Restore_Caret normally leaves the editor's caret
  // alone.
  Save_Caret();
  Reset_Window();
  source_->Set_Position(Source_Range().first);
  first_position_ = source_->Get_Position();
  Load_Forward(true);
  Restore_Caret();
  Write_Back_Selections();
}

void TVirtual_Editor::Go_To_Last() {
  Save_Caret();
  if (!source_) return;
  Reset_Window();
  source_->Set_Position(Source_Range().last);
  first_position_ = source_->Get_Position();
  // Starting at the last position, the window ends with the source straight away, which is the
  // condition for Load_Forward to fill the view upwards.
  Load_Forward(true);
  Restore_Caret();
  Write_Back_Selections();
  // A caret put back on its paragraph, on a line above the last page, is brought into view; a
  // caret whose paragraph is not loaded stays virtual.
  if (Paragraph_Of_Position(saved_caret_.Position) >= 0) Caret_Into_View();
}

int32_t TVirtual_Editor::Display_Query(int32_t what) { return editor_->Display_Query(what); }

void TVirtual_Editor::Go_To_Key(uint32_t key) { Set_Key(key, editor_->Caret_Position()); }

// Has three outcomes: a key out of range is reported and the view stays; a key whose tag is not in
// the window causes a reset and a load from the source's new position; a loaded key moves the
// caret and extends the window if the view is not full.
void TVirtual_Editor::Set_Key(uint32_t key, int32_t) {
  if (!source_) return;
  if (Key_Out_Of_Range(key)) {
    const Tkey_range range = source_->Get_Key_Range();
    const std::string text =
        "Key " + std::to_string(key) + " out of range: " + std::to_string(range.first) + "," + std::to_string(range.last);
    // A logger hears it through its own operation for keys out of range (the program's reports
    // it as message 505).
    if (Logger) {
      // This path goes round Report, so the text is recorded here.
      last_report_ = text;
      Logger->Key_Out_Of_Range(key, range.first, range.last);
    } else {
      Report(text);
    }
    return;
  }
  try {
    source_->Set_Key(key);
  } catch (...) {
    // The work is damaged where the key lies: the pane says so in place of the text, and the
    // program goes on with the other keys and works.
    const std::string damage = app_core::Take_Engine_Damage();
    if (damage.empty()) throw;
    Show_Damage(damage);
    return;
  }
  // The source may settle on another key than the one asked for. Loading goes by the landed key,
  // while the caret is aimed at the requested one.
  const uint32_t landed = source_->Get_Key();
  saved_caret_.Position = Titerator_position(landed, 0);
  Read_All_Selections();
  // Always last, also when loading raised: the caret goes onto the requested key's tag, or the
  // nearest earlier loaded key's (at most 23 back), or the landed key's.
  TFinally place_caret{[&] {
    int32_t at = Key_Tag_Offset(key);
    // With landed key 100 and requested key 110, the tags of 109 down to 100 are tried in turn. A
    // request for 130 is not below 124, so the search is skipped and the landed key's tag is used.
    if (at < 0 && landed < key && source_->Paragraph_Key_Sync_Supported()) {
      for (uint32_t k = key; at < 0 && k > landed && k < landed + 24;) at = Key_Tag_Offset(--k);
    }
    if (at < 0 && key != landed) at = Key_Tag_Offset(landed);
    if (at >= 0) {
      Display().Set_Insertion_Point(at + 1);
      Set_Caret(at + 1);
    }
  }};
  const int32_t tag = Key_Tag_Offset(landed);
  if (tag < 0) {
    Reset_Window();
    const Tkey_range keys = source_->Get_Key_Range();
    if (keys.first == keys.last) {
      editor_->Clear();
      selections_.Clear();
    }
    first_position_ = source_->Get_Position();
    Load_Forward(true);
    Write_Back_Selections();
    editor_->update();
    return;
  }
  Display().Set_Insertion_Point(tag + 1);
  Set_Caret(tag + 1);
  if (View_Full()) {
    Read_Ahead();
    Write_Back_Selections();
    return;
  }
  // The key is loaded but the view is not full: loading goes on after the window's last position,
  // keeping what is there.
  source_->Set_Position(last_position_);
  if (source_->Move_To_Next()) {
    const int32_t last = Paragraph_Count() - 1;
    Display().Set_Insertion_Point(Offset_At(last, Display().Paragraph_Size(last)));
    Load_Forward(true);
    Write_Back_Selections();
    editor_->update();
  }
}

void TVirtual_Editor::Save_Caret() {
  // An offset of -1 marks a save that found no caret in the window. Position and Key then keep
  // their earlier values, so a caret scrolled out of the window still has a place to return to.
  saved_caret_.Offset = -1;
  const int32_t paragraph = editor_->Caret_Paragraph();
  const int32_t caret = editor_->Caret_Position();
  if (!window_loaded_ || paragraph < 0 || paragraph >= Paragraph_Count() || caret < 0) return;
  saved_caret_.Position = Paragraph_Position(paragraph);
  saved_caret_.Offset = caret - Offset_At(paragraph, 0);
  saved_caret_.Key = Caret_Key();
}

void TVirtual_Editor::Restore_Caret() {
  const int32_t paragraph = Paragraph_Of_Position(saved_caret_.Position);
  if (paragraph < 0) {
    // While the paragraph/key synchronisation changes, the caret follows its key instead.
    const int32_t tag = caret_by_object_ ? Key_Tag_Offset(saved_caret_.Key) : -1;
    if (tag >= 0) Set_Caret(tag + 1);
    return;
  }
  const int32_t offset = std::max(saved_caret_.Offset, 0);
  // The high part of the saved offset counts paragraphs and the low 16 bits count within one:
  // 0x10005 means offset 5 in the next paragraph. An unknown offset of -1 has become 0, the
  // paragraph's start.
  Set_Caret(Offset_At(paragraph + (offset >> 16), offset & 0xFFFF));
}

// ---- Scroll bars ----

bool TVirtual_Editor::Single_Position() {
  if (!source_) return false;
  const Titerator_range range = Source_Range();
  return range.first.key == range.last.key && range.first.index == range.last.index;
}

// Picks the unit the bar counts in: pixels for one tall line, source positions when the range has
// several, lines otherwise. It runs from 0, so 40 positions give a maximum of 39.
void TVirtual_Editor::Update_Scroll_Range() {
  TDisplay& d = Display();
  // One position whose one line (a picture) is taller than the view: the bar runs over pixels.
  Pixel_Mode = Single_Position() && Paragraph_Count() == 1 && d.Paragraph(0)->Line_Count() == 1 &&
               d.Line_Height(0, 1) > d.Height();
  if (!vertical_bar_) return;
  int32_t maximum = 0;
  if (Pixel_Mode) {
    maximum = d.Line_Height(0, 1) - 1;
  } else if (source_) {
    const Titerator_range range = Source_Range();
    if (range.first != range.last) {
      maximum = source_->Position_Count() - 1;
    } else {
      maximum = std::max(d.Lines_Total() - 1, 0);
      if (maximum == 1 && Paragraph_Count() > 0 && d.Paragraph(0)->Line_Count() > 0) maximum = d.Line_Height(0, 1) - 1;
    }
  } else {
    maximum = std::max(d.Lines_Total() - 1, 0);
  }
  maximum = std::max(maximum, 0);
  // The present position is cut to the new maximum: 50 becomes 39 when the maximum drops to 39.
  vertical_bar_->Set_Params(std::min(vertical_bar_->Position(), maximum), 0, maximum, 0);
}

void TVirtual_Editor::Update_Scroll_Bar() {
  // Moving a bar can scroll the editor, whose scroll handler calls this method again;
  // in_bar_update_ ends that circle.
  if (pause_updates_ || in_bar_update_) return;
  in_bar_update_ = true;
  TFinally done{[&] { in_bar_update_ = false; }};
  TDisplay& d = Display();
  if (vertical_bar_ && source_ && window_loaded_) {
    const int32_t top = d.Top_Paragraph();
    int32_t position = 0;
    TParagraph* paragraph = d.Paragraph(top);
    const Titerator_range range = Source_Range();
    // The order of the cases matters. Pixels come first, then the end of the source, where the bar
    // is put at its maximum whatever the position's index would give; the remaining cases use the
    // source's own figure, the line number or the index of the top paragraph.
    if (Pixel_Mode)
      position = d.Top_Pixel();
    else if (top == Paragraph_Count() - 1 && paragraph && d.Top_Line() >= paragraph->Line_Count() &&
             Compare_Positions(last_position_, range.last) == 1)
      position = vertical_bar_->Max();
    else if (!Scroll_Percentage)
      position = source_->Scroll_Position(1);
    else if (range.first == range.last)
      position = d.Top_Line_Number() - 1;
    else
      position = source_->Position_To_Index(Paragraph_Position(top));
    vertical_bar_->Set_Position(position);
  } else if (vertical_bar_ && !source_) {
    // A plain editor: the bar covers its lines, disabled when there are none.
    const int32_t lines = d.Lines_Total();
    vertical_bar_->setEnabled(lines > 0);
    if (lines > 0) vertical_bar_->Set_Params(std::max(d.Top_Line_Number() - 1, 0), 0, lines - 1, 0);
  }
  Update_Horizontal_Bar();
}

void TVirtual_Editor::Update_Horizontal_Bar() {
  if (!horizontal_bar_) return;
  const int32_t widest = Display().Widest_Line();
  const int32_t margins = editor_->Margin(0) + editor_->Margin(2);
  const int32_t available = Available_Width();
  // With 400 available, margins of 10 and 10 and a widest line of 500, 380 < 500 shows the bar
  // with maximum 500 and page 380.
  if (available - margins < widest && editor_->width() > 0) {
    // In Qt, isHidden tells whether the bar itself was hidden, so the test also works while the
    // form is not on screen yet.
    if (horizontal_bar_->isHidden()) {
      horizontal_bar_->Set_Position(0);
      horizontal_bar_->show();
      Place_Children();
    }
    if (widest != horizontal_bar_->Max()) {
      horizontal_bar_->Set_Max(widest);
      if (horizontal_bar_->Position() > widest) {
        // The text became narrower than the scrolled distance, so bar and editor both return to
        // the left edge.
        horizontal_bar_->Set_Position(0);
        Horizontal_Scroll(0);
      }
    }
    const int32_t large = std::max(available - margins, 1);
    horizontal_bar_->Set_Page(large);
  } else if (!horizontal_bar_->isHidden() || editor_->x() != 0) {
    horizontal_bar_->hide();
    // The editor is moved back first, because Place_Children keeps a negative x.
    editor_->move(0, editor_->y());
    Place_Children();
  }
}

// Carries out a scroll command from the bar. position brings in the thumb's place and takes back
// the place the bar ends at. The caret is saved before the window can change and put back at the
// end, unless Hold_Caret is set or the command returns early.
void TVirtual_Editor::Vertical_Scroll(TCustomScroller& bar, int32_t code, int32_t& position) {
  if (&bar != vertical_bar_ || !vertical_bar_) {
    // A bar that was handed back still calls: nothing here is its to move.
    Report("Scroll event from a vertical bar the virtual editor does not own");
    return;
  }
  if (editor_->Focus_Enabled && editor_->isVisible() && editor_->isEnabled() && isVisible()) editor_->setFocus();
  Save_Caret();
  if (code == SB_THUMBTRACK) {
    // Dragging is ignored until the thumb is released, unless Auto_Track or Pixel_Mode is set;
    // then a drag step counts as a final thumb position.
    if (!Auto_Track && !Pixel_Mode) return;
    code = SB_THUMBPOSITION;
  }
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  // The modifier bits are 1 for Shift, 2 for Alt and 4 for Control, so Shift with Control gives 5.
  const uint8_t shift = uint8_t(((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 4 : 0) |
                                ((modifiers & Qt::AltModifier) ? 2 : 0));
  // The editor's key handling may take the bar's pseudo key; else the command runs.
  auto key_or_command = [&](uint16_t key, int32_t command) {
    editor_->Process_Key(key, shift);
    if (key != 0) {
      int32_t count = 1;
      editor_->Execute_Command(command, count);
    }
  };
  const Titerator_range range = Source_Range();
  const bool several = source_ && range.first != range.last;
  TDisplay& d = Display();
  if (Pixel_Mode) {
    // y is the picture's offset from the view's top, zero or negative. For a picture 1000 high in
    // a view of 300, page down from the top gives -300 and the bar 300; SB_BOTTOM gives -700.
    const int32_t top = d.Top_Pixel(), client = d.Height(), line = d.Line_Height(0, 1);
    int32_t y = 0;
    switch (code) {
      case SB_LINEUP: y = 1 - top; break;
      case SB_LINEDOWN: y = -top - 1; break;
      case SB_PAGEUP: y = std::min(client - top, 0); break;
      case SB_PAGEDOWN: y = std::max(-top - client, 1 - line); break;
      case SB_THUMBPOSITION: y = -position; break;
      case SB_TOP: y = 0; break;
      // The picture's bottom at the bottom of the view.
      case SB_BOTTOM: y = std::min(client - line, 0); break;
      case SB_ENDSCROLL:
        if (Observer) Observer->End_Scroll(Interface());
        return;
      default: return;
    }
    // The clamp keeps at least one pixel row in view and stops at the top: line up at the top
    // gives y = 1, which becomes 0.
    d.Set_Top(0, 1, std::clamp(y, 1 - line, 0));
    editor_->update();
    position = d.Top_Pixel();
    bar.Set_Position(position);
    return;
  }
  switch (code) {
    case SB_LINEUP: key_or_command(KEY_Scroll_Line_Up, COMMAND_Scroll_Line_Up); break;
    case SB_LINEDOWN: key_or_command(KEY_Scroll_Line_Down, COMMAND_Scroll_Line_Down); break;
    case SB_PAGEUP: key_or_command(KEY_Scroll_Page_Up, COMMAND_Scroll_Page_Up); break;
    case SB_PAGEDOWN: key_or_command(KEY_Scroll_Page_Down, COMMAND_Scroll_Page_Down); break;
    case SB_TOP: key_or_command(KEY_Scroll_Top, COMMAND_Top); break;
    case SB_BOTTOM: {
      key_or_command(KEY_Scroll_Bottom, COMMAND_Bottom);
      const int32_t last = Paragraph_Count() - 1;
      if (last >= 0) d.Scroll_To(last, std::max(d.Paragraph(last)->Line_Count(), 1));
      break;
    }
    case SB_THUMBPOSITION:
      if (several) {
        // Here first_position_ merely carries the target; the block after the switch moves the
        // source there and reloads.
        first_position_ = source_->Index_To_Position(position);
      } else if (source_ && editor_->Read_Only) {
        first_position_.index = position;
      } else if (Paragraph_Count() > 0) {
        // An editable single position: line position + 1 of the whole text on top.
        int32_t line = position + 1, p = 0;
        while (p < Paragraph_Count() - 1 && line > d.Paragraph(p)->Line_Count()) line -= d.Paragraph(p++)->Line_Count();
        d.Scroll_To(p, std::max(line, 1));
      }
      break;
    case SB_ENDSCROLL:
      if (Observer) Observer->End_Scroll(Interface());
      return;
    default: return;
  }
  if (code == SB_LINEUP || code == SB_LINEDOWN || code == SB_PAGEUP || code == SB_PAGEDOWN || code == SB_BOTTOM)
    position = bar.Position();
  if (code == SB_THUMBPOSITION) {
    if (source_ && (several || editor_->Read_Only)) {
      // The source takes the target before Reset_Window zeroes first_position_, which is then read
      // back from the source.
      source_->Set_Position(first_position_);
      const int32_t kept = position;
      Reset_Window();
      first_position_ = source_->Get_Position();
      // Without filling backwards, the chosen position stays at the top even near the end of the
      // source. The load recomputes the bar, so the thumb's place is put back afterwards.
      Load_Forward(false);
      editor_->update();
      bar.Set_Position(kept);
    }
    if (Observer) Observer->Scroll(Interface());
  }
  position = bar.Position();
  if (!Hold_Caret) {
    in_scroll_ = true;
    TFinally done{[&] { in_scroll_ = false; }};
    Restore_Caret();
  }
  Write_Back_Selections();
}

// Paragraphs are read ahead before the far ones are trimmed, and selections are written back last,
// once the window has its final paragraphs.
void TVirtual_Editor::Editor_Scrolled() {
  scrolled_since_reset_ = true;
  Update_Scroll_Bar();
  Read_Ahead();
  Trim_Window();
  Write_Back_Selections();
  if (Observer) Observer->Scroll(Interface());
}

void TVirtual_Editor::Report(const std::string& text) {
  last_report_ = text;
  if (Logger)
    Logger->Report(1, text.c_str());
  else
    qWarning("%s", text.c_str());
}

// ---- Placing ----

void TVirtual_Editor::Place_Children() {
  const int32_t extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int32_t bar_height = horizontal_bar_ && !horizontal_bar_->isHidden() ? extent : 0;
  const int32_t available = Available_Width();
  // A vertical bar placed in another parent, or not marked as inside, keeps the geometry it has.
  if (vertical_bar_ && vertical_bar_inside_ && vertical_bar_->parentWidget() == this)
    vertical_bar_->setGeometry(available, 0, width() - available, height() - bar_height);
  if (horizontal_bar_ && horizontal_bar_->parentWidget() == this)
    horizontal_bar_->setGeometry(0, height() - bar_height, available, bar_height);
  const int32_t left = std::min(editor_->x(), 0);
  // A horizontally scrolled editor is widened by the part off screen: at x = -50 with 400
  // available it becomes 450 wide, so its right edge stays at 400.
  editor_->setGeometry(left, 0, std::max(available - left, 0), std::max(height() - bar_height, 0));
}

void TVirtual_Editor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Fit_To_Size();
}

void TVirtual_Editor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The inner editor learns its size only when it is shown itself, after this editor's own
  // pending resize: until then a view loaded here counted as full after one paragraph.
  Fit_To_Size();
}

void TVirtual_Editor::Fit_To_Size() {
  // The caret's moves while the window is fitted to the new size are not the user's.
  const bool kept = suppress_caret_events_;
  suppress_caret_events_ = true;
  TFinally done{[&] { suppress_caret_events_ = kept; }};
  // Saved before the children are placed, because resizing and filling can move the caret or
  // replace its paragraph.
  if (source_) Save_Caret();
  Place_Children();
  Fill_View();
  if (source_) {
    Restore_Caret();
    Write_Back_Selections();
    // The range comes before the position, since filling may have changed how far the bar reaches.
    Update_Scroll_Range();
    Update_Scroll_Bar();
  }
}

}  // namespace display
