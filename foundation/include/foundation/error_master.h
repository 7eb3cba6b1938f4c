#pragma once
// Error interfaces and the error master.
//
// Every error code of the foundation belongs to a family described by an error interface:
// its id, its name and the text of each code. The error master is the process-wide registry
// of these interfaces, keyed by id. It turns an error pair {Facility = interface id, Code}
// into one message text ("Error 2: MSDOS - File not found") and keeps the last error
// reported to it.
//
// The master and the interfaces are used from the main thread only. Every text comes back in
// a buffer of its owner that the next call of the same kind overwrites; copy it before the
// next call.
#include <cstdint>
#include <string>
#include "foundation/export.h"

namespace foundation {

// An error pair: Facility is the id of an error interface, Code 0 means success.
struct TError_Pair {
  uint32_t Facility = 0;
  uint32_t Code = 0;
};

inline bool operator==(const TError_Pair& a, const TError_Pair& b) {
  return a.Facility == b.Facility && a.Code == b.Code;
}

// Severities; -1 means that no severity is given.
enum : int32_t {
  SEVERITY_NONE = -1,
  SEVERITY_SUCCESS = 0,
  SEVERITY_NOTIFICATION = 1,
  SEVERITY_WARNING = 2,
  SEVERITY_ERROR = 3,
  SEVERITY_FATAL = 4,
};

// Ids of the foundation's own interfaces.
enum : int32_t { EI_WINDOWS = 0, EI_DOS = 1, EI_RUN_TIME = 2 };

// Abstract error interface. The operations keep this order:
// Get_Id, Get_Name, Get_Text, Release, Get_Version, Get_Revision, Get_Severity,
// Get_Text_And_Length. Texts are NUL-terminated and live in a buffer of the interface.
class FOUNDATION_API tError_Interface {
 public:
  tError_Interface() = default;
  tError_Interface(const tError_Interface&) = delete;
  tError_Interface& operator=(const tError_Interface&) = delete;
  virtual ~tError_Interface();

  virtual int32_t Get_Id();                       // -1
  virtual const char* Get_Name();                 // none (nullptr)
  virtual const char* Get_Text(uint32_t code);    // none (nullptr)
  // Called by the master when it lets go of an interface it holds; the base does nothing.
  // An interface that owns itself destroys itself here.
  virtual void Release();
  virtual int32_t Get_Version();                  // 0
  virtual int32_t Get_Revision();                 // 12
  virtual int32_t Get_Severity(uint32_t code);    // 3 for every code
  // Get_Text; *length is its length (0 for none); *second is always 0.
  virtual const char* Get_Text_And_Length(uint32_t code, int32_t* length, int32_t* second);
};

// Size of each interface's text buffer and of the master's message buffer.
inline constexpr size_t EI_TEXT_BUFFER_SIZE = 128;
inline constexpr size_t MASTER_MESSAGE_BUFFER_SIZE = 256;

// The Windows error family (id 0, "MS Windows", version 40, revision 12).
class FOUNDATION_API tWindows_EI : public tError_Interface {
 public:
  int32_t Get_Id() override;
  const char* Get_Name() override;
  const char* Get_Text(uint32_t code) override;
  void Release() override;
  int32_t Get_Version() override;

 private:
  char text_[EI_TEXT_BUFFER_SIZE] = {};
};

// The DOS error family (id 1, "MSDOS", version 21, revision 12).
class FOUNDATION_API tDOS_EI : public tError_Interface {
 public:
  int32_t Get_Id() override;
  const char* Get_Name() override;
  const char* Get_Text(uint32_t code) override;
  void Release() override;
  int32_t Get_Version() override;

 private:
  char text_[EI_TEXT_BUFFER_SIZE] = {};
};

// The run-time library's I/O and run-time errors (id 2, "Tovrin RT", version 100,
// revision 10). It is made on the heap and destroys itself in Release.
class FOUNDATION_API tMarlet_EI : public tError_Interface {
 public:
  int32_t Get_Id() override;
  const char* Get_Name() override;
  const char* Get_Text(uint32_t code) override;
  void Release() override;
  int32_t Get_Version() override;
  int32_t Get_Revision() override;

 private:
  char name_[EI_TEXT_BUFFER_SIZE] = {};
  char text_[EI_TEXT_BUFFER_SIZE] = {};
};

// Start and end of the master (run in the foundation's unit order, see units.h).
FOUNDATION_API void ErrMastr_Initialize_Unit();
FOUNDATION_API void ErrMastr_Terminate_Unit();
FOUNDATION_API bool ErrMastr_Active();

// Adds an interface. Of two interfaces with the same id, the one with the higher
// (Get_Version, Get_Revision) stays; ties keep the old one. Answers false when the offered
// interface is not kept (no interface, master inactive, or the old one ranks at least as
// high); the caller then destroys what it offered. A displaced interface gets Release.
FOUNDATION_API bool Register_Error_Interface(tError_Interface* error_interface);
// Removes the interface with that id without calling its Release; false when there is none
// or the master is inactive.
FOUNDATION_API bool Unregister_Error_Interface(int32_t id);
// The interface registered under an id, or nullptr.
FOUNDATION_API tError_Interface* Find_Error_Interface(int32_t id);

// The text of an error pair with the severity's prefix ("Error 2: MSDOS - File not found").
// The text lives in the master's 256-byte buffer until the next call; longer messages are cut.
FOUNDATION_API const char* Error_Message_Text(TError_Pair pair, int32_t severity);
// Error_Message_Text of {2, code} with no severity, copied.
FOUNDATION_API std::string Run_Time_Error_Text(uint32_t code);

// Report modes of Report_Error: 0 (the default) records the error; 1 ignores reports;
// 2 records it and also writes its text to the trace file and shows it in a message box.
enum : int32_t { REPORT_RECORD = 0, REPORT_NONE = 1, REPORT_SHOW = 2 };
FOUNDATION_API void Set_Report_Mode(int32_t mode);
FOUNDATION_API int32_t Get_Report_Mode();
// Records the pair and severity as the last error (see the report modes).
FOUNDATION_API void Report_Error(TError_Pair pair, const char* text, int32_t severity);
// The last error recorded by Report_Error.
FOUNDATION_API TError_Pair Last_Reported_Error(int32_t* severity = nullptr);

}  // namespace foundation
