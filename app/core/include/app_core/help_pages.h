#pragma once
// The program's help pages: readable HTML pages of the project in one folder (data/help/kavrel,
// installed as the program's help folder), shown in a text browser; a help context asked for as a
// pop-up ("What's This?") shows the first paragraph of its page in a small tool-tip window.
//
// The folder holds "contents.html" (the contents page) and "contexts.txt", which maps help
// contexts to pages: one line per context, the context number, blanks or a tab, and the page's file
// name (letters, digits, "_", "-" and "."; no folders); empty lines and lines starting with "#" are
// skipped. A line that does not have this form is skipped with a line in the message log.
#include <QString>
#include <cstdint>
#include <map>
#include <string>

class QPoint;
class QTextBrowser;
class QWidget;

namespace app_core {

inline constexpr const char* HELP_CONTENTS_PAGE = "contents.html";
inline constexpr const char* HELP_CONTEXT_MAP = "contexts.txt";

// The context map of a folder (a native path); empty when the file cannot be read.
std::map<int32_t, std::string> Read_Help_Context_Map(const std::string& folder);
// The native path of the page of the context in the folder; the contents page, with a line in the
// message log naming the context, when the context has no page or its page is missing.
std::string Help_Page_File(const std::string& folder, int32_t context);
// The text of the first paragraph (<p>) of a page, as plain text; the whole text when it has none.
QString First_Paragraph(const QString& html);

// The help window: one text browser for the program, shown on request.
QTextBrowser* Help_Browser();
// Shows the page of the context in the help window.
void Show_Help_Page(const std::string& folder, int32_t context);
// The "What's This?" window: the first paragraph of the context's page at the screen point.
QWidget* Show_Help_Popup(const std::string& folder, int32_t context, const QPoint& at);

// Registers the viewer of help.h that shows the pages of the folder (a native path): a pop-up
// request as the "What's This?" window at the mouse, any other in the help window.
void Install_Help_Pages(const std::string& folder);
// The program's help folder as a native path: Find_Help_Folder of the context map.
std::string Program_Help_Folder();

}  // namespace app_core
