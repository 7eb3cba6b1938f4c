#include "app_core/vldr_logger.h"

#include <utility>

#include "app_core/message_boxes.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/vak_access.h"
#include "platform/files.h"
#include "platform/message_pump.h"
#include "platform/paths.h"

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

// The files whose refusal at a start was told: one line each, the file's native path, its
// stamp (size, last write, device and file numbers) as it stood then, separated by TABs.
constexpr const char* TOLD_WORKS_SETTING = "Software\\Larkmoor\\Veldaro\\Damaged Works Told";
// The most files remembered; the oldest are forgotten first.
constexpr size_t TOLD_WORKS_KEPT = 64;

std::vector<std::string> told_lines() {
  std::vector<std::string> lines;
  const std::string stored = foundation::VAK_Read_String(TOLD_WORKS_SETTING);
  for (size_t start = 0; start < stored.size();) {
    size_t end = stored.find('\n', start);
    if (end == std::string::npos) end = stored.size();
    if (end > start) lines.push_back(stored.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string Told_Work_Line(const std::string& file) {
  const std::string native = platform::resolve_path(file);
  if (native.empty() || native.find_first_of("\t\n") != std::string::npos) return std::string();
  // A file that is not there (cannot be stamped) is told at every start.
  const uint64_t size = platform::file_size(native);
  uint64_t device = 0, inode = 0;
  if (size == UINT64_MAX || !platform::file_identity(native, device, inode)) return std::string();
  return native + "\t" + std::to_string(size) + "\t" +
         std::to_string(platform::last_write_time(native)) + "\t" + std::to_string(device) + ":" +
         std::to_string(inode);
}

bool Work_Refusal_Told(const std::string& line) {
  if (line.empty()) return false;
  for (const std::string& told : told_lines())
    if (told == line) return true;
  return false;
}

void Remember_Work_Refusal_Told(const std::string& line) {
  if (line.empty()) return;
  // The file's earlier line (another stamp) is replaced.
  const std::string file = line.substr(0, line.find('\t') + 1);
  std::vector<std::string> kept;
  for (std::string& told : told_lines())
    if (told.compare(0, file.size(), file) != 0) kept.push_back(std::move(told));
  kept.push_back(line);
  if (kept.size() > TOLD_WORKS_KEPT) kept.erase(kept.begin(), kept.end() - TOLD_WORKS_KEPT);
  std::string stored;
  for (const std::string& told : kept) stored += told + "\n";
  foundation::VAK_Write_String(TOLD_WORKS_SETTING, stored);
}

void TVLDR_Logger::Log_Message(const char* text, uint32_t type, bool*) {
  const std::string received = text ? text : "";
  const Tshown shown = program_message(received, type);
  std::string told;
  if (type == 7) {
    // A work file the engine could not open: the message log always has it; at a start (while
    // the reports are kept) the user is told once for the file as it stands, not at every start.
    const std::vector<std::string> f = fields_of(received, true);
    foundation::Log_Message("Work left out: " + field(f, 1) + ": " + field(f, 2), foundation::LOG_Errors);
    foundation::Log_Outdent();
    if (buffering_) {
      told = Told_Work_Line(field(f, 1));
      if (Work_Refusal_Told(told)) {
        foundation::Log_Message("Work left out: told at an earlier start, not shown again", foundation::LOG_Errors);
        foundation::Log_Outdent();
        return;
      }
    }
  }
  if (buffering_) {
    texts_.push_back(shown.text);
    help_contexts_.push_back(shown.help_context);
    told_.push_back(told);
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
  const std::vector<std::string> told = std::exchange(told_, {});
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i < told.size() && !told[i].empty()) {
      foundation::Log_Message("Work left out, told: " + told[i].substr(0, told[i].find('\t')), foundation::LOG_Errors);
      foundation::Log_Outdent();
    }
    Message_Box(texts[i], help_contexts[i]);
    // Remembered once the user has seen it: a start that ends before tells it again.
    if (i < told.size()) Remember_Work_Refusal_Told(told[i]);
  }
}

std::vector<std::string> TVLDR_Logger::Take_Texts() {
  std::vector<std::string> texts = std::move(texts_);
  texts_.clear();
  help_contexts_.clear();
  told_.clear();
  return texts;
}

}  // namespace app_core
