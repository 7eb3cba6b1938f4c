#include "app_display/scroller_panel.h"

#include <QFontMetrics>
#include <QPalette>
#include <QToolTip>
#include <cstdlib>

#include "app_core/kind_reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/iterator.h"
#include "foundation/message_table.h"
#include "foundation_ui/shared_handles.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace display {

TScroller_Panel::TScroller_Panel(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 1, 10);
  hide();
}

void TScroller_Panel::Take_Font_Of(TGeneric_Iterator* source) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
  colours.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
  setPalette(colours);
  QFont font = QToolTip::font();
  const int32_t work = source ? source->Get_Reference_Work() : -1;
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  if (work >= 0 && work < catalogue.Count()) {
    if (std::unique_ptr<foundation::TXFont> kind_font = catalogue.Get_Item(work)->Kind_Font(source->Get_Data_Kind())) {
      // The work's face at the panel's own height.
      QFont work_font = QFont(QString::fromStdString(kind_font->Font().name()));
      work_font.setBold(kind_font->Font().bold());
      work_font.setItalic(kind_font->Font().italic());
      work_font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 9);
      font = work_font;
    }
  }
  setFont(font);
}

void TScroller_Panel::Fit_Text(const std::string& text) {
  const QFontMetrics metrics(font());
  const int32_t frame = 2 * frameWidth();
  const int32_t text_width = metrics.horizontalAdvance(platform::ui::toolkit_text(text)) + 2;
  const int32_t client_width = std::max(width() - frame, text_width);
  resize(client_width + frame, std::abs(metrics.height()) + 2 + frame);
}

bool Scroll_Hint_Text(TGeneric_Iterator* source, bool pixel_mode, int32_t position, std::string& text) {
  if (!source || pixel_mode) return false;
  const Titerator_position at = source->Index_To_Position(position);
  const Titerator_range range = source->Get_Range();
  if (range.first.key == range.last.key) {
    if (range.first.index == range.last.index) return false;
    text = foundation::Substitute_1(foundation::Msg_Paragraph_402(), std::to_string(int64_t(at.index) + 1));
    return true;
  }
  text = app_core::Reference_Text_For_Kind(source->Get_Reference_Work(), source->Get_Data_Kind(), int32_t(at.key));
  return true;
}

}  // namespace display
