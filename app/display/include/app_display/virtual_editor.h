#pragma once
// The virtual editor: a reading pane over content far too long to render at once (a whole Bible,
// a dictionary). It shows the content of a data source (an iterator) through an ordinary editor
// that holds only a window of paragraphs: it positions the source, has it render the current
// position into the editor through its render interface, and steps it forward or back. As the
// user scrolls, paragraphs are loaded before the first or after the last loaded one and dropped
// far from the view; the vertical bar stands for the source's positions, not for the loaded text.
//
// Terms:
// - position: the source's (index, key); an index below 0 counts as 0 when positions are
//   compared.
// - display offset: paragraph in the high 16 bits, offset inside it in the low 16 bits; -1 none.
// - paragraph position: the source's position when the paragraph began (the render interface
//   stores it in the paragraph's key pair), so the window's paragraphs are in source order.
// - key tag: a tag of type TAG_KEYS whose value is a key, emitted where a key's text begins.
//
// Loading is bounded: only the view plus Keep_Count paragraphs on each side stay loaded, and a
// scroll-bar jump reloads from the new position instead of rendering everything between.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/object_types.h"
#include "app_display/virtual_editor_hosts.h"
#include "app_display/virtual_editor_render_interface.h"
#include "app_display/virtual_editor_selections.h"
#include "engine_navigate/iterator_position.h"

namespace display {

class TControlScroller;
class TCustomScroller;
class TEditor;
class TGeneric_Iterator;
class TVirtual_Editor_Interface;
class TWindows_Logger;

// The property of a scroll bar that names the form it scrolls (set as a form takes the bar).
inline constexpr const char* SCROLLED_FORM_PROPERTY = "vldr_scrolled_form";

class TVirtual_Editor : public QWidget {
 public:
  // Logs the message of a work found damaged that a pane shows in place of its text.
  static void Log_Damage(const std::string& text);
  explicit TVirtual_Editor(QWidget* parent = nullptr);
  ~TVirtual_Editor() override;

  TEditor& Editor() { return *editor_; }
  TVirtual_Editor_Render_Interface& Render_Interface() { return *render_interface_; }
  // The render interface the source renders through: the one the resources made, else the
  // form's own.
  TRender_Interface& Source_Render_Interface();
  // The vertical bar in use (nullptr when it was taken away).
  TControlScroller* Vertical_Scrollbar() const { return vertical_bar_; }

  // ---- The data source ----
  TGeneric_Iterator* Data_Source() const { return source_; }
  // Stores the source (not owned) and clears the window; with a source, loads from its current
  // position (or the first of its range when a restart is pending) and puts the caret on the
  // paragraph of that position.
  void Set_Data_Source(TGeneric_Iterator* source);

  // ---- Settings ----
  // Paragraphs kept above the top paragraph and below the last visible one.
  int32_t Keep_Count = 0;
  // Paragraphs read ahead above and below the view (0: none).
  int32_t Read_Ahead_Count = 0;
  // Load_Forward renders the whole source instead of one view.
  bool Read_All = false;
  // Thumb tracking counts as a final position.
  bool Auto_Track = false;
  // The caret is not put back on its text after a scroll-bar action.
  bool Hold_Caret = false;
  // The bar follows the source's position indices (else its scroll units).
  bool Scroll_Percentage = true;
  // Receives reports (keys out of range); not owned. Without one, reports go to the program's
  // log.
  TWindows_Logger* Logger = nullptr;

  // ---- The window ----
  Titerator_position First_Position() const { return first_position_; }
  Titerator_position Last_Position() const { return last_position_; }
  bool Window_Loaded() const { return window_loaded_; }
  bool Scrolled_Since_Reset() const { return scrolled_since_reset_; }
  int32_t Paragraph_Count();
  // The position the paragraph began at; (0, 0) for an index that is not a paragraph.
  Titerator_position Paragraph_Position(int32_t paragraph);
  // The position of the offset's paragraph; (0, 0) when the offset has no paragraph.
  Titerator_position Position_Of_Offset(int32_t offset);
  // Some paragraph of the window has the position.
  bool Is_Loaded(Titerator_position position);
  // 0 when a comes before b, 1 when equal, 2 when after (keys by the source's order).
  int32_t Compare_Positions(Titerator_position a, Titerator_position b);
  // The key of the nearest key tag at or before the offset, else the key of its paragraph.
  uint32_t Key_Of_Offset(int32_t offset);
  // The display offset of the key's tag in the loaded text; -1 when it is not loaded.
  int32_t Key_Tag_Offset(uint32_t key);
  // The key under the caret (the saved caret's key when the caret has no paragraph).
  uint32_t Caret_Key();
  // False without a source; else whether the key lies outside the source's key range.
  bool Key_Out_Of_Range(uint32_t key);

