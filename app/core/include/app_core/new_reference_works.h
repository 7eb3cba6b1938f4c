#pragma once
// New (dynamic) reference works that the user or the program makes: the engine creates the
// file, it is installed, entered in the catalogue and announced to the windows.
//
// A new work's file is made beside its final name under a passing name ("<name>~new" with the
// engine's extension) and renamed into place once the engine has written it whole, so that a
// crash never leaves a half-made work under the work's own name.
#include <cstdint>
#include <string>

namespace app_core {

// The engine's reference-work path (folders separated by ";").
std::string Engine_Reference_Work_Path();
// The engine's program file path (where the program's own works lie).
std::string Engine_Program_File_Path();

// Whether a file of that name (the part after its last ":", "\" or "/"; letter case ignored; a
// name without an extension also matches the same name with any extension) lies in a folder of
// the engine's reference-work path.
bool File_On_Reference_Work_Path(const std::string& file_name);

// Creates and installs a new dynamic work; its catalogue index, or -1. Unless existing is set,
// a file name already on the reference-work path is refused with message 72 (help context 3977);
// a full name already in the catalogue with message 73 (help 3978); an engine failure is an
// application error with message 263. Nothing is created when a name is refused.
int32_t Create_Reference_Work(bool existing, const std::string& file_name, const std::string& full_name,
                              const std::string& short_name, const std::string& author,
                              const std::string& rights_notice, const std::string& startup,
                              const std::string& category, bool announce);

// Installs an engine work file and enters it in the catalogue at the engine's index (later
// entries move up by one); with a category, the work's start-up entries "SRT_OPEN",
// "SRT_PATHMARKER" and "SRT_XREFERENCE" name it; with announce, every index from the last down
// to the new one is announced to the windows. -1 (nothing installed) when existing is set; an
// engine failure is an application error with message 263 and gives -1.
int32_t Install_New_Reference_Work(bool existing, bool announce, const std::string& file_name,
                                   const std::string& category);

}  // namespace app_core
