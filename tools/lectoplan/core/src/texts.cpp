/*
 * Supplies the program's messages and control hints in the current language, with English texts
 * compiled in as the fallback. Load_Language fills one shared table with an upper-case language
 * name and the lines of the language file. Message lookups go by number through those lines, while
 * hint lookups use the language name to build a registry key under the current user. Load_Language
 * should run before texts are fetched, since until then the table has no lines and the language is
 * ENGLISH. Hints are read from the registry at each call, so changes there need no reload.
 */
#include "lectoplan/texts.h"

#include <array>

#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace lectoplan {
namespace {

// The name is the same for every language: choosing another language changes the hint key, not the
// file that is read.
constexpr std::string_view kLanguage_File = "LPL.VLG";
// Ends in a backslash because the language name is appended directly.
constexpr std::string_view kHint_Key = "Software\\Larkmoor\\LPL\\Hints\\";

// Messages 1 to 86 (element 0 is unused). Blanks at either end are part of the texts.
constexpr std::array<std::string_view, kLast_Message + 1> kBuilt_In = {
    "",
    /*  1 */ " Avg.",
    /*  2 */ "Choosing Books to Read:",
    /*  3 */ "Creating The Reading Plan:",
    /*  4 */ "Congratulations!",
    /*  5 */ "Printing Your Reading Plan:",
    /*  6 */ "Reading the Bible with your Reading Plan:",
    /*  7 */ "    Add the books of the Bible you would like to read to the \"Books To Read\" list box. To do so, double-click books in the \"Books To Choose From\" to expand a tree structure of Bible Books.",
    /*  8 */ "    Next Drag and Drop the books or category of books from the \"Books To Choose From\" tree to the \"Books To Read\" list box.  You may also use the Add or Delete buttons to do the same operation.",
    /*  9 */ "    First choose a start and end date or the number of days you would like to read. ",
    /* 10 */ "    Next choose if you would like the plan to display Dates (6/20/96) or Day Number (Day 1). This helps those of us who have hectic schedules not feel guilty missing a few days.",
    /* 11 */ "    Choosing Whole Chapters allows you to read complete chapters. Leaving this check box blank allows you to read exactly the same number of verses a day.",
    /* 12 */ "    Combining the Old with the New Testament allows you to read a little from the Old and New every day. Choosing the days of the week to read allows you to fine tune your reading plan to best fit your busy schedule.",
    /* 13 */ "    To save your Reading Plan choose the File menu choice, then select Save. If you fall behind, \"Recalculate Plan\" will spread out the scriptures you are behind over the days remaining.",
    /* 14 */ "    You have completed your Lectoplan",
    /* 15 */ "    2 Timothy 4:7 I have fought a good fight, I have finished my course, I have kept the faith. (KJV)",
    /* 16 */ "    Choose a start and end date to fine tune the print out, or print the whole plan.",
    /* 17 */ "    Print Preview allows you to view the print out before actually printing.",
    /* 18 */ "    Enter text to appear at the top of the printed Reading Plan in the Heading memo field.",
    /* 19 */ "    To Read the scripture in the \"Read\" window, type in the scripture reference in the edit box above the \"Get Scripture\" button, then press the \"Get Scripture\" button.",
    /* 20 */ "    To Read an article from an encyclopedia in the \"Read\" window, type in the Topic in the edit box above the \"Get Topic\" button, then press the \"Get Topic\" button.",
    /* 21 */ "    To read the Topic or scripture in Veldaro click the \"Set\" buttons.",
    /* 22 */ "Day ",
    /* 23 */ "End Date",
    /* 24 */ "End Day #",
    /* 25 */ "Dates or Days are invalid.",
    /* 26 */ "You have entered an invalid date!",
    /* 27 */ " is not a valid end date.",
    /* 28 */ " is not a valid end day.",
    /* 29 */ " is not a valid start date.",
    /* 30 */ " is not a valid start day.",
    /* 31 */ "The end date can not be before the start date.",
    /* 32 */ "The end day can not be before the start day.",
    /* 33 */ " does not fall on a day you have chosen to read.",
    /* 34 */ "An instance of the \"Veldaro.Automation\" OLE Automation class could not be created. Make sure that Veldaro has been registered using a \"kavrel /regserver\" command line.",
    /* 35 */ "This operation will erase the current Reading Plan! Do you wish to SAVE the current \"Reading Plan\" under a new name?",
    /* 36 */ " Page",
    /* 37 */ " Pages",
    /* 38 */ "Do you wish to save your Reading Plan?",
    /* 39 */ "Start Date",
    /* 40 */ "Start Day #",
    /* 41 */ "Verse Per Day = ",
    /* 42 */ "Lectoplan",
    /* 43 */ "End Date:",
    /* 44 */ "Start Date:",
    /* 45 */ "Reading Plan",
    /* 46 */ "Veldaro",
    /* 47 */ "Books to Choose From:",
    /* 48 */ "Books To Read:",
    /* 49 */ "&Create Plan",
    /* 50 */ "Every Day",
    /* 51 */ "Get Scripture",
    /* 52 */ "Get Topic",
    /* 53 */ "Pri&nt...",
    /* 54 */ "Set Scripture",
    /* 55 */ "Set Topic",
    /* 56 */ "Set&up...",
    /* 57 */ "Combine Old and New Testament",
    /* 58 */ "Day Based (Day 1, Day 2 ...)",
    /* 59 */ "Days To Read:",
    /* 60 */ "Sun",
    /* 61 */ "Mon",
    /* 62 */ "Tue",
    /* 63 */ "Wed",
    /* 64 */ "Thr",
    /* 65 */ "Fri",
    /* 66 */ "Sat",
    /* 67 */ "Heading",
    /* 68 */ "&About Us...",
    /* 69 */ "E&xit",
    /* 70 */ "&File",
    /* 71 */ "Fon&t...",
    /* 72 */ "&New...",
    /* 73 */ "&Open...",
    /* 74 */ "R&ecalculate Plan",
    /* 75 */ "&Save",
    /* 76 */ "Save &As...",
    /* 77 */ "Number of Days:",
    /* 78 */ "Print / Fonts",
    /* 79 */ "Print Preview",
    /* 80 */ "Print Range:",
    /* 81 */ "Reading Plan",
    /* 82 */ "Read",
    /* 83 */ "Status",
    /* 84 */ "Whole Chapters",
    /* 85 */ "The Whole Plan",
    /* 86 */ "Page Numbers",
};

// The name is the hint's path below the language in the registry, so "Button\Add" is a key Add
// inside a key Button and must keep its spelling for stored hints to be found. Spellings inside
// the texts are shown to the user as they stand. A carriage return in a text is a line break of
// the hint. Order matters where a control is listed twice: Topic_Edit appears as "Topic" and again
// as "Topic box", and Control_Hints keeps the later one.
const std::vector<THint> kForm_Hints = {
    {"Outline", THint_Control::Book_Tree, "Move the Books you would like to\rread to the \"Books to Read\" Panel.\rDouble click the \"Closed\" Book Icon to see\rbooks listed under that catagory."},
    {"Book List", THint_Control::Book_List, "The list of books\ryou will be reading\rin the order you want."},
    {"Read Button", THint_Control::Veldaro_Button, "Read the Highlighted Scripture in Veldaro.\rPress Alt-Tab to Return to the Reading Plan."},
    {"Plan List", THint_Control::Plan_List, "Double-Click (or press enter)\ron the line to mark it as read."},
    {"Reference", THint_Control::Reference_Edit, "Type here the scripture\rreference to Read"},
    {"Topic", THint_Control::Topic_Edit, "Type here a topic\ryou are interested in"},
    {"Heading", THint_Control::Heading_Memo, "Enter a Heading or Title to be placed\ron top of your printed Reading Plan."},
    {"Button\\Add", THint_Control::Add_Button, "Add a Book"},
    {"Button\\Delete", THint_Control::Delete_Button, "Delete a Book"},
    {"Button\\Up", THint_Control::Up_Button, "Move a Book Up the List"},
    {"Button\\Down", THint_Control::Down_Button, "Move a Book Down the List"},
    {"View Cue", THint_Control::Book_Cue_Button, "View a Cue Card for this page."},
    {"Days", THint_Control::Weekday_Frame, "Press the Day button to read on that day."},
    {"Button\\Create", THint_Control::Create_Button, "Create a Reading Plan to be viewed in the Status page."},
    {"Recalculate", THint_Control::Recalculate_Button, "If you fall behind!"},
    {"Both testaments", THint_Control::Combine_Check, "Read a little in the Old and New Testament every day."},
    {"Whole chapters", THint_Control::Whole_Chapters_Check, "Read Whole Chapters when ever possable."},
    {"Day or Date", THint_Control::Day_Based_Check, "Check this to use Day # instead of Date (7/4/97)."},
    {"Read here", THint_Control::Read_Button, "Read the Highlighted Scripture"},
    {"Button\\Preview", THint_Control::Preview_Button, "Preview Your Reading Plan Printout"},
    {"Button\\Cue", THint_Control::Print_Cue_Button, "View a Cue Card for this page."},
    {"Button\\Print", THint_Control::Print_Button, "Print your Lectoplan."},
    {"Button\\Printer Setup", THint_Control::Printer_Setup_Button, "Change printers or Setup your current printer."},
    {"Font", THint_Control::Font_Button, "Change the font to use while Reading and Printing."},
    {"Button\\View Cue", THint_Control::Plan_Cue_Button, "View a Cue Card for this page."},
    {"Button\\Clear", THint_Control::Clear_Button, "Clear the Text"},
    {"Button\\Read Q", THint_Control::Read_Cue_Button, "View a Cue Card for this page."},
    {"Topic box", THint_Control::Topic_Edit, "Enter a topic you are interested in"},
    {"Button\\Get topic", THint_Control::Get_Topic_Button, "Read an article on the above topic"},
    {"Button\\Set topic", THint_Control::Set_Topic_Button, "Read an article on the above topic in Veldaro"},
    {"Button\\Get reference", THint_Control::Get_Reference_Button, "Read the scripture referenced above"},
    {"Button\\Set reference", THint_Control::Set_Reference_Button, "Read the scripture referenced above in Veldaro"},
    {"Button\\Preview Print", THint_Control::Preview_Print_Button, "Print The Plan"},
    {"Button\\Copy", THint_Control::Preview_Copy_Button, "Copy Plan To The Clipboard"},
};

// The state shared by all lookups: Load_Language writes it and the other functions read it. No
// lock guards it, so a load must not run while another thread fetches texts.
struct Table {
  // Already in upper case, the form Load_Language stores, so hint keys look the same before and
  // after the first load.
  std::string language = "ENGLISH";
  std::vector<std::string> lines;
};

// Created on first use and never deleted, so static objects elsewhere can fetch texts during their
// own construction or destruction without depending on the order in which those run.
Table& table() {
  static Table* t = new Table();
  return *t;
}

}  // namespace

