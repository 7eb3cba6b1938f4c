#include "app_display/qa_render_interface.h"

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_display/iterator.h"
#include "engine_api/work_service_api.h"

namespace display {
namespace {

// Releases the engine's question object however the appending ends.
struct TQA_Holder {
  Tqa_interface_api* qa;
  ~TQA_Holder() {
    if (qa != nullptr) app_core::Destroy_Engine_Object(qa);
  }
};

std::string Text_Of(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void TQA_Render_Interface::add_tag(Ttag tag) {
  if (tag.type == TAG_LESSON) {
    const bool was_in_lesson = In_Lesson;
    In_Lesson = !In_Lesson;
    if (was_in_lesson && Data_Source != nullptr) static_cast<TGeneric_Iterator*>(Data_Source)->Move_To_Last();
    return;
  }
  if (tag.type != TAG_QA || !In_Lesson) return;
  TQA_Holder holder{app_core::Get_Kavrel_Interface().QA_Interface(Reference_Work, tag.value)};
  if (holder.qa == nullptr) return;
  if (Questions_Wanted) Output += Text_Of(holder.qa->caption()) + "\r\n";
  if (Answers_Wanted) {
    const std::string answer = Text_Of(holder.qa->get_text());
    if (Questions_Wanted || !answer.empty()) Output += answer + "\r\n";
  }
  if (Questions_Wanted && Answers_Wanted) Output += "\r\n";
}

}  // namespace display