  // ---- Loading and scrolling ----
  void Load_Forward(bool fill_backwards);
  void Read_Ahead();
  void Trim_Window();
  // The editor's request for more: before paragraph 0 (at_top) or after the last paragraph.
  void Data_Request(bool at_top);
  void Fill_View();
  void Reset_Window();
  void Clear_Window();
  void Go_To_First();
  void Go_To_Last();
  // Shows the key with the caret on its tag: a loaded key only moves the caret, another reloads
  // the window from it. A key with no text puts the caret on the nearest earlier loaded key, at
  // most 23 keys back, else on the key the source landed on.
  void Set_Key(uint32_t key, int32_t previous_caret_offset);
  void Go_To_Key(uint32_t key);
  void Save_Caret();
  void Restore_Caret();

  // ---- Scroll bars ----
  void Update_Scroll_Range();
  void Update_Scroll_Bar();
  // A scroll code of the vertical bar (SB_LINEUP ... SB_ENDSCROLL) with the bar's position. A
  // code from a bar the form no longer owns is logged and ignored.
  void Vertical_Scroll(TCustomScroller& bar, int32_t code, int32_t& position);
  // The last report given (kept for the program's status and for checks).
  const std::string& Last_Report() const { return last_report_; }
  virtual void Report(const std::string& text);