// The range is tested while the number is still signed, so a negative one cannot turn into a huge
// index. Number 86 gives "Page Numbers"; 87 and -1 give an empty view. The views point at
// constants and stay valid for the whole run.
std::string_view Built_In_Text(int32_t number) {
  return number >= kFirst_Message && number <= kLast_Message ? kBuilt_In[static_cast<size_t>(number)]
                                                             : std::string_view();
}

void Load_Language(std::string_view language) {
  // The language becomes one part of the hint key; it must not name another key.
  const bool usable = !language.empty() && language.find('\\') == std::string_view::npos;
  // A refused name does not stop the load: for an empty name or one like "A\B" the language
  // becomes ENGLISH and the file is still read. "German" is stored as GERMAN.
  Table& t = table();
  t.language = platform::ascii_upper(usable ? language : "English");
  // The two parts are joined without a separator, so the directory has to end in one. The lines go
  // straight into the shared table, which means a second call works on the same vector as the
  // first.
  foundation::Read_Language_File(foundation::Program_Directory() + std::string(kLanguage_File),
                                 t.lines);
}

// Returns the stored upper-case form, which can differ from what the caller passed: after
// Load_Language("") it is ENGLISH.
std::string Current_Language() { return table().language; }

// The caller's own text goes along with the loaded lines as the fallback, which lets a caller
// supply a default other than the compiled one.
std::string Get_Text(int32_t number, std::string_view built_in) {
  return foundation::Language_Line(table().lines, number, built_in);
}

