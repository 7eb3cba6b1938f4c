// Error interfaces and the error master.
#include "foundation/error_master.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/trace.h"
#include "platform/errors.h"
#include "platform/msgbox.h"

namespace foundation {
namespace {

// The codes have gaps, so find_text compares them and does not use them as an index.
struct Code_Text {
  uint32_t code;
  const char* text;
};

// DOS error texts; codes 20 and 67 repeat the texts of 14 and 53.
const Code_Text dos_texts[] = {
    {0, "Success"},
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {7, "Memory blocks destroyed"},
    {8, "Insufficient memory"},
    {9, "Invalid memory block address"},
    {10, "Invalid environment"},
    {11, "Invalid format"},
    {12, "Invalid file access code"},
    {13, "Invalid data"},
    {14, "Unknown unit"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {19, "Disk is write-protected"},
    {20, "Unknown unit"},
    {21, "Drive not ready"},
    {22, "Unknown command"},
    {23, "CRC error in data"},
    {24, "Bad request structure length"},
    {25, "Disk seek error"},
    {26, "Unknown media type"},
    {27, "Sector not found"},
    {28, "Printer out of paper"},
    {29, "Device write fault"},
    {30, "Device read fault"},
    {31, "General failure"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {34, "Invalid disk change"},
    {35, "FCB unavailable"},
    {36, "Sharing buffer exceeded"},
    {38, "Unable to complete file operation"},
    {50, "Unsupported network request"},
    {51, "Remote machine not listening"},
    {52, "Duplicate name on network"},
    {53, "Network name not found"},
    {54, "Network busy"},
    {55, "Device no longer exists on network"},
    {56, "NetBIOS command limit exceeded"},
    {57, "Error in network adapter hardware"},
    {58, "Incorrect response from network"},
    {59, "Unexpected network error"},
    {60, "Remote adapter incompatible"},
    {61, "Print queue full"},
    {62, "Queue not full"},
    {63, "Not enough room for print file"},
    {64, "Network name deleted"},
    {65, "Access denied"},
    {66, "Incorrect network device type"},
    {67, "Network name not found"},
    {68, "Network name limit exceeded"},
    {69, "netBIOS session limit exceeded"},
    {70, "Temporary pause"},
    {71, "Network request not accepted"},
    {72, "Print or disk redirection paused"},
    {80, "File already exists"},
    {81, "Duplicate FCB"},
    {82, "Cannot make directory"},
    {83, "Fail on Int 24H (critical error)"},
    {84, "Out of structures"},
    {85, "Already assigned"},
    {86, "Invalid password"},
    {87, "Invalid parameter"},
    {88, "Net write fault"},
    {89, "No process slots available"},
    {90, "Not frozen"},
    {91, "Timer service table overflow"},
    {92, "Timer service table duplicate"},
    {93, "There were no items to operate upon"},
    {95, "Interrupted system call"},
    {100, "Too many semaphores"},
    {101, "Exclusive semaphore already owned"},
    {102, "Semaphore is set"},
    {103, "Too many semaphore requests"},
    {104, "Invalid at interrupt time"},
    {105, "WaitSem found that Semaphore owner died"},
    {106, "Too many processes have this semaphore"},
    {107, "Insert disk B into drive A"},
    {108, "Drive locked by another process"},
    {109, "Write on pipe with no reader"},
    {110, "Open/create failed"},
    {111, "Buffer passed to system call"},
    {112, "Not enough space on the disk"},
    {113, "Cannot allocate another search"},
    {114, "Target handle in DOSDUPHANDLE"},
    {115, "Bad user virtual address"},
    {116, "VIOKBD Request"},
    {117, "Invalid category for DEVIOCTL"},
    {118, "Invalid value for Verify switch"},
    {119, "Bad driver level for DOSDEVIOCTL "},
    {120, "Call not implemented"},
    {121, "Semaphore timeout"},
    {122, "Insufficient buffer"},
    {123, "Illegal character or malformed name"},
    {124, "Invalid level"},
    {125, "No volume label"},
    {126, "Module not found"},
    {127, "Process not found"},
    {128, "CWait found no children"},
    {129, "CWait child not complete"},
    {130, "Invalid handle operation"},
    {131, "Negative seek"},
    {132, "Seek error on device"},
    {133, "Is join target"},
    {134, "Is joined"},
    {135, "Is substituted"},
    {136, "Not joined"},
    {137, "Not substituted"},
    {138, "Join to join"},
    {139, "Substitute to Substitute"},
    {140, "Join to Substitute"},
    {141, "Substitute to join"},
    {142, "Drive busy"},
    {143, "Same drive"},
    {144, "Directory not root"},
    {145, "Directory not empty"},
    {146, "Is Substitute path"},
    {147, "Is join path"},
    {148, "Path busy"},
    {149, "Is Substitute target"},
    {150, "System trace error"},
    {151, "DOSMUXSEMWAIT error"},
    {152, "Too many MUXWAITERS "},
    {153, "Invalid list format"},
    {154, "Label too long"},
    {155, "Too many TCBs"},
    {156, "Signal refused"},
    {157, "Discarded"},
    {158, "Not locked"},
    {159, "Bad ThreadID address"},
    {160, "Bad arguments"},
    {161, "Bad pathname"},
    {162, "Signal pending"},
    {163, "Uncetain media"},
    {164, "Max threads reached"},
    {165, "Monitors not supported"},
    {180, "Invalid segment number"},
    {181, "Invalid call gate"},
    {182, "Invalid ordinal"},
    {183, "Already exists"},
    {184, "No child process"},
    {185, "Child alive nowait"},
    {186, "Invalid flag number"},
    {187, "Semaphore not found"},
    {188, "Invalid starting code segment"},
    {189, "Invalid stack segment"},
    {190, "Invalid module type"},
    {191, "Invalid EXE signature"},
    {192, "EXE marked invalid"},
    {193, "Bad EXE format"},
    {194, "Iterated data exceeds 64K"},
    {195, "Invalid MINALLOCSIZE"},
    {196, "DYNLINK from invalid ring"},
    {197, "IOPL not enabled"},
    {198, "Invalid SEGDPL"},
    {199, "AUTODATASEG exceeds 64K"},
    {200, "Ring2 segment must be movable"},
    {201, "Relocation chain needs SEGLIM"},
    {202, "Infinite loop in relocation chain"},
    {203, "Environment variable not found"},
    {204, "Not current country"},
    {205, "No signal sent"},
    {206, "Filename exceeded range"},
    {207, "Ring2 stack in use"},
    {208, "Meta expansion too long"},
    {209, "Invalid signal number"},
    {210, "Thread 1 inactive"},
    {211, "Information not available"},
    {212, "Locked"},
    {213, "Bad Dynalink"},
    {214, "Too many modules"},
    {215, "Nesting not allowed"},
    {216, "General Protection fault"},
};

// Run-time library texts of their own; codes 150 to 161 and unknown codes borrow the DOS texts.
const Code_Text marlet_texts[] = {
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow"},
    {216, "Access violation"},
    {217, "Control-C"},
    {218, "Privileged instruction"},
    {219, "Invalid typecast"},
    {220, "Invalid variant typecast"},
    {221, "Invalid variant operation"},
    {222, "No variant method call dispatcher"},
    {223, "Cannot create variant array"},
    {224, "Variant does not contain array"},
    {225, "Variant array bounds error"},
    {226, "TLS initialization error"},
    {227, "Assertion failed"},
    {228, "Interface Cast Error"},
    {229, "Safecall error"},
    {230, "Unhandled exception"},
    {231, "Too many nested exceptions"},
    {232, "Fatal signal raised on a non-Tovrin thread"},
};

// Returns the first match, or nullptr for a code the table does not list. In dos_texts 37 is such
// a gap, and tDOS_EI then builds a text of its own.
const char* find_text(const Code_Text* table, size_t n, uint32_t code) {
  for (size_t i = 0; i < n; ++i)
    if (table[i].code == code) return table[i].text;
  return nullptr;
}

// Copies text into a fixed buffer, cut to fit and always NUL-terminated.
void copy_bounded(char* buffer, size_t size, const std::string& text) {
  // size must be at least 1, because size - 1 would wrap around for 0. With size 4, "abcdef" gives
  // n = 3 and the buffer holds "abc" and the NUL.
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// State shared by the master's functions. ids[i] belongs to interfaces[i], so both lists must
// change together. dos and windows own the two built-in objects apart from the lists, which can
// also hold interfaces registered by others. message is the single buffer behind the results of
// Error_Message_Text.
struct Master_State {
  bool active = false;
  std::vector<int32_t> ids;
  std::vector<tError_Interface*> interfaces;
  TError_Pair last_error;
  int32_t last_severity = 0;
  int32_t report_mode = REPORT_RECORD;
  tDOS_EI* dos = nullptr;
  tWindows_EI* windows = nullptr;
  char message[MASTER_MESSAGE_BUFFER_SIZE] = {};
};

// Built on first use, so it works while other static objects are still being constructed. It is
// not destroyed at exit, so static destructors can still call it.
Master_State& master() {
  static Master_State* state = new Master_State();  // lives for the whole process
  return *state;
}

// Gives the position shared by ids and interfaces, or -1. An inactive master also answers -1, so
// lookups and removals fail outside the span between initialization and termination.
int index_of_id(int32_t id) {
  Master_State& m = master();
  if (!m.active) return -1;
  for (size_t i = 0; i < m.ids.size(); ++i)
    if (m.ids[i] == id) return static_cast<int>(i);
  return -1;
}

// A severity outside 0 to 4 gives the empty text, and Error_Message_Text then leaves out the
// leading code as well.
std::string severity_prefix(int32_t severity) {
  switch (severity) {
    case 0: return "Success";
    case 1: return "Notification ";
    case 2: return "Warning ";
    case 3: return "Error ";
    case 4: return "Fatal error ";
    default: return "";
  }
}

}  // namespace

// ---- the abstract interface ----

tError_Interface::~tError_Interface() = default;
int32_t tError_Interface::Get_Id() { return -1; }
const char* tError_Interface::Get_Name() { return nullptr; }
const char* tError_Interface::Get_Text(uint32_t) { return nullptr; }
// Frees nothing by default. An interface created with new must override this if the master is to
// free it, as tMarlet_EI does.
void tError_Interface::Release() {}
int32_t tError_Interface::Get_Version() { return 0; }
// From revision 12 on, Error_Message_Text may ask the interface for Get_Severity.
int32_t tError_Interface::Get_Revision() { return 12; }
int32_t tError_Interface::Get_Severity(uint32_t) { return 3; }
// Both outputs are optional. The length counts bytes without the NUL and is 0 for a null text. The
// returned pointer lives as long as the result of Get_Text.
const char* tError_Interface::Get_Text_And_Length(uint32_t code, int32_t* length,
                                                  int32_t* second) {
  const char* text = Get_Text(code);
  if (length) *length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
  if (second) *second = 0;
  return text;
}

// ---- Windows ----

int32_t tWindows_EI::Get_Id() { return EI_WINDOWS; }
const char* tWindows_EI::Get_Name() { return "MS Windows"; }
const char* tWindows_EI::Get_Text(uint32_t code) {
  // A code the system cannot describe gives the empty text.
  copy_bounded(text_, sizeof text_, platform::error_text(code));
  return text_;
}
// Empty because the master owns this object and deletes it in ErrMastr_Terminate_Unit. Deleting it
// here too would free it twice once a newer interface had displaced it.
void tWindows_EI::Release() {}
int32_t tWindows_EI::Get_Version() { return 40; }

// ---- DOS ----

int32_t tDOS_EI::Get_Id() { return EI_DOS; }
const char* tDOS_EI::Get_Name() { return "MSDOS"; }
const char* tDOS_EI::Get_Text(uint32_t code) {
  const char* text = find_text(dos_texts, std::size(dos_texts), code);
  // A code without an entry still gets a text: 37 gives "Unused error number 37".
  copy_bounded(text_, sizeof text_,
               text ? std::string(text) : "Unused error number " + std::to_string(code));
  return text_;
}
void tDOS_EI::Release() {}
int32_t tDOS_EI::Get_Version() { return 21; }

// ---- run-time library ----

int32_t tMarlet_EI::Get_Id() { return EI_RUN_TIME; }
const char* tMarlet_EI::Get_Name() {
  copy_bounded(name_, sizeof name_, "Tovrin RT");
  return name_;
}
// Tries success first, then the codes shifted onto DOS codes, then its own table, and last the DOS
// interface with the code unchanged. Code 2 has no entry of its own and so takes the text of DOS
// code 2.
const char* tMarlet_EI::Get_Text(uint32_t code) {
  std::string text;
  if (code == 0) {
    text = "Success";
  } else if (code >= 150 && code <= 161) {
    // Maps 150 to 161 onto DOS codes 19 to 30: 150 - 131 = 19. With the built-in DOS interface
    // registered, the borrowed text brings its own prefix and name, as in "Error 19: MSDOS - Disk
    // is write-protected".
    text = Error_Message_Text({EI_DOS, code - 131}, SEVERITY_NONE);
  } else if (const char* own = find_text(marlet_texts, std::size(marlet_texts), code)) {
    text = own;
  } else {
    text = Error_Message_Text({EI_DOS, code}, SEVERITY_NONE);
  }
  // Copied out of the master's buffer, so the nested use of that buffer does no harm.
  copy_bounded(text_, sizeof text_, text);
  return text_;
}
// The object must come from new. The master calls this at termination or when a newer version
// replaces the object, and the pointer is dead afterwards.
void tMarlet_EI::Release() { delete this; }
int32_t tMarlet_EI::Get_Version() { return 100; }
// Below 12, so Error_Message_Text does not ask for Get_Severity and keeps the severity its caller
// passed.
int32_t tMarlet_EI::Get_Revision() { return 10; }

// ---- the master ----

void ErrMastr_Initialize_Unit() {
  Master_State& m = master();
  Write_Master_Trace("Entering ErrMastr.Initialize_Unit");
  m.last_severity = 0;
  if (m.active) return;
  m.ids.clear();
  m.interfaces.clear();
  m.last_error = {};
  m.dos = new tDOS_EI();
  m.windows = new tWindows_EI();
  // Must come before the two registrations, because Register_Error_Interface refuses everything
  // while the master is inactive.
  m.active = true;
  Register_Error_Interface(m.dos);
  Register_Error_Interface(m.windows);
  Write_Master_Trace("Exiting ErrMastr.Initialize_Unit");
}

// Removes the master's own interfaces while active is still true, since the lookups need that, and
// releases the others afterwards. A second call finds null pointers and empty lists and does no
// harm.
void ErrMastr_Terminate_Unit() {
  Master_State& m = master();
  Write_Master_Trace("Entering ErrMastr.Terminate_Unit");
  // The master's own interfaces leave the lists only where they are still the registered
  // ones, so an interface that displaced one of them stays and is released below.
  if (m.dos) {
    if (Find_Error_Interface(EI_DOS) == m.dos) Unregister_Error_Interface(EI_DOS);
    delete m.dos;
    m.dos = nullptr;
  }
  if (m.windows) {
    if (Find_Error_Interface(EI_WINDOWS) == m.windows) Unregister_Error_Interface(EI_WINDOWS);
    delete m.windows;
    m.windows = nullptr;
  }
  m.active = false;
  std::vector<tError_Interface*> rest;
  // Moved to a local list first, so a Release that calls back into the master cannot change the
  // vector being walked.
  rest.swap(m.interfaces);
  m.ids.clear();
  for (tError_Interface* ei : rest) ei->Release();
  Write_Master_Trace("Exiting ErrMastr.Terminate_Unit");
}

bool ErrMastr_Active() { return master().active; }

// Accepts an interface if its id is free or its version is higher; equal versions are decided by
// revision. Against a registered version 21 with revision 12, 21 with 13 wins, while 21 with 12
// and 20 with 99 are refused. A refused newcomer is not kept, so it stays with the caller.
bool Register_Error_Interface(tError_Interface* error_interface) {
  Master_State& m = master();
  if (!error_interface || !m.active) return false;
  int32_t id = error_interface->Get_Id();
  int32_t revision = error_interface->Get_Revision();
  int32_t version = error_interface->Get_Version();
  int index = index_of_id(id);
  if (index >= 0) {
    tError_Interface* old = m.interfaces[index];
    if (old == error_interface) return false;
    int32_t old_version = old->Get_Version();
    int32_t old_revision = old->Get_Revision();
    if (old_version > version || (old_version == version && old_revision >= revision))
      return false;
    // Taken out of the lists before Release, because Release may delete the object and a lookup
    // made meanwhile must not find the old pointer.
    Unregister_Error_Interface(id);
    old->Release();
  }
  m.ids.push_back(id);
  m.interfaces.push_back(error_interface);
  return true;
}

// Does not call Release, so freeing the interface is left to whoever removes it. An unknown id or
// an inactive master gives false.
bool Unregister_Error_Interface(int32_t id) {
  Master_State& m = master();
  int index = index_of_id(id);
  if (index < 0) return false;
  m.ids.erase(m.ids.begin() + index);
  m.interfaces.erase(m.interfaces.begin() + index);
  return true;
}

tError_Interface* Find_Error_Interface(int32_t id) {
  int index = index_of_id(id);
  return index < 0 ? nullptr : master().interfaces[index];
}

// Joins prefix, code, interface name and text: {EI_DOS, 2} with severity 3 gives "Error 2: MSDOS -
// File not found". The result is cut to fit the shared buffer and overwritten by the next call, so
// callers must copy it before they ask for another.
const char* Error_Message_Text(TError_Pair pair, int32_t severity) {
  Master_State& m = master();
  std::string body;
  tError_Interface* ei = Find_Error_Interface(static_cast<int32_t>(pair.Facility));
  if (!ei) {
    // An unregistered facility still gets a body: facility 77 with code 5 gives "Facility 77 -
    // Error 5".
    body = "Facility " + std::to_string(pair.Facility) + " - Error " + std::to_string(pair.Code);
  } else {
    const char* name = ei->Get_Name();
    body = name ? name : "";
    body += " - ";
    // Get_Text may come back into this function, as tMarlet_EI does. That works because the text
    // so far is held in the local body and the shared buffer is written at the very end.
    const char* text = ei->Get_Text(pair.Code);
    body += text ? text : "";
    // A severity passed by the caller takes precedence over the interface's own.
    if (ei->Get_Revision() >= 12 && severity == SEVERITY_NONE)
      severity = ei->Get_Severity(pair.Code);
  }
  std::string prefix = severity_prefix(severity);
  if (!prefix.empty()) prefix += std::to_string(pair.Code) + ": ";
  copy_bounded(m.message, sizeof m.message, prefix + body);
  return m.message;
}

std::string Run_Time_Error_Text(uint32_t code) {
  return Error_Message_Text({EI_RUN_TIME, code}, SEVERITY_NONE);
}

void Set_Report_Mode(int32_t mode) { master().report_mode = mode; }
int32_t Get_Report_Mode() { return master().report_mode; }

// REPORT_NONE leaves even the last error untouched. Other modes record the pair and severity, and
// REPORT_SHOW also traces the message and opens a box. text may be null or empty and then adds
// nothing.
void Report_Error(TError_Pair pair, const char* text, int32_t severity) {
  Master_State& m = master();
  if (m.report_mode == REPORT_NONE) return;
  m.last_error = pair;
  m.last_severity = severity;
  if (m.report_mode == REPORT_SHOW) {
    std::string message = Error_Message_Text(pair, severity);
    if (text && *text) {
      message += ' ';
      message += text;
    }
    Write_Trace_Line(message);
    platform::message_box(message.c_str(), "Error", platform::MB_OK | platform::MB_ICONERROR);
  }
}

// Reading does not clear the record, so the same error comes back until another is recorded or the
// master starts anew. severity may be null.
TError_Pair Last_Reported_Error(int32_t* severity) {
  if (severity) *severity = master().last_severity;
  return master().last_error;
}

}  // namespace foundation
