#pragma once
// Exception reports of the text model: a unit that meets an inconsistent state writes, once per
// file, a report to the file named here (empty by default: no reports).
#include <string>
#include <vector>

namespace display {

// The file the reports go to (a Windows path, as the program keeps it); empty for none.
void Set_Exception_File_Name(const std::string& name);
const std::string& Exception_File_Name();
// Writes the report when a file name is set and no file of that name exists yet: the line
// class name + " Exception report: " + message, then the lines given. A failing write ends the
// report silently; the report is never written through a link at the file's name.
void Write_Exception_Report(const std::string& class_name, const std::string& message,
                            const std::vector<std::string>& lines);

}  // namespace display
