#pragma once
// Printing what the program shows: an editor control's content page by page, laid out at a
// fixed page size in screen pixels so that the printout matches the screen, and a picture on
// one page with its caption and the work's short rights notice.
#include <cstdint>
#include <functional>
#include <string>

class QImage;
class QPainter;
class QPrinter;
class QRect;

namespace display {

class TGeneric_Iterator;
class TVLDR_Editor;
class TVLDR_Virtual_Editor;

// The page an editor is laid out on, in screen pixels: 7.5 inches wide (9.8 in landscape) and 10
// inches high at the screen's resolution, rounded.
int32_t Editor_Page_Width(int32_t screen_dpi_x, bool landscape);
int32_t Editor_Page_Height(int32_t screen_dpi_y);

// Prints the editor's content from the first page to the last as one job titled `title`, begun
// through Begin_Print_Job (default_printer.h), the editor placed at the page size for the
// printer's orientation once the job runs. Answers the number of pages printed; 0 (nothing
// printed) when the job cannot be started.
int32_t Print_Editor_Text(TVLDR_Virtual_Editor& editor, const std::string& title, QPrinter& printer);
// Prints what the source renders on the default printer under the title: the text is laid out
// in a hidden read-only editor at the page size of the printer's orientation (in a window of its
// own shown off the screen, so that it takes that size), wrapped unless `no_wrap`. The pages
// printed.
int32_t Print_Source(TGeneric_Iterator& source, const std::string& title, bool no_wrap = false);
// The same for an editor wrapper's content (a hidden wrapper that text was rendered into).
int32_t Print_Editor_Text(TVLDR_Editor& editor, const std::string& title, QPrinter& printer);
// The wrapper's page loop on an open job: from the top, each page painted with only whole lines;
// while the content below the view's top does not fit, the next page starts at the line after
// the last whole line of this one. Answers the pages printed.
int32_t Print_Wrapper_Pages(TVLDR_Editor& editor, QPrinter& printer, QPainter& painter);

// Cancelling a print job under way. The page loops (the editors' and the wrappers') ask after
// every page whether a cancel was asked since their loop began; then they print no further page,
// tell the printer (QPrinter::abort: a spooled job is dropped, while a PDF file keeps the pages
// made, which Qt cannot take back), end the job and report it cancelled. A cancel asked while no
// loop runs is forgotten when the next one begins.
void Cancel_Print_Job();
// Whether the last page loop ended by a cancel.
bool Print_Job_Cancelled();
// Called after each page a loop has printed, with the page's number from 1 (a progress display
// that offers cancelling); an empty function for none.
void Set_Page_Printed_Hook(std::function<void(int32_t)> hook);
// The page loops' side: Begin_Page_Loop as a loop begins; Page_Printed after each page, true when
// the loop is to stop there because the job was cancelled.
void Begin_Page_Loop();
bool Page_Printed(QPrinter& printer, int32_t page);

// Draws the picture stretched into the rectangle. When the picture cannot be scaled to it (not
// enough memory for the scaled copy) the rectangle's right and bottom edges are moved to 90
// percent of their values and it is tried again, at most 20 times; false when it never fit.
bool Stretch_Bitmap_To_Canvas(QPainter& painter, QRect& rectangle, const QImage& picture);

// Prints the picture on one page (landscape when it is wider than high) titled by its caption:
// the caption centred at two text lines from the top, the work's short rights notice centred
// below it, and the picture 90 percent of the page wide from the fifth line, its height in
// proportion; a picture too tall for that is made smaller, in proportion and centred, so that it
// ends a line above the page's bottom. The printer's orientation is restored afterwards. False when the job could not be
// started (Begin_Print_Job has said so) or the picture could not be drawn (reported as an
// application error).
bool Print_Bitmap(QPrinter& printer, const QImage& picture, int32_t work, const std::string& caption);

}  // namespace display
