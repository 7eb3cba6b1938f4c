// The start-up trace, the tracer chain, the object id counters and the start-up unit.
#include "foundation/trace.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/error_master.h"
#include "foundation/os_interface.h"
#include "platform/files.h"
#include "platform/process.h"

namespace foundation {
namespace {

constexpr size_t CCLOG_MAX = 127;

// One object holds all state of the tracing. The chain starts with a base tracer that does
// nothing, so head has a valid target from the beginning. Because head points into the object
// itself, a copy of it would point at the wrong tracer.
struct Trace_State {
  std::string application_name;
  std::string application_version;
  // Tells "not read yet" from "read and empty", so an unset variable is not looked up again for
  // each line.
  bool cclog_read = false;
  std::string cclog;
  uint32_t object_id = 0;
  uint32_t serial_number = 0;
  TTracer base_tracer;
  TTracer* head = &base_tracer;
  TStandard_Tracer* standard_tracer = nullptr;
  tMarlet_EI* run_time_interface = nullptr;
};

// The object is never deleted, so units that stop while static objects are being destroyed can
// still trace.
Trace_State& state() {
  static Trace_State* s = new Trace_State();  // lives for the whole process
  return *s;
}

// The environment variable CCLOG names the trace file; when it is empty, no trace is written.
// Longer names are cut to 127 bytes.
std::string read_cclog() {
  std::string name = platform::env_var("CCLOG");
  if (name.size() > CCLOG_MAX) name.resize(CCLOG_MAX);
  return name;
}

// "Editor" and "7.2C" give "Editor V7.2C". Without a version the text still ends with the blank
// after the name.
std::string line_prefix(std::string_view name, std::string_view version) {
  std::string line(name);
  if (!name.empty()) line += ' ';
  if (!version.empty()) {
    line += 'V';
    line += version;
  }
  return line;
}

// Appends one line to the file, creating it when missing; every failure is ignored.
void append_line(const std::string& file_name, const std::string& line) {
  if (file_name.empty()) return;
  platform::File file;
  if (!file.open(file_name, platform::ACCESS_WRITE, platform::SHARE_READ_WRITE,
                 platform::OPEN_ALWAYS))
    return;
  uint64_t size = file.size();
  // This value stands for a size that could not be read; going on would mean writing at an unknown
  // place.
  if (size == UINT64_MAX) return;
  if (!file.seek(size)) return;
  std::string text = line + "\r\n";
  file.write(text.data(), text.size());
}

// Days since 30 December 1899 for a date of the proleptic Gregorian calendar.
int64_t day_number(int year, int month, int day) {
  // Days from 1970-01-01 (H. Hinnant's days_from_civil), then moved to the 1899 epoch.
  year -= month <= 2;
  // Rounds down for negative years too, where plain division would round towards zero.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  // Years are counted from March here, so the leap day falls at the end: 1 March gives (153 * 0 +
  // 2) / 5 + 1 - 1 = 0.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days_1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  // For 1 January 1970 days_1970 is 0, so the result is 25569.
  return days_1970 + 25569;
}

}  // namespace

void Set_Application_Name(std::string_view name) { state().application_name = name; }
void Set_Application_Version(std::string_view version) { state().application_version = version; }
std::string Application_Name() { return state().application_name; }
std::string Application_Version() { return state().application_version; }

// The month names are fixed English ones, whatever the locale: 2024, 3, 5 gives "05-Mar-2024". A
// month outside 1 to 12 leaves its place empty.
std::string Format_Date_Text(int year, int month, int day) {
  static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string text = day < 10 && day >= 0 ? "0" + std::to_string(day) : std::to_string(day);
  text += '-';
  text += month >= 1 && month <= 12 ? months[month - 1] : "";
  text += '-';
  std::string y = std::to_string(year);
  if (y.size() > 4) y.resize(4);
  return text + y;
}

std::string Format_Time_Text(int hour, int minute) {
  // The half of the day must be chosen before the hour is reduced. 0:05 gives "12:05 AM", 12:05
  // gives "12:05 PM" and 13:05 gives "1:05 PM".
  const char* half = hour >= 12 ? "PM" : "AM";
  if (hour > 12) hour -= 12;
  if (hour == 0) hour = 12;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d %s", hour, minute, half);
  return buffer;
}

std::string Date_Text() {
  int year = 0, month = 0, day = 0;
  OS_Interface().Get_Date(year, month, day);
  return Format_Date_Text(year, month, day);
}

std::string Time_Text() {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  OS_Interface().Get_Time(hour, minute, second, millisecond);
  return Format_Time_Text(hour, minute);
}

// Writes a number with a fixed width of 23 characters for exponents of up to four digits: 45000
// gives " 4.50000000000000E+0004", with a blank in the place of the minus sign.
std::string Format_Master_Number(double value) {
  // Infinity and NaN print without an "E", and the splitting below depends on finding one.
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14E", std::fabs(value));
  // buffer: d.ddddddddddddddE+xx -> mantissa, sign and at least two exponent digits.
  std::string text(buffer);
  size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  char sign = text[e + 1];
  int exponent = std::stoi(text.substr(e + 2));
  std::snprintf(buffer, sizeof buffer, "%c%sE%c%04d", value < 0 ? '-' : ' ', mantissa.c_str(),
                sign, exponent);
  return buffer;
}

// Writes a line such as "Editor V7.2C on 05-Mar-2024 at 1:05 PM: text". The file name is read on
// first use and then kept until the start-up unit is initialized or finalized.
void Write_Trace_Line_As(std::string_view name, std::string_view version, std::string_view text) {
  try {
    Trace_State& s = state();
    if (!s.cclog_read) {
      s.cclog = read_cclog();
      s.cclog_read = true;
    }
    if (s.cclog.empty()) return;
    std::string line = line_prefix(name, version);
    line += " on " + Date_Text() + " at " + Time_Text() + ": ";
    line += text;
    append_line(s.cclog, line);
  } catch (...) {
    // No error of any kind leaves the writer.
  }
}

void Write_Trace_Line(std::string_view text) {
  Trace_State& s = state();
  Write_Trace_Line_As(s.application_name, s.application_version, text);
}

// Unlike Write_Trace_Line_As, this reads CCLOG anew for each line and writes the date and time as
// numbers.
void Write_Master_Trace(std::string_view text) {
  try {
    std::string file_name = read_cclog();
    if (file_name.empty()) return;
    Trace_State& s = state();
    platform::LocalTime t = platform::local_time();
    double date = static_cast<double>(day_number(t.year, t.month, t.day));
    // The time is a fraction of the day: 18:00 gives 64800 / 86400 = 0.75.
    double time = (t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0) / 86400.0;
    std::string line = line_prefix(s.application_name, s.application_version);
    line += " on " + Format_Master_Number(date) + " at " + Format_Master_Number(time) + ": ";
    line += text;
    append_line(file_name, line);
  } catch (...) {
  }
}

// Both counters give 0 first. Standard_Unit_Initialize sets the object ids back to 0, but the
// serial numbers run on.
uint32_t Next_Object_Id() { return state().object_id++; }
uint32_t Next_Serial_Number() { return state().serial_number++; }

TTracer::~TTracer() = default;
void TTracer::Trace(std::string_view) {}
void TTracer::Enter(std::string_view) {}
void TTracer::Exit(std::string_view) {}

void TStandard_Tracer::Trace(std::string_view text) {
  // The older tracers in the chain act before this one writes its own line.
  if (Next) Next->Trace(text);
  Write_Trace_Line(text);
}
void TStandard_Tracer::Enter(std::string_view text) {
  if (Next) Next->Enter(text);
  Write_Trace_Line("Entering " + std::string(text));
}
void TStandard_Tracer::Exit(std::string_view text) {
  if (Next) Next->Exit(text);
  Write_Trace_Line("Exiting " + std::string(text));
}

TTracer* Tracer_Head() { return state().head; }

// Puts the standard tracer at the head of the chain and registers the run-time error interface. A
// second call does nothing until Standard_Unit_Finalization has run.
void Standard_Unit_Initialize() {
  Trace_State& s = state();
  if (s.standard_tracer) return;
  s.standard_tracer = new TStandard_Tracer(s.head);
  s.head = s.standard_tracer;
  // Forgetting the kept name before the first trace line makes that line read CCLOG again.
  s.cclog_read = false;
  s.cclog.clear();
  s.head->Enter("Standard.Unit_Initialize");
  s.object_id = 0;
  s.run_time_interface = new tMarlet_EI();
  // A refused interface is deleted at once, and the null pointer tells the finalization that there
  // is nothing to unregister.
  if (!Register_Error_Interface(s.run_time_interface)) {
    delete s.run_time_interface;
    s.run_time_interface = nullptr;
  }
  s.head->Exit("Standard.Unit_Initialize");
}

void Standard_Unit_Finalization() {
  Trace_State& s = state();
  if (!s.standard_tracer) return;
  s.head->Enter("Standard.Unit_Finalization");
  if (s.run_time_interface) {
    // An interface that displaced ours was registered later; the master then released
    // (destroyed) ours, so it is only forgotten here.
    if (Find_Error_Interface(EI_RUN_TIME) == s.run_time_interface) {
      // It leaves the master before the delete, so the master does not keep a pointer to a deleted
      // object.
      Unregister_Error_Interface(EI_RUN_TIME);
      delete s.run_time_interface;
    }
    s.run_time_interface = nullptr;
  }
  s.head->Exit("Standard.Unit_Finalization");
  // This comes after the last trace line of the unit, which would otherwise read the variable
  // again.
  s.cclog_read = false;
  s.cclog.clear();
  // The head has to step back before the delete, or Tracer_Head would return a deleted tracer.
  if (s.head == s.standard_tracer) s.head = s.standard_tracer->Next;
  delete s.standard_tracer;
  s.standard_tracer = nullptr;
}

}  // namespace foundation