  // ---- The form: hosts, placing, bars, tag navigation ----
  // The interface object over this editor (made on first request, owned here): what observers
  // are given.
  TVirtual_Editor_Interface* Interface();
  // Not owned; receives the editor's notifications.
  TVirtual_Editor_Observer* Observer = nullptr;
  // Not owned; may make the render interface and names the host window.
  TVirtual_Editor_Resources* Resources = nullptr;
  // Stored for the client and answered unchanged.
  uint8_t Host_Flag = 0;
  bool Vertical_Bar_Inside() const { return vertical_bar_inside_; }
  void Set_Vertical_Bar_Inside(bool on);
  // Set by Update_Scroll_Range: one position whose one line is taller than the view; the bar
  // then runs over pixels.
  bool Pixel_Mode = false;
  TControlScroller* Horizontal_Scrollbar() const { return horizontal_bar_; }
  // Replace a bar (nullptr allowed for the vertical one); an owned old bar is freed.
  void Set_Vertical_Scrollbar(TControlScroller* bar);
  void Set_Horizontal_Scrollbar(TControlScroller* bar);
  void Horizontal_Scroll(int32_t position);
  void Virtual_Editor_Mouse_Wheel(bool down);
  // The data source's paragraph/key synchronisation (false without a source); setting it
  // without a source raises EVirtual_Editor.
  bool Paragraph_Key_Synch();
  void Set_Paragraph_Key_Synch(bool on);
  bool Pause_Updates() const { return pause_updates_; }
  void Set_Pause_Updates(bool on);
  bool Read_Only();
  void Set_Read_Only(bool on);
  // The host window (placing); nullptr when not placed.
  QWidget* Host_Window() const { return host_window_; }
  void Set_Host_Window(QWidget* host);
  // Visibility as the interface sets it: only while placed.
  void Set_Placed_Visible(bool on);
  void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height);
  // The paragraph holding the key, or -1.
  int32_t Paragraph_Of_Key(uint32_t key);
  bool Between(Titerator_position position, const Titerator_range& range);
  bool Single_Key();
  void Reload_All();
  void Reload_From(Titerator_position position);
  void Restrict_Key(uint32_t key);
  void Show_Key(uint32_t key);
  int32_t Set_Focus_Key(uint32_t key);
  int32_t Find_Key_Tag(uint32_t key);
  int32_t Find_Tag_Near_Key(uint32_t key, const TTag& tag);
  int32_t Focus_Tag(uint32_t key, const TTag& tag);
  void Focus_Tag_From(const TTag& key_tag, const TTag& tag, int32_t offset);
  void Focus_Tag_Anywhere(const TTag& tag);
  int32_t Next_Like_Tag(int32_t tag_type, int32_t offset);
  int32_t Previous_Like_Tag(int32_t tag_type, int32_t limit, int32_t offset);
  // The footnote the caret stands in, through the tags of type TAG_FOOTNOTE_KEY among the loaded
  // paragraphs: the last one before the caret in its paragraph, else the first one after it in
  // that paragraph (the caret on the footnote's label, which comes before its tag), else the
  // nearest one in the paragraphs above (a footnote's later paragraphs). False, the tag left
  // empty, without a caret or such a tag.
  bool Footnote_Tag_At_Caret(TTag& tag);
  void Show_Search_Hit(uint32_t key, int32_t index, const TTag& tag, int32_t offset);
  void Make_Caret_Visible();
  bool Scroll_Caret_Into_Window();
  // Brings an active selection's start into the window and view.
  void View_Selection(int32_t set);
  void Set_Absolute_Caret_Position(int32_t offset);
  void Delete_Range(int32_t start, int32_t end);
  void Delete_Paragraph(int32_t paragraph);
  void Clear_And_Notify();
  virtual int32_t Delete_Hook(int32_t) { return 0; }
  virtual uint16_t Key_Attributes(uint32_t) { return 0; }
  // The inner editor's answer to the display question (TEditor::Display_Query).
  virtual int32_t Display_Query(int32_t what);
  int32_t Serial_Number() const { return serial_number_; }
  void Set_Last_Position(Titerator_position position) { last_position_ = position; }
  // ---- Selections by source position (virtual_editor_selections.cpp) ----
  // Takes the set's state from the editor: active and dragging, and for an active set the
  // source position, key and in-paragraph offset of each end that lies in a loaded paragraph
  // (an end outside the window keeps what was stored), and the anchor's likewise.
  void Read_Selection(int32_t set);
  // Cuts the list to the editor's number of sets, then reads every set of the editor.
  void Read_All_Selections();
  // Puts every remembered set back into the editor as display offsets: an end whose paragraph
  // is loaded at its place in it, else AFTER_WINDOW or BEFORE_WINDOW by where its position lies.
  void Write_Back_Selections();
  // The set is remembered and active in the editor, and its ends differ or its start lies
  // before the window.
  bool Has_Selection(int32_t set);
  // False for a number outside the editor's sets; else Has_Selection.
  bool Has_Selection_Set(int32_t set);
  bool Any_Selection();
  bool Selection_Active(int32_t set);
  // The editor's ends of the set (display offsets; -1 for a set it does not have).
  int32_t Selection_Start_Offset(int32_t set);
  int32_t Selection_End_Offset(int32_t set);
  // The remembered keys and positions (0 and nothing written for a set not remembered).
  uint32_t Selection_Start_Key(int32_t set);
  uint32_t Selection_End_Key(int32_t set);
  void Selection_Start_Position(int32_t set, Titerator_position& position);
  void Selection_End_Position(int32_t set, Titerator_position& position);
  // The key of the paragraph that holds the anchor; -1 outside the list or without a selection.
  int32_t Selection_Anchor_Key(int32_t set);
  TSelection_Mode Selection_Background_Mode(int32_t set);
  TSelection_Mode Selection_Foreground_Mode(int32_t set);
  uint32_t Selection_Foreground_Color(int32_t set);
  // Each changes one attribute of the editor's record of the set (made when new), then reads the
  // set. A foreground mode of 3 or more raises EVirtual_Editor.
  void Set_Selection_Background_Brush(int32_t set, foundation::TXBrush* brush);
  void Set_Selection_Background_Mode(int32_t set, TSelection_Mode mode);
  void Set_Selection_Foreground_Color(int32_t set, uint32_t colour);
  void Set_Selection_Foreground_Mode(int32_t set, TSelection_Mode mode);
  // Selects start .. end in the set; a non-empty range also records, for the set, the offset
  // field of the nearest tag before start + 1.
  void Set_Selection_Range_With_Tag(int32_t set, int32_t start, int32_t end);
  // The recorded tag offset of the set; -1 when none was recorded. A negative set raises
  // EVirtual_Editor "Invalid selection set".
  int32_t Selection_Tag_Offset(int32_t set);
  // The selection's text, also when it reaches beyond the window (the part outside is rendered
  // one position at a time into scratch paragraphs after the window, which are removed again).
  std::string Selection_Text(int32_t set, bool ignore_soft_line_ends, bool include_tags);
  // As Selection_Text, keeping soft line ends while a block is open in the editor.
  std::string Selection_Text_Unblocked(int32_t set, bool ignore_soft_line_ends, bool include_tags);
  // The last picture of the selection, copied into one program-wide bitmap that replaces the
  // previous call's (it stays the program's); nullptr without a selection or a picture.
  foundation::TXBitmap* Selection_Bitmap(int32_t set);
  // Reads the set, then renders the selection into the render interface.
  void Render_Selection(TRender_Interface* render_interface, int32_t set);
  // The text of the paragraph that holds the caret, soft line ends ignored; empty without one.
  std::string Caret_Paragraph_Text();
  // The remembered sets (for checks).
  const TVE_Selection_List& Selections() const { return selections_; }

