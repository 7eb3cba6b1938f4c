#include "app_core/program_status.h"

#include <charconv>

#include "app_core/catalogue_lookups.h"
#include "app_core/program_flags.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"

namespace app_core {

namespace {
// The symbols that name a lesson begin so; the lesson number follows.
const std::string LESSON_DONE = "LESSON_DONE:";
// The longest number text read after it.
constexpr size_t MAXIMUM_NUMBER_TEXT = 255;
// The greatest lesson number counted: the text is as long as the greatest number, and a damaged
// work's number must not make it as long as memory allows.
constexpr int32_t MAXIMUM_LESSON = 65536;
}  // namespace

TProgram_Status_Values& Program_Status_Values() {
  static TProgram_Status_Values values;
  return values;
}

std::string Get_Lesson_Completion_Text(const std::string& work_name) {
  if (Shutting_Down) return std::string();
  const int32_t work = Find_Reference_Work(work_name);
  if (work < 0) return std::string();
  const TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
  std::string text;
  for (const std::string& name : info.Symbol_Names()) {
    if (name.compare(0, LESSON_DONE.size(), LESSON_DONE) != 0) continue;
    const std::string number_text = name.substr(LESSON_DONE.size(), MAXIMUM_NUMBER_TEXT);
    int32_t number = 0;
    const char* end = number_text.data() + number_text.size();
    auto [at, error] = std::from_chars(number_text.data(), end, number);
    if (number_text.empty() || error != std::errc() || at != end || number < 1 ||
        number > MAXIMUM_LESSON)
      continue;
    if (text.size() < size_t(number)) text.resize(size_t(number), '0');
    if (info.Symbol_Value("LESSON_" + number_text) == "True") text[size_t(number) - 1] = '1';
  }
  return text;
}

}  // namespace app_core
