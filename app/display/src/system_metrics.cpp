/*
 * Answers system metric queries and sounds the beep by way of Qt. Screen sizes are read from the
 * primary screen at each call, while the sizes of window parts come from a record filled once from
 * the application style. A hook, when set, takes the place of the Qt beep.
 */
#include "app_display/system_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QStyleOptionTitleBar>

namespace display {

namespace {

struct Tstyle_metrics {
  int32_t scroll_extent;
  int32_t thumb;
  int32_t caption;
  int32_t caption_button;
  int32_t dialog_frame;
  int32_t frame;
  int32_t menu_line;
};

Tstyle_metrics read_style() {
  QStyle* style = QApplication::style();
  Tstyle_metrics m{};
  m.scroll_extent = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  m.thumb = style->pixelMetric(QStyle::PM_ScrollBarSliderMin);
  QStyleOptionTitleBar title;
  m.caption = style->pixelMetric(QStyle::PM_TitleBarHeight, &title);
  m.caption_button = style->pixelMetric(QStyle::PM_TitleBarButtonSize, &title);
  // A style may give no button size; the caption height then stands in for it.
  if (m.caption_button <= 0) m.caption_button = m.caption;
  m.dialog_frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  m.frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  QStyleOptionMenuItem item;
  item.menuItemType = QStyleOptionMenuItem::Normal;
  item.text = "Menu";
  item.fontMetrics = QFontMetrics(QApplication::font());
  // Only the height is used, so the content is given no width, just the height of one line in the
  // application font.
  m.menu_line = style->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(0, item.fontMetrics.height())).height();
  return m;
}

const Tstyle_metrics& style_metrics() {
  // The style is read at the first call, which needs a running QApplication; a later change of
  // style does not reach these numbers.
  static const Tstyle_metrics metrics = read_style();
  return metrics;
}

std::function<void()>& beep_hook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

int32_t System_Metric(int32_t which) {
  if (which == SM_CXSCREEN || which == SM_CYSCREEN || which == SM_CXFULLSCREEN || which == SM_CYFULLSCREEN) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    // The full-screen sizes leave out what the desktop reserves, such as a taskbar; the plain
    // screen sizes include it.
    const QRect area = which == SM_CXFULLSCREEN || which == SM_CYFULLSCREEN ? screen->availableGeometry()
                                                                            : screen->geometry();
    return which == SM_CXSCREEN || which == SM_CXFULLSCREEN ? area.width() : area.height();
  }
  const Tstyle_metrics& m = style_metrics();
  switch (which) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return m.scroll_extent;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return m.thumb;
    case SM_CYCAPTION: return m.caption;
    case SM_CXSIZE:
    case SM_CYSIZE: return m.caption_button;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return m.dialog_frame;
    case SM_CXFRAME:
    case SM_CYFRAME: return m.frame;
    case SM_CYMENU: return m.menu_line;
    default: return 0;
  }
}

void Message_Beep() {
  if (beep_hook()) beep_hook()();
  else QApplication::beep();
}

// An empty hook brings back the Qt beep.
void Set_Beep_Hook(std::function<void()> hook) { beep_hook() = std::move(hook); }

}  // namespace display