// The usual way to fetch a message: the fallback is the compiled text of the same number. For a
// number out of range that fallback is empty.
std::string Text(int32_t number) { return Get_Text(number, Built_In_Text(number)); }

// The state of the control is the last part of the key, so one control can have two different
// hints. For "Button\Add", enabled, in English, the key is the hint key followed by
// ENGLISH\Button\Add\Enabled. The built-in text is the same for both states.
std::string Get_Hint(std::string_view name, std::string_view built_in, bool enabled) {
  const std::string key = std::string(kHint_Key) + table().language + "\\" + std::string(name) +
                          (enabled ? "\\Enabled" : "\\Disabled");
  // Asking for the key first separates a hint that was never stored from one that was.
  if (!platform::reg_key_exists(platform::Hive::CurrentUser, key)) return std::string(built_in);
  // The hint is the key's default value; a key without one gives the built-in text.
  std::string text;
  // Only a failed read falls back. A default value that exists but is empty is returned as it is,
  // so a stored hint can be blank.
  if (platform::reg_get_string(platform::Hive::CurrentUser, key, "", text) != platform::ERR_SUCCESS)
    return std::string(built_in);
  return text;
}

// Gives the compiled list, without what the registry may hold; Control_Hints gives the resolved
// texts. The reference stays valid until the program ends. The vector is built during static
// initialization, so another unit's static constructor must not rely on it.
const std::vector<THint>& Form_Hints() { return kForm_Hints; }

// Resolves each entry for the current language and keys the result by control. The 34 entries give
// 33 results, because the second Topic_Edit entry overwrites the first, even when only the first
// has a text in the registry. The map is a snapshot: after another Load_Language it has to be
// asked for again.
std::map<THint_Control, std::string> Control_Hints() {
  std::map<THint_Control, std::string> hints;
  for (const THint& hint : kForm_Hints) hints[hint.control] = Get_Hint(hint.name, hint.built_in);
  return hints;
}

}  // namespace lectoplan
