/*
 * Builds clipboard text from a virtual editor's paragraphs or from footnotes, ending each copy
 * with the work's source line. Paragraphs belong to numeric keys, so a copy by key first finds the
 * run of paragraphs holding that key and then renders the run. Text comes either from rendering
 * into a plain buffer or, for the copy that also carries program text, through the editor's own
 * selection, which is borrowed and put back. Footnotes have no editor on screen, so a hidden
 * temporary one lays them out. The copy functions return false and leave the clipboard alone when
 * there is nothing to copy.
 */
#include "app_display/editor_copies.h"

#include "app_core/clipboard_copy.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/reference_copy.h"
#include "app_core/section_text.h"
#include "app_core/kind_reference_texts.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/footnote_iterator.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "foundation/message_table.h"

namespace display {

namespace {

constexpr const char* CRLF = "\r\n";
// The selection set the copy of an entry selects with.
constexpr int32_t COPY_SELECTION = 0;

bool Has_Source(TVLDR_Virtual_Editor* editor) { return editor != nullptr && editor->Hook_Data_Source() != nullptr; }

// The editor's current key when it lies in the source's key range.
bool Current_Key(TVLDR_Virtual_Editor* editor, uint32_t& key) {
  if (!Has_Source(editor)) return false;
  key = editor->Virtual_Editor().Get_Caret_Key();
  return !editor->Virtual_Editor().Key_Out_Of_Range(key);
}

// The first and last paragraph of the key; false when no paragraph holds it.
bool Key_Paragraphs(TAbstract_Virtual_Editor& ve, uint32_t key, int32_t& first, int32_t& last) {
  first = ve.Paragraph_Of_Key(key);
  if (first < 0) return false;
  // Takes in only adjacent paragraphs: with keys 5, 7, 7, 9 and first at 1, last stops at 2. A
  // later paragraph with the same key after a gap is not included.
  last = first;
  while (last + 1 < ve.Paragraph_Count() && ve.Paragraph_Key(last + 1) == key) ++last;
  return true;
}

// Both paragraph indexes are inclusive, so equal values render a single paragraph.
std::string Plain_Text(TAbstract_Virtual_Editor& ve, int32_t first, int32_t last) {
  TBuffer_Render_Interface buffer(1);
  buffer.Ignore_Soft_EOL = true;
  buffer.Plain = true;
  ve.Render(&buffer, ve.Paragraph_Start_Position(first), ve.Paragraph_End_Position(last), false);
  return buffer.Get_Text();
}

// Only the COMPUTED_HEADING marker is replaced by a reference built from the key; other headings,
// an empty one included, pass through unchanged.
std::string Heading(TVLDR_Virtual_Editor* editor, int32_t work, uint32_t key, const std::string& heading) {
  if (heading != app_core::COMPUTED_HEADING) return heading;
  return app_core::Reference_Text_With_Script_Markers(work, editor->Editor_Control_Data_Kind(), int32_t(key), "");
}

// The copied text with its rich text, as the clipboard will hold it.
void Copy(const std::string& text, const std::string& program_text) {
  // Keep_Copy_Text affects only the rich text; the plain text goes out as given either way.
  app_core::Copy_To_Clipboard(
      text, app_core::Plain_Rich_Text(app_core::Keep_Copy_Text ? text : app_core::Space_After_Digits(text)),
      program_text);
}

}  // namespace

// An index from 0 up gives that one paragraph, while -1 gives the whole run of the caret's key.
// Other indexes, such as 4 with four paragraphs, give an empty string.
std::string Control_Key_Text(TVLDR_Virtual_Editor* editor, int32_t index) {
  if (!Has_Source(editor) || index < -1) return {};
  TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  if (index >= 0) return index < ve.Paragraph_Count() ? Plain_Text(ve, index, index) : std::string();
  uint32_t key = 0;
  int32_t first = 0, last = 0;
  if (!Current_Key(editor, key) || !Key_Paragraphs(ve, key, first, last)) return {};
  return Plain_Text(ve, first, last);
}

bool Copy_Key_To_Clipboard(int32_t work, TVLDR_Virtual_Editor* editor, int32_t index, const std::string& heading) {
  const std::string key_text = Control_Key_Text(editor, index);
  // Text that isn't empty also proves that the editor and its data source exist, so the editor can
  // be dereferenced below.
  if (key_text.empty()) return false;
  TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const uint32_t key = index >= 0 ? ve.Paragraph_Key(index) : ve.Get_Caret_Key();
  const std::string title = Heading(editor, work, key, heading);
  std::string text = title.empty() ? std::string() : title + CRLF;
  text += "\t" + key_text + CRLF + app_core::Reference_Source_Line(work) + CRLF;
  Copy(text, std::string());
  return true;
}

bool Copy_Selection_With_Source(TVLDR_Virtual_Editor* editor, int32_t work, const std::string& heading) {
  uint32_t key = 0;
  if (!Current_Key(editor, key)) return false;
  TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  int32_t first = 0, last = 0;
  if (!Key_Paragraphs(ve, key, first, last)) return false;
  // The selection set belongs to the editor, so its range is saved here and restored on both the
  // normal and the exception path.
  const int32_t kept_start = ve.Selection_Start_Offset(COPY_SELECTION);
  const int32_t kept_end = ve.Selection_End_Offset(COPY_SELECTION);
  std::string plain, program_text;
  ve.Set_Selection_Range(COPY_SELECTION, ve.Paragraph_Start_Position(first), ve.Paragraph_End_Position(last));
  try {
    plain = ve.Selection_Text(COPY_SELECTION, true, false);
    TKavrel_Render_Interface source(work);
    ve.Render_Selection_Into(COPY_SELECTION, &source);
    program_text = source.Get_Text();
  } catch (...) {
    ve.Set_Selection_Range(COPY_SELECTION, kept_start, kept_end);
    throw;
  }
  ve.Set_Selection_Range(COPY_SELECTION, kept_start, kept_end);
  // Tested only after the selection is restored, so an empty result leaves the editor as it was.
  if (plain.empty()) return false;
  // Unlike in Copy_Key_To_Clipboard, an empty heading still leaves its line break at the top.
  const std::string text =
      Heading(editor, work, key, heading) + CRLF + plain + CRLF + app_core::Reference_Source_Line(work) + CRLF;
  Copy(text, program_text);
  return true;
}

bool Copy_Footnotes(int32_t work, uint8_t kind, uint32_t key) {
  TFootnote_Iterator footnotes(work, kind);
  footnotes.Load_Footnotes(key);
  if (footnotes.Footnote_Count() == 0) return false;
  TVLDR_Virtual_Editor editor;
  editor.hide();
  editor.resize(600, 2000);
  TAbstract_Virtual_Editor& ve = editor.Virtual_Editor();
  if (auto* face = dynamic_cast<TVirtual_Editor_Interface*>(&ve)) footnotes.Set_Editor(face->Virtual_Editor());
  footnotes.Restart();
  ve.Set_Data_Source(&footnotes);
  std::string text;
  try {
    const int32_t count = ve.Paragraph_Count();
    if (count > 0) text = Plain_Text(ve, 0, count - 1);
  } catch (...) {
    // The source is a local object, so it is detached before the exception leaves and both are
    // destroyed.
    ve.Set_Data_Source(nullptr);
    throw;
  }
  ve.Set_Data_Source(nullptr);
  if (text.empty()) return false;
  const std::string heading = foundation::Substitute_1(
      foundation::Get_Text(1340, "Footnotes for $1"), app_core::Reference_Text_For_Kind(work, kind, int32_t(key)));
  app_core::Copy_To_Clipboard(heading + CRLF + text + CRLF + app_core::Reference_Source_Line(work) + CRLF);
  return true;
}

}  // namespace display
