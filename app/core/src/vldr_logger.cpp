#include "app_core/vldr_logger.h"

#include <utility>

#include "app_core/message_boxes.h"
#include "foundation/message_table.h"
#include "platform/message_pump.h"

namespace app_core {

namespace {

// The fields of a report: split at every "|", or at the first only when at most two are wanted;
// never fewer than two.
std::vector<std::string> fields_of(const std::string& text, bool two_only) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = (two_only && !fields.empty()) ? std::string::npos : text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  while (fields.size() < 2) fields.emplace_back();
  return fields;
}

std::string field(const std::vector<std::string>& fields, size_t number) {
  return number <= fields.size() ? fields[number - 1] : std::string();
}

// Fills every "$1".."$n" of the message in one pass, so that no value is searched for markers.
// A marker followed directly by a copy of itself is kept and the copy looked at on its own, as
// the message table's substitution does.
std::string fill_markers(const std::string& message, const std::vector<std::string>& values) {
  std::string result;
  for (size_t i = 0; i < message.size();) {
    const char digit = i + 1 < message.size() && message[i] == '$' ? message[i + 1] : 0;
    if (digit >= '1' && size_t(digit - '0') <= values.size()) {
      if (message.compare(i + 2, 2, message, i, 2) == 0)
        result.append(message, i, 2);
      else
        result += values[size_t(digit - '1')];
      i += 2;
      continue;
    }
    result += message[i++];
  }
  return result;
}

struct Tshown {
  std::string text;
  int32_t help_context;
};

Tshown program_message(const std::string& text, uint32_t type) {
  using namespace foundation;
  const std::vector<std::string> f = fields_of(text, type == 6 || type == 7);
  switch (type) {
    case 6:
      return {fill_markers(Msg_Unable_To_Create_The_File_1258(), {field(f, 1), field(f, 2)}), 29003};
    case 7:
      return {fill_markers(Msg_Unable_To_Open_The_File_1259(), {field(f, 1), field(f, 2)}), 29004};
    case 8:
      return {fill_markers(Msg_The_Reference_Work_Contains_Features_1260(), {field(f, 1), field(f, 2), field(f, 3)}) +
                  fill_markers(Msg_2_Delete_Or_Remove_File_1261(), {field(f, 4), field(f, 5)}),
              29005};
    case 9:
      return {fill_markers(Msg_Reference_Work_File_Is_Being_1337(), {field(f, 1), field(f, 2)}), 29015};
    case 10:
      return {fill_markers(Msg_Reference_Work_File_Is_Being_1338(), {field(f, 1), field(f, 2)}), 29016};
    case 11:
      return {fill_markers(Msg_Invalid_Reference_Work_355(), {field(f, 1), field(f, 2)}), 29033};
    default:
      return {text, 0};
  }
}

}  // namespace

void TVLDR_Logger::Log_Message(const char* text, uint32_t type, bool*) {
  const Tshown shown = program_message(text ? text : "", type);
  if (buffering_) {
    texts_.push_back(shown.text);
    help_contexts_.push_back(shown.help_context);
    return;
  }
  Message_Box(shown.text, shown.help_context);
}

void TVLDR_Logger::Log_Nested_Message(const char*, uint32_t, bool*) {}

void TVLDR_Logger::Unnest_Message(uint32_t, bool*) {}

bool TVLDR_Logger::Check_Terminate() {
  platform::process_messages();
  return false;
}

void TVLDR_Logger::Set_Buffering(bool on) {
  if (on == buffering_) return;
  buffering_ = on;
  if (on) return;
  const std::vector<std::string> texts = std::exchange(texts_, {});
  const std::vector<int32_t> help_contexts = std::exchange(help_contexts_, {});
  for (size_t i = 0; i < texts.size(); ++i) Message_Box(texts[i], help_contexts[i]);
}

std::vector<std::string> TVLDR_Logger::Take_Texts() {
  std::vector<std::string> texts = std::move(texts_);
  texts_.clear();
  help_contexts_.clear();
  return texts;
}

}  // namespace app_core
