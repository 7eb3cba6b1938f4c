/*
 * Sends requests to the main program over a channel and starts that program when it is not
 * running. The verse, text and topic requests pass through Call, which first makes sure of the
 * connection with Connect. The outcome is kept in connected_, so the probing is done once and
 * repeated only after a call finds the service gone. A failure reaches the caller as an empty
 * optional or false.
 */
#include "lectoplan/main_program_client.h"

#include <sys/stat.h>
#include <unistd.h>

#include "lectoplan/plan_line.h"
#include "lectoplan/texts.h"

namespace lectoplan {
namespace {

constexpr std::string_view kLong_Song_Name = "Song of Solomon";
constexpr std::string_view kShort_Song_Name = "Song";

bool Is_Program_File(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool TMain_Program_Client::Start_Main_Program() {
  if (channel_.Activate()) return true;
  const std::string program = host_.Program_Folder() + "/" + std::string(kMain_Program_File);
  return Is_Program_File(program) && host_.Start_Program(program);
}

bool TMain_Program_Client::Connect() {
  if (connected_) return true;
  // coming: the main program is starting and its name may not be on the channel yet.
  bool coming = false;
  bool failed = false;
  // Without a service, a held lock means that the program is already on its way, so no second one
  // is started.
  if (!channel_.Service_Running()) {
    coming = host_.Main_Program_Holds_Lock() || Start_Main_Program();
    failed = !coming;
  }
  const int64_t deadline = host_.Now_Ms() + kBusy_Limit_Ms;
  while (!failed) {
    const TChannel_Answer answer = channel_.Call(kValidate_Verse_Range, std::string(kProbe_Reference));
    // A missing service counts as busy only while the program is coming; otherwise the first such
    // answer ends the loop at once.
    const bool busy = (answer.kind == TChannel_Answer::Answered && answer.number == kMain_Program_Busy) ||
                      (answer.kind == TChannel_Answer::No_Service && coming);
    if (answer.kind == TChannel_Answer::Answered && !busy) {
      connected_ = true;
      return true;
    }
    if (!busy || host_.Now_Ms() >= deadline) break;
    host_.Pause(kBusy_Retry_Ms);
  }
  host_.Show_Error(Text(MSG_NO_AUTOMATION));
  return false;
}

std::optional<TChannel_Answer> TMain_Program_Client::Call(std::string_view method, const std::string& argument) {
  if (!Connect()) return std::nullopt;
  TChannel_Answer answer = channel_.Call(method, argument);
  // The next call then probes again and may restart the program; other failures keep the
  // connection.
  if (answer.kind == TChannel_Answer::No_Service) connected_ = false;
  if (answer.kind != TChannel_Answer::Answered) return std::nullopt;
  return answer;
}

std::optional<int32_t> TMain_Program_Client::Validate_Verse_Range(const std::string& reference) {
  if (auto answer = Call(kValidate_Verse_Range, reference)) return answer->number;
  return std::nullopt;
}

std::optional<std::string> TMain_Program_Client::Get_Bible_Text(const std::string& reference) {
  if (auto answer = Call(kGet_Bible_Text, reference)) return answer->text;
  return std::nullopt;
}

bool TMain_Program_Client::Set_Bible_Text_To_View(const std::string& reference) {
  return Call(kSet_Bible_Text_To_View, reference).has_value();
}

std::optional<std::string> TMain_Program_Client::Get_Topic(const std::string& topic) {
  if (auto answer = Call(kGet_Topic, topic)) return answer->text;
  return std::nullopt;
}

bool TMain_Program_Client::Set_Topic_To_View(const std::string& topic) {
  return Call(kSet_Topic_To_View, topic).has_value();
}

// Bypasses Call, since Connect would start the program merely to close its windows.
void TMain_Program_Client::Close_All_Windows() {
  if (connected_) channel_.Call(kClose_All_Windows, std::nullopt);
}

std::string Main_Program_Reference(std::string_view line) {
  std::string reference = Plan_Line_Reference(line);
  // The short name goes to the front: "Song of Solomon 2:1" loses 15 characters, leaving " 2:1",
  // and becomes "Song 2:1".
  if (const size_t at = reference.find(kLong_Song_Name); at != std::string::npos) {
    reference.erase(at, kLong_Song_Name.size());
    reference.insert(0, kShort_Song_Name);
  }
  return reference;
}

}  // namespace lectoplan
