/*
 * Renders a section of a work, given by kind and key, as text or as a bitmap, puts script markers
 * around reference texts and tests Bible tags by compiling them. Works are given by their position
 * in the reference-work list; Entry_Of turns a position outside it into null, which callers answer
 * with an empty result, unmarked text or false. The language-tag preference is shared state:
 * rendering to the buffer overrides it for a moment, while the marker function obeys it.
 */
#include "app_core/section_text.h"

#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/scratch_work.h"
#include "app_core/validation_logger.h"
#include "app_core/work_text_renderer.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"

namespace app_core {

namespace {

TReference_Work_Info* Entry_Of(int32_t work) {
  if (work < 0 || work >= Reference_Work_List().Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

// The renderer's buffer takes its language-tag switch from the preference; for one rendering it
// says what the caller asked, and afterwards what it said before.
class Tlanguage_tags_for_now {
 public:
  explicit Tlanguage_tags_for_now(bool on) : kept_(Preferences().Include_Language_Tags) {
    Preferences().Include_Language_Tags = on;
  }
  // Restoring in the destructor brings the preference back even when the rendering throws. Copying
  // is deleted because a second object would write the kept value back again at its own end.
  ~Tlanguage_tags_for_now() { Preferences().Include_Language_Tags = kept_; }
  Tlanguage_tags_for_now(const Tlanguage_tags_for_now&) = delete;
  Tlanguage_tags_for_now& operator=(const Tlanguage_tags_for_now&) = delete;

 private:
  bool kept_;
};

}  // namespace

std::string Render_To_Buffer(int32_t work, uint8_t kind, uint32_t key, bool language_tags) {
  const TReference_Work_Info* entry = Entry_Of(work);
  if (entry == nullptr || !entry->Has_Data(kind, key)) return {};
  // This has to be a named variable: an unnamed temporary would put the preference back before the
  // rendering starts.
  Tlanguage_tags_for_now tags(language_tags);
  return entry->Render_Key_Text(kind, key);
}

QImage Render_Section_Bitmap(int32_t work, uint8_t kind, uint32_t key) {
  const TReference_Work_Info* entry = Entry_Of(work);
  if (entry == nullptr || !entry->Has_Data(kind, key)) return QImage();
  return Work_Text_Renderer().Render_Section_Bitmap(work, kind, key);
}

std::string Reference_Work_Section_Text(int32_t work, uint8_t kind, uint32_t key) {
  return Render_To_Buffer(work, kind, key, false);
}

// The font name must match exactly. Text in "VLDR Greek" gets a start and an end marker that both
// carry the word GREEK; text in a font not listed comes back unchanged.
std::string Wrap_In_Script_Markers(const std::string& font_name, const std::string& text) {
  static const struct {
    const char* font;
    const char* script;
  } scripts[] = {{"VLDR Translit", "TRANSLITERATED"}, {"VLDR Greek", "GREEK"}, {"VLDR Hebrew", "HEBREW"}};
  for (const auto& s : scripts)
    if (font_name == s.font) return std::string("<START ") + s.script + ">" + text + "<END " + s.script + ">";
  return text;
}

std::string Reference_Text_With_Script_Markers(int32_t work, uint8_t kind, int32_t key, const std::string& text) {
  // An empty text asks for the reference to be looked up. Either text is marked only when the
  // preference is on and the work has a font for the kind.
  std::string result = text.empty() ? Reference_Text_For_Kind(work, kind, key) : text;
  if (!Preferences().Include_Language_Tags) return result;
  TReference_Work_Info* entry = Entry_Of(work);
  if (entry == nullptr) return result;
  const std::unique_ptr<foundation::TXFont> font = entry->Kind_Font(kind);
  if (!font) return result;
  return Wrap_In_Script_Markers(font->Font().name(), result);
}

bool Is_Valid_Bible_Tag(const std::string& text) {
  if (text.empty()) return false;
  TReference_Work_Info* scratch = Entry_Of(Scratch_Reference_Work());
  if (scratch == nullptr) return false;
  // Compiled straight through the engine: the scratch work is never shown, so no window needs
  // to hear of the new key.
  TValidation_Logger logger;
  const std::string source = "<BIBLE:" + text + ">";
  Get_Engine().compile_key(uint32_t(scratch->Engine_Index()), uint32_t(foundation::Data_Kind_Section(foundation::DK_Bible)),
                           0, source.c_str(), uint32_t(source.size()), &logger);
  // The verdict rests on the logger alone: the tag counts as valid when compiling it reported no
  // error.
  return !logger.Error_Reported();
}

}  // namespace app_core