 private:
  void Render_Selection_Range(TRender_Interface& render_interface, int32_t set, bool exclusive_end);
  void Render_Beyond_Window(TRender_Interface& render_interface, const TVE_Selection& entry);
  bool Offset_Loaded(int32_t offset);
  int32_t Last_Selected_Offset(int32_t start, int32_t end);
  TVE_Selection_List selections_;
  // Per set, the tag offset recorded by Set_Selection_Range_With_Tag.
  std::vector<int32_t> selection_tag_offsets_;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A window loaded while the editor was hidden measured a view without height; shown, the view
  // is fitted and filled as after a resize.
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // Places the bars and the inner editor for the editor's size, fills the view and keeps the
  // caret, the selections and the bar.
  void Fit_To_Size();
  struct TSaved_Caret {
    Titerator_position Position;
    int32_t Offset = -1;
    uint32_t Key = 0;
  };
  class TDisplay& Display();
  Titerator_range Source_Range();
  bool View_Full();
  bool Window_Taller_Than_View();
  int32_t Last_Visible_Paragraph();
  int32_t Paragraph_Of_Position(Titerator_position position);
  void Render_At(int32_t insertion);
  // Renders the source's position; text the render interface refuses (ERender_Refused) stands as
  // the refusal's text in place of what was left unrendered; a work found damaged there, the
  // engine's message naming the work and the place.
  void Render_Source();
  // Show_Damage: the message of a work found damaged, logged (Log_Damage) and made the pane's only
  // text.
  void Show_Damage(const std::string& text);
  void Delete_Window_Paragraph(int32_t paragraph);
  void Place_Children();
  void Set_Caret(int32_t offset);
  void Editor_Scrolled();
  // The form's own parts (virtual_editor_form.cpp, virtual_editor_tags.cpp).
  int32_t Available_Width();
  void Take_Bar(TControlScroller* bar, bool vertical);
  bool Load_At_Bottom();
  bool Single_Position();
  void Update_Horizontal_Bar();
  void Connect_Editor_Events();
  void View_Caret_Requested();
  int32_t Search_Tag(const TTag& tag, int32_t from);
  void Caret_Into_View();

  std::unique_ptr<TVirtual_Editor_Render_Interface> render_interface_;
  TEditor* editor_ = nullptr;
  // Made by the resources for the first source; freed before the inner editor it writes into.
  std::unique_ptr<TRender_Interface> host_render_interface_;
  TControlScroller* vertical_bar_ = nullptr;
  TGeneric_Iterator* source_ = nullptr;
  Titerator_position first_position_{0, 0}, last_position_{0, 0};
  TSaved_Caret saved_caret_;
  bool busy_ = false;
  bool window_loaded_ = false;
  bool scrolled_since_reset_ = false;
  bool in_bar_update_ = false;
  bool pause_updates_ = false;
  std::string last_report_;
  // The form's own state.
  TControlScroller* horizontal_bar_ = nullptr;
  bool owns_vertical_bar_ = true, owns_horizontal_bar_ = true;
  bool vertical_bar_inside_ = true;
  bool read_only_override_ = false;
  bool caret_by_object_ = false;
  bool in_scroll_ = false;
  bool render_interface_chosen_ = false;
  bool suppress_caret_events_ = false;
  bool caret_move_as_no_move_ = false;
  QWidget* host_window_ = nullptr;
  std::unique_ptr<TVirtual_Editor_Interface> interface_;
  int32_t serial_number_ = 0;
  // Bars handed back to their owners still carry this form's scroll handler; it is taken off
  // when the form goes.
  std::vector<QPointer<QObject>> released_bars_;
};

}  // namespace display
