#pragma once
// Activating the hot spots of a work's text: a tag the user clicks (or activates at the caret)
// opens the work and key it points to, launches a program, toggles a lesson mark or runs a macro.
// The panes, windows and editors that the activation opens and moves are the pane framework's;
// it registers a host for them.
#include <QWidget>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine_api/tag.h"

namespace display {
class TVLDR_Virtual_Editor;
}

namespace app_script {

class TVLDR_Control;

// One byte per data kind: set when the document window opens that kind in place (its templates
// mark the kinds on the window).
using TWindow_Kind_Flags = std::array<uint8_t, 36>;

// What the activation asks of the pane framework.
class TEmbedding_Host {
 public:
  // Opens the work at the key for the parent pane (in a new window when asked); the pane that
  // shows it, nullptr when none opened.
  virtual TVLDR_Control* Open_Category_Pane(QWidget* parent, int32_t work, uint8_t kind, int32_t key,
                                            bool new_window) = 0;
  // Hands the reference to the panes linked with the parent through the dispatcher.
  virtual void Dispatch(QWidget* parent, int32_t work, uint8_t kind, const std::string& text, int32_t key) = 0;
  // Whether the editor lies in its window's popup panel.
  virtual bool Is_In_Popup_Panel(QWidget* editor) = 0;
  // In the pane's editor: goes to the key at the offset; activates the link target there; puts
  // the caret on the first page mark; pages down once.
  virtual void Go_To_Key(TVLDR_Control* pane, int32_t key, int32_t offset) = 0;
  virtual void Activate_Link_Target(TVLDR_Control* pane) = 0;
  virtual void Caret_To_First_Page(TVLDR_Control* pane) = 0;
  virtual void Page_Down(TVLDR_Control* pane) = 0;
  // Brings the calling program's window to the front.
  virtual void Bring_Callback_Window_Forward() = 0;

 protected:
  ~TEmbedding_Host() = default;
};

class ENo_Embedding_Host : public std::logic_error {
 public:
  ENo_Embedding_Host() : std::logic_error("No embedding host is registered") {}
};

// Registers the host (nullptr takes it back); answers the one before.
TEmbedding_Host* Set_Embedding_Host(TEmbedding_Host* host);

// Where lesson marks are read and written: the catalogue's works (the default) keep their symbols
// in the work's archive companion on disk.
class TSymbol_Store {
 public:
  virtual ~TSymbol_Store() = default;
  // The text of the work's symbol `key`; its value by name; "" when missing.
  virtual std::string Symbol_Text(int32_t work, uint32_t key);
  virtual std::string Symbol_Value(int32_t work, const std::string& name);
  virtual void Set_Symbol(int32_t work, const std::string& name, const std::string& value);
};
// Registers a store (nullptr: the catalogue's); answers the one before.
TSymbol_Store* Set_Symbol_Store(TSymbol_Store* store);

// The tag resolved: the work it leads to (catalogue index; -2 the pane's own), the data kind,
// the key and the offset inside the key.
struct TEmbedding_Target {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = -1;
  int32_t Offset = 0;
};

// Carries out the tag clicked in the editor: resolves it through the editor's data source, then
// Carry_Out_Embedding. A tag whose work id is -1 shows "Reference Work is not available!" (message
// 417). Nothing happens unless the editor has a data source. Answers the data kind the tag led to
// (0 for none); handled is set when a pane was opened. work -1: the editor's pane's work.
uint8_t Activate_Embedding(const Ttag& tag, display::TVLDR_Virtual_Editor* editor, int32_t position,
                           uint8_t first_kind, uint8_t second_kind, const TWindow_Kind_Flags& window_kinds,
                           bool& handled, int32_t work = -1);

// The kind flags of the editor's document window (the window that owns the editor, not the other
// windows its top-level window holds): one byte set for each kind the window's templates marked
// on it. A window that marked nothing, and an editor outside any document window, give none.
TWindow_Kind_Flags Window_Kind_Flags(QWidget* editor);

// Carries out the tag before the caret of the control (Activate_Embedding with the kind flags of
// its window and the two dispatch kinds). False, with 0 in kind, when the control is not the
// program's editor or no tag stands before its caret; otherwise answers whether a pane was opened, with the data kind the tag led
// to in kind (0 for none).
bool Activate_Embedding_At_Caret(QWidget* control, uint8_t first_kind, uint8_t second_kind, uint8_t& kind);

// The tag after it was resolved, for the pane (nullptr: none) whose work is `work`:
// - TAG_STRONGS_NUM clears the Strong's-follow flag for the time of the activation;
// - TAG_PHOTO to a work without photos and maps: "The embedded reference is invalid." (278);
// - TAG_LAUNCH: the work's launch entry of the tag's value (the text after its first ";", or all
//   of it) through Launch_Embedded_Program, which always asks first;
// - TAG_SYMBOL with a "LESSON_DONE:" symbol text: toggles the work's symbol "LESSON_" + number
//   between "True" and "False"; with an integer number and a calling program, the work and the
//   number are kept for it (Last_Lesson_Work, Last_Lesson) and its window comes to the front;
// - TAG_MACRO: the work's macro text of the key runs as a macro from a work (no statement that
//   starts a program or reads a file of its choice; each refused one is logged); without text the macro named by the work's
//   macro names runs through the macro category, or "Undefined macro referenced: " + the name
//   (message 1314, help context 29014) when there is none;
// - TAG_SCRIPT: "Scripts not implemented yet";
// - the kinds that open (books, chapters, outline, topics, verses, links, pages, Strong's numbers,
//   symbols, photos) then take the common step: a pane of the kind is opened when neither of the
//   two dispatch kinds is the kind and (the editor is in the popup panel or the window does not
//   open the kind in place), or when the pane shows the kind itself; for a link the new pane goes to
//   the key and activates its target, for a page it goes to the key and then to the first page
//   mark (value 1) or pages down value - 1 times. Otherwise the reference is dispatched (a Bible
//   reference only in the classic interface).
uint8_t Carry_Out_Embedding(const Ttag& tag, const TEmbedding_Target& target, QWidget* editor, TVLDR_Control* pane,
                            int32_t work, uint8_t first_kind, uint8_t second_kind,
                            const TWindow_Kind_Flags& window_kinds, bool& handled);

// The Strong's-follow flag and the count of activations now running.
bool Strongs_Follow();
void Set_Strongs_Follow(bool on);
int32_t Activation_Nesting();

}  // namespace app_script
