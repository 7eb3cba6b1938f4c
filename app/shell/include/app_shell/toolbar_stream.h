#pragma once
// A toolbar written as a component stream, and read back.
//
// The toolbar editor stores each of the ten main toolbars, when it closes with its Close button,
// as the values "MAIN0" to "MAIN9" of the persistent data's toolbar values; the program reads
// them back at start-up, once the default toolbars are built, so that a customised toolbar stays.
//
// The stream (doc/formats/toolbar_stream.md) holds the toolbar's published properties, its
// "TToolBar_Data" list of eight integers, and, in the order the toolbar shows them group by
// group, the components it holds: program speed buttons (with their command, the work their
// command or open request names, by name, and their "TVLDR_Speed_Button_Data"), spacers and
// spacer lines with their size, and other controls by name; each with the path of its group.
//
// Reading back is all or nothing for the stream: bytes that do not parse leave the toolbar as it
// was. A parsed stream empties the toolbar (its controls go back to the button pool, its groups
// stay with their visibility), sets the eight integers and places the components again: a button
// is the first button of the pool with the same kind, command and work; a button whose command
// (or work) no longer exists, or a control no longer in the pool, is left out.
#include <cstdint>
#include <string>

namespace app_core {
class TPersistent_Data_Manager;
}

namespace app_shell {

class TVLDR_Toolbar;

// The stream's bytes for the toolbar.
std::string Write_Toolbar_Stream(const TVLDR_Toolbar& toolbar);
// Restores the toolbar from the bytes; false (the toolbar unchanged) when they do not parse.
bool Read_Toolbar_Stream(TVLDR_Toolbar& toolbar, const std::string& bytes);
// Whether the bytes parse as a toolbar stream (nothing is changed).
bool Toolbar_Stream_Parses(const std::string& bytes);
// Whether the bytes parse and name a control or spacer in the group of that path.
bool Toolbar_Stream_Holds_Group(const std::string& bytes, const std::string& group);

// The value name of main toolbar n: "MAIN" + n in decimal.
std::string Main_Toolbar_Value_Name(int32_t n);
// Writes every main toolbar that exists as "MAIN" + n.
void Save_Main_Toolbars(app_core::TPersistent_Data_Manager& data);
// The stored bytes of the value; empty when there is none, or when its header is damaged or
// names a size beyond the limit.
std::string Read_Main_Toolbar_Value(app_core::TPersistent_Data_Manager& data, int32_t n);
// Reads "MAIN0" to "MAIN9" back onto the main toolbars that exist; answers how many were restored.
// A "MAIN1" that holds Bible buttons (group app_core::BIBLE_BUTTON_GROUP, stored while main
// toolbar 1 was the Bible toolbar) is read onto the Bible toolbar instead.
int32_t Restore_Main_Toolbars(app_core::TPersistent_Data_Manager& data);

}  // namespace app_shell
