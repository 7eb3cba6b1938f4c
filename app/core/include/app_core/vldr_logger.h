#pragma once
// The logger through which the engine reports to the user.
//
// The engine's messages of types 6 to 11 are fields separated by "|"; each becomes a numbered
// message of the program with its help context:
//   6  "file|reason"   message 1258 (unable to create the file), $1 file, $2 reason   29003
//   7  "file|reason"   message 1259 (unable to open the file), $1 file, $2 reason     29004
//   8  five fields     message 1260 with fields 1 to 3, then message 1261 with fields 4 and 5
//                      appended                                                       29005
//   9  two fields      message 1337 (ignored for a duplicate full name)               29015
//   10 two fields      message 1338 (ignored for a duplicate short name)              29016
//   11 two fields      message 355 (invalid reference work)                           29033
// Any other type shows its text as received, help context 0. A file-and-reason text (6, 7) is
// split at its first "|" only, so the reason keeps any "|" of its own; a text without "|" is the
// file with an empty reason. Missing fields are empty. Every marker of a message is filled
// (a doubled marker is left as the message table's substitution leaves it), and a field's text
// is never searched for markers.
//
// While buffering is on, messages are kept with their help contexts; switching it off shows
// them in arrival order through the program's message box.
//
// A work file the engine could not open (type 7) is always written to the message log ("Work
// left out: FILE: REASON"). While buffering (the start) it is shown only when the user was not
// told already of the file as it stands (its native path, size, last write and file numbers,
// remembered in the configuration store once its message was shown): a damaged work is told
// once, not at every start, and again when its file changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/logger.h"

namespace app_core {

// The remembered form of a work file's refusal: its native path and stamp; "" when the path
// cannot be kept.
std::string Told_Work_Line(const std::string& file);
// Whether that refusal was shown at an earlier start; remembering it.
bool Work_Refusal_Told(const std::string& line);
void Remember_Work_Refusal_Told(const std::string& line);

class TVLDR_Logger final : public TLogger {
 public:
  TVLDR_Logger() = default;
  ~TVLDR_Logger() = default;
  TVLDR_Logger(const TVLDR_Logger&) = delete;
  TVLDR_Logger& operator=(const TVLDR_Logger&) = delete;

  // The abort flag is never touched.
  void Log_Message(const char* text, uint32_t type, bool* abort) override;
  // Do nothing.
  void Log_Nested_Message(const char* text, uint32_t type, bool* abort) override;
  void Unnest_Message(uint32_t type, bool* abort) override;
  // Processes the window messages that wait; never asks the engine to stop.
  bool Check_Terminate() override;

  // Nothing when unchanged; switched off, shows every kept message and forgets them.
  void Set_Buffering(bool on);
  bool Buffering() const { return buffering_; }
  // The kept messages and their help contexts, in arrival order.
  const std::vector<std::string>& Texts() const { return texts_; }
  const std::vector<int32_t>& Help_Contexts() const { return help_contexts_; }
  // Forgets the kept messages without showing them; answers their texts.
  std::vector<std::string> Take_Texts();

 private:
  bool buffering_ = false;
  std::vector<std::string> texts_;
  std::vector<int32_t> help_contexts_;
  // Per kept message: the refusal to remember once it is shown, or "".
  std::vector<std::string> told_;
};

}  // namespace app_core
