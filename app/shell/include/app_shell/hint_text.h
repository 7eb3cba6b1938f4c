#pragma once
// Hint texts and the two-font text of hints and button captions.
//
// A hint or caption may hold dollar codes that are filled in from the current context (the
// current pane's reference work, key kind and reference, the dispatcher's context texts), and a
// two-font markup: the character 26 switches between the first and the second font, the
// character 13 starts a new line (10 is ignored). Expand_Hint_Text fills in the codes; the
// two-font routines draw and measure the result.
//
// Codes, each "$" and one character (a "$" at the very end stays):
//   $$ one "$"            $B $C $S $T $V  dispatcher context texts 0, 1 (and a blank), 2, 4, 5
//   $I the kind name of the current window's template    $N the full name of its reference work
//   $K $P the singular and plural name of its key kind   $R its current reference
//   $? removed; the current pane may then rewrite the whole text (Hint_Query_Text)
//   any other character: the "$", that character and the next one are deleted.
// "$!" splits a text into a long explanation (before) and a short hint (after); the preference
// "Extended hints" picks the part. A code that gives nothing also deletes a word such as " in"
// before it when that word followed by "|" is in message 484, so that "... in $N" reads well
// without a reference work. Text put in for a code is not expanded again.
#include <cstdint>
#include <string>

#include "platform/ui/canvas.h"

namespace app_shell {

// The pane-bound values of the codes, registered by the layer that knows the panes (the content
// panes). While none is registered there is no current pane for the codes, and they give nothing.
class THint_Pane_Texts {
 public:
  virtual ~THint_Pane_Texts() = default;
  // The pane that commands apply to; nullptr when none (the pane codes then give nothing).
  virtual void* Current_Pane() = 0;
  virtual std::string Window_Kind_Name(void* pane) = 0;
  virtual std::string Key_Kind_Singular(void* pane) = 0;
  virtual std::string Key_Kind_Plural(void* pane) = 0;
  virtual std::string Reference_Work_Name(void* pane) = 0;
  // The reference text; font gets the work's display font for the key (nullptr: none), which
  // the second font of the text then takes.
  virtual std::string Reference_Text(void* pane, platform::ui::GdiHandle& font) = 0;
  // The pane's hint-text hook: it may rewrite Hint_Query_Text.
  virtual void Rewrite_Hint_Query(void* pane) = 0;
};

// Registers the source (nullptr takes it back) and answers the one registered before.
THint_Pane_Texts* Set_Hint_Pane_Texts(THint_Pane_Texts* source);

// The text handed to the current pane for "$?" rewriting.
std::string& Hint_Query_Text();

// The text with its codes filled in. second_font: the second font of the text, which $R may set
// to the reference work's display font (a font handle the caller owns is never deleted here; a
// font set here is one the pane source owns).
std::string Expand_Hint_Text(const std::string& text, platform::ui::GdiHandle* second_font = nullptr);

// Draws the text from the rectangle's top left in font a, switching to font b and back at each
// character 26; each character 13 starts a new line (the line as high as its highest run, at
// least 10 pixels). No clipping and no wrapping. The font selected before is selected again.
void Draw_Two_Font_Text(platform::ui::Canvas& canvas, platform::ui::GdiHandle a, platform::ui::GdiHandle b,
                        const platform::ui::Rect& rect, const std::string& text, uint32_t colour);
// The width of the widest line, measured the same way without drawing.
int32_t Two_Font_Text_Width(platform::ui::Canvas& canvas, platform::ui::GdiHandle a, platform::ui::GdiHandle b,
                            const std::string& text);

}  // namespace app_shell
