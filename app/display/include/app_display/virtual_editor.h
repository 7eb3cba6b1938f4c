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
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/virtual_editor_render_interface.h"
#include "app_display/virtual_editor_selections.h"
#include "engine_navigate/iterator_position.h"

namespace display {

class TControlScroller;
class TCustomScroller;
class TEditor;
class TGeneric_Iterator;
class TWindows_Logger;

class TVirtual_Editor : public QWidget {
 public:
  explicit TVirtual_Editor(QWidget* parent = nullptr);
  ~TVirtual_Editor() override;

  TEditor& Editor() { return *editor_; }
  TVirtual_Editor_Render_Interface& Render_Interface() { return *render_interface_; }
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
  TVE_Selection_List selections_;
  // Per set, the tag offset recorded by Set_Selection_Range_With_Tag.
  std::vector<int32_t> selection_tag_offsets_;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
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
  void Delete_Window_Paragraph(int32_t paragraph);
  void Place_Children();
  void Set_Caret(int32_t offset);
  void Editor_Scrolled();

  std::unique_ptr<TVirtual_Editor_Render_Interface> render_interface_;
  TEditor* editor_ = nullptr;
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
};

}  // namespace display
