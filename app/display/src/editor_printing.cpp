#include "app_display/editor_printing.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <climits>
#include <cmath>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/hourglass.h"
#include "app_core/preferences.h"
#include "app_display/default_printer.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_virtual_editor.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace display {

namespace {

constexpr int32_t MAXIMUM_SHRINKS = 20;

// The cancel asked of the running page loop, and how the last loop ended.
bool cancel_asked = false;
bool last_cancelled = false;
std::function<void(int32_t)> page_printed_hook;

// Restores the printer's orientation when the printing ends, also after an error.
class Torientation_kept {
 public:
  explicit Torientation_kept(QPrinter& printer) : printer_(printer), kept_(printer.pageLayout().orientation()) {}
  ~Torientation_kept() { printer_.setPageOrientation(kept_); }
  Torientation_kept(const Torientation_kept&) = delete;
  Torientation_kept& operator=(const Torientation_kept&) = delete;

 private:
  QPrinter& printer_;
  QPageLayout::Orientation kept_;
};

}  // namespace

void Cancel_Print_Job() { cancel_asked = true; }

bool Print_Job_Cancelled() { return last_cancelled; }

void Set_Page_Printed_Hook(std::function<void(int32_t)> hook) { page_printed_hook = std::move(hook); }

void Begin_Page_Loop() {
  cancel_asked = false;
  last_cancelled = false;
}

bool Page_Printed(QPrinter& printer, int32_t page) {
  if (page_printed_hook) page_printed_hook(page);
  if (!cancel_asked && printer.printerState() != QPrinter::Aborted) return false;
  cancel_asked = false;
  last_cancelled = true;
  if (printer.printerState() != QPrinter::Aborted) printer.abort();
  return true;
}

int32_t Editor_Page_Width(int32_t screen_dpi_x, bool landscape) {
  return int32_t(std::lround(screen_dpi_x * (landscape ? 9.8 : 7.5)));
}

int32_t Editor_Page_Height(int32_t screen_dpi_y) { return int32_t(std::lround(screen_dpi_y * 10.0)); }

namespace {

// The one print routine of editor text: the editor is laid out at the page size for the
// printer's orientation, the job is titled and opened, and the editor's page loop prints every
// page on it.
template <class Pages>
int32_t print_job(QWidget& editor, const std::string& title, QPrinter& printer, Pages pages) {
  Begin_Page_Loop();
  if (printer.width() <= 0 || printer.height() <= 0) return 0;
  printer.setDocName(platform::ui::toolkit_text(title));
  TPrint_Job job(printer);
  if (!job.Begin()) return 0;
  // Laid out once the job runs: a print dialog offered on the way may have turned the page.
  const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  editor.setGeometry(0, 0, Editor_Page_Width(editor.logicalDpiX(), landscape), Editor_Page_Height(editor.logicalDpiY()));
  return pages(job.Painter());
}

}  // namespace

int32_t Print_Editor_Text(TVLDR_Virtual_Editor& editor, const std::string& title, QPrinter& printer) {
  return print_job(editor, title, printer,
                   [&](QPainter& painter) { return editor.Print_Pages(printer, painter, 1, INT_MAX, true); });
}

int32_t Print_Editor_Text(TVLDR_Editor& editor, const std::string& title, QPrinter& printer) {
  // A hidden wrapper (one made only to print) is laid out at the page size without appearing on
  // the screen: a hidden widget hears of its new size only when it is shown.
  const bool hidden = editor.isHidden();
  const bool off_screen = editor.testAttribute(Qt::WA_DontShowOnScreen);
  if (hidden) {
    editor.setAttribute(Qt::WA_DontShowOnScreen, true);
    editor.show();
  }
  const int32_t printed = print_job(editor, title, printer, [&](QPainter& painter) {
    return Print_Wrapper_Pages(editor, printer, painter);
  });
  if (hidden) {
    editor.hide();
    editor.setAttribute(Qt::WA_DontShowOnScreen, off_screen);
  }
  return printed;
}

