// The plain texts of a catalogue entry's keys, made by the registered renderer of work texts.
#include "app_core/reference_work_info.h"
#include "app_core/work_text_renderer.h"
#include "foundation/data_kinds.h"

namespace app_core {

std::string TReference_Work_Info::Render_Text(uint32_t section, uint32_t key) const {
  // The renderer is asked for first, so that a program that registered none learns it at once.
  TWork_Text_Renderer& renderer = Work_Text_Renderer();
  if (!Has_Data_Of(section, key)) return std::string();
  return renderer.Render_Text(engine_index_, section, key);
}

std::string TReference_Work_Info::Render_Key_Text(uint8_t kind, uint32_t key) const {
  return Render_Text(uint32_t(foundation::Data_Kind_Section(kind)), key);
}

std::string TReference_Work_Info::General_Text() const { return Render_Text(SECTION_GENERAL_TEXT, 0); }

std::string TReference_Work_Info::General_Text_1() const { return Render_Text(SECTION_GENERAL_TEXT, 1); }

}  // namespace app_core
