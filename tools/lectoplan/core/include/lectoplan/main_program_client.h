#pragma once
// Reading through the main program: the reading-plan program reaches the main program's
// automation object over one channel (the session bus in the program, a stand-in in tests),
// starting the main program when it does not run, and calls six of its methods with one text
// each.
//
// Connection, made on the first action that needs it and kept for the rest of the run:
//   1. The main program runs when its name is on the channel, or when it holds its single-instance
//      lock "Veldaro V3" (the probe waits at most 1000 ms and gives its own handle up before
//      anything is started, so the new main program does not take it for a running one).
//   2. Otherwise it is started: by the channel's activation (the service file that the main
//      program's registration writes), else as "kavrel" in the program folder, by its full path.
//   3. "Validate_Verse_Range" with "Matt 1:1" is called until it answers something other than -2
//      (the main window is still being made); -2, and a name not yet on the channel while it starts,
//      are tried again every 100 ms, window messages processed in between, for at most 30 s.
//   4. When nothing could be started, a call fails or the 30 s pass, message 34 is shown as an
//      error once, and the next action tries again from step 1.
// Calls made on a connection are answered or fail silently; a call that finds the main program
// gone drops the connection, so the next action connects (and starts it) again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lectoplan {

// The automation object's methods that this program calls.
inline constexpr std::string_view kValidate_Verse_Range = "Validate_Verse_Range";
inline constexpr std::string_view kGet_Bible_Text = "Get_Bible_Text";
inline constexpr std::string_view kSet_Bible_Text_To_View = "Set_Bible_Text_To_View";
inline constexpr std::string_view kGet_Topic = "Get_Topic";
inline constexpr std::string_view kSet_Topic_To_View = "Set_Topic_To_View";
inline constexpr std::string_view kClose_All_Windows = "CloseAllWindows";

// The main program's single-instance lock, its program file and the connection's probe.
inline constexpr std::string_view kMain_Program_Lock = "Veldaro V3";
inline constexpr std::string_view kMain_Program_File = "kavrel";
inline constexpr std::string_view kProbe_Reference = "Matt 1:1";
constexpr int32_t kMain_Program_Busy = -2;
constexpr int32_t kBusy_Retry_Ms = 100;
constexpr int32_t kBusy_Limit_Ms = 30000;
constexpr int32_t MSG_NO_AUTOMATION = 34;

struct TChannel_Answer {
  enum TKind { Answered, Failed, No_Service } kind = Failed;
  std::string text;    // a text result (Windows-1252)
  int32_t number = 0;  // an integer result
};

// The channel to the main program's automation object.
class TMain_Program_Channel {
 public:
  virtual ~TMain_Program_Channel() = default;
  // True when the main program's name is on the channel now.
  virtual bool Service_Running() = 0;
  // Asks the channel to start the main program from its registration; false when it has none or
  // the start failed.
  virtual bool Activate() = 0;
  // Calls a method with one text, or with none for an empty argument list (CloseAllWindows).
  virtual TChannel_Answer Call(std::string_view method, const std::optional<std::string>& argument) = 0;
};

// What the connection needs of the program around it.
class TMain_Program_Host {
 public:
  virtual ~TMain_Program_Host() = default;
  // Probes the main program's lock (waiting at most 1000 ms, messages processed); true when the
  // main program holds it. The probe's own handle is closed when this returns.
  virtual bool Main_Program_Holds_Lock() = 0;
  // Starts the program of that full path on its own; false when it cannot be started.
  virtual bool Start_Program(const std::string& path) = 0;
  // The folder of this program's file (no trailing separator).
  virtual std::string Program_Folder() = 0;
  // Milliseconds of a steady clock.
  virtual int64_t Now_Ms() = 0;
  // Waits that long with the window messages processed (no busy loop).
  virtual void Pause(int32_t milliseconds) = 0;
  // Shows an error box with an OK button.
  virtual void Show_Error(const std::string& text) = 0;
};

class TMain_Program_Client {
 public:
  TMain_Program_Client(TMain_Program_Channel& channel, TMain_Program_Host& host) : channel_(channel), host_(host) {}

  bool Connected() const { return connected_; }
  // Connects when not connected yet (above); false after a failure, shown as message 34.
  bool Connect();

  // The methods, each connecting first when needed; empty when not connected or the call failed.
  std::optional<int32_t> Validate_Verse_Range(const std::string& reference);
  std::optional<std::string> Get_Bible_Text(const std::string& reference);
  bool Set_Bible_Text_To_View(const std::string& reference);
  std::optional<std::string> Get_Topic(const std::string& topic);
  bool Set_Topic_To_View(const std::string& topic);
  // Only on a connection made before; never connects.
  void Close_All_Windows();

 private:
  bool Start_Main_Program();
  std::optional<TChannel_Answer> Call(std::string_view method, const std::string& argument);

  TMain_Program_Channel& channel_;
  TMain_Program_Host& host_;
  bool connected_ = false;
};

// The reference of a plan line as it is sent to the main program: the line less its label
// (plan_line.h), and a first "Song of Solomon" removed and "Song" put at the beginning of the
// text ("Song of Solomon 1:1 - 2:3" is sent as "Song 1:1 - 2:3", the same reference on a
// continuation line as "Song", two blanks and "1:1 - 2:3").
std::string Main_Program_Reference(std::string_view line);

}  // namespace lectoplan