int32_t Print_Wrapper_Pages(TVLDR_Editor& editor, QPrinter& printer, QPainter& painter) {
  Begin_Page_Loop();
  if (!painter.isActive() || editor.Paragraph_Count() == 0) return 0;
  editor.Place_Editor();
  editor.Set_Top_Position(0, 1, 0);
  int32_t printed = 0;
  // Each page starts on a line of its own, so the loop ends after at most one page a line.
  for (int32_t guard = 0; guard < 1000000; ++guard) {
    if (printed > 0) printer.newPage();
    editor.Paint_To_Printer(painter, app_core::Preferences().Print_Monochrome_Text);
    ++printed;
    if (Page_Printed(printer, printed) || editor.Fits_In_View()) break;
    int32_t pixels = 0, paragraph = 0;
    const int32_t line = editor.Last_Visible_Line(pixels, paragraph);
    // Not even one line fits the page: it is printed cut rather than never.
    if (line == 0) break;
    if (line < editor.Paragraph_Line_Count(paragraph))
      editor.Set_Top_Position(paragraph, line + 1, 0);
    else if (paragraph + 1 < editor.Paragraph_Count())
      editor.Set_Top_Position(paragraph + 1, 1, 0);
    else
      break;
  }
  return printed;
}

bool Stretch_Bitmap_To_Canvas(QPainter& painter, QRect& rectangle, const QImage& picture) {
  if (picture.isNull()) return false;
  for (int32_t attempt = 0; attempt <= MAXIMUM_SHRINKS; ++attempt) {
    if (rectangle.width() <= 0 || rectangle.height() <= 0) return false;
    const QImage scaled = picture.scaled(rectangle.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.isNull()) {
      painter.drawImage(rectangle.topLeft(), scaled);
      return true;
    }
    rectangle.setRight(int32_t(int64_t(rectangle.right()) * 90 / 100));
    rectangle.setBottom(int32_t(int64_t(rectangle.bottom()) * 90 / 100));
  }
  return false;
}

bool Print_Bitmap(QPrinter& printer, const QImage& picture, int32_t work, const std::string& caption) {
  if (picture.isNull() || picture.width() <= 0) return false;
  app_core::Show_Hourglass_Cursor();
  struct Tcursor_restored {
    ~Tcursor_restored() { app_core::Restore_Normal_Cursor(); }
  } cursor;
  Torientation_kept orientation(printer);
  printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setDocName(platform::ui::toolkit_text(caption));
  TPrint_Job job(printer);
  if (!job.Begin()) return false;
  QPainter& painter = job.Painter();
  QFont font("Arial");
  font.setPointSize(12);
  painter.setFont(font);
  const QFontMetrics metrics(painter.font(), painter.device());
  const int32_t line = metrics.height();
  const int32_t page_width = painter.device()->width();
  const auto centred = [&](const std::string& text, int32_t top) {
    const QString shown = platform::ui::toolkit_text(text);
    painter.drawText((page_width - metrics.horizontalAdvance(shown)) / 2, top + metrics.ascent(), shown);
  };
  centred(caption, 2 * line);
  centred(app_core::Reference_Work_Notice(work), 3 * line);
  int32_t left = int32_t(int64_t(page_width) * 5 / 100), width = int32_t(int64_t(page_width) * 90 / 100);
  int32_t height = int32_t(int64_t(picture.height()) * width / picture.width());
  // A picture too tall for the page at that width is made smaller, keeping its shape, so that it
  // ends a line above the page's bottom instead of being cut there; it stays centred.
  const int32_t room = painter.device()->height() - 6 * line;
  if (height > room && room > 0 && picture.height() > 0) {
    height = room;
    width = int32_t(int64_t(picture.width()) * height / picture.height());
    left = (page_width - width) / 2;
  }
  QRect rectangle(left, 5 * line, width, height);
  const bool drawn = Stretch_Bitmap_To_Canvas(painter, rectangle, picture);
  job.End();
  if (!drawn) app_core::Report_Application_Error("The picture could not be printed");
  return drawn;
}

int32_t Print_Source(TGeneric_Iterator& source, const std::string& title, bool no_wrap) {
  QPrinter& printer = Default_Printer();
  const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  QWidget holder;
  holder.setAttribute(Qt::WA_DontShowOnScreen);
  TVLDR_Virtual_Editor hidden(&holder);
  const int32_t width = Editor_Page_Width(hidden.logicalDpiX(), landscape);
  const int32_t height = Editor_Page_Height(hidden.logicalDpiY());
  holder.resize(width, height);
  hidden.setGeometry(0, 0, width, height);
  holder.show();
  QCoreApplication::processEvents();
  TAbstract_Virtual_Editor& ve = hidden.Virtual_Editor();
  ve.Set_Read_Only(true);
  ve.Set_No_Wrap(no_wrap);
  ve.Set_Data_Source(&source);
  QCoreApplication::processEvents();
  const int32_t pages = Print_Editor_Text(hidden, title, printer);
  ve.Set_Data_Source(nullptr);
  return pages;
}

}  // namespace display
