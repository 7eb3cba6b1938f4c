// The pane's print commands: an article or a selection printed through a hidden editor that holds
// a heading, the text and the work's source line; the page the editor shows drawn into a print
// job; the default print chosen by the preference.
#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app_core/kind_reference_texts.h"
#include "app_core/passage_texts.h"
#include "app_core/paragraph_styles.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/default_printer.h"
#include "app_display/editor_printing.h"
#include "app_display/fake_iterator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/render_interface.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "foundation/text_filter.h"
#include "pane_message_indexes.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

// The global print commands the default print may run.
enum : int32_t {
  kPrint_Page = 247,
  kPrint_Reference_Work = 249,
  kPrint_Answer_All = 256,
  kPrint_Answer_Only = 257,
  kPrint_Question_Only = 258,
};

// At most this many sections of an article are rendered (a damaged work cannot loop for ever).
constexpr int32_t MOST_ARTICLE_SECTIONS = 1000000;
// The selection set the editor's whole text is rendered through when there is no work to read.
constexpr int32_t WHOLE_TEXT_SELECTION = 3;

bool valid_work(int32_t work) { return work >= 0 && work < app_core::Reference_Work_List().Count(); }

// Without NUL, LF, FF, CR and DEL: a heading or source line prints on one line.
std::string one_line(const std::string& text) { return foundation::Edit_Text(text, foundation::ES_DROP_CONTROLS); }

void write_normal(display::TRender_Interface& ri, int32_t work, const std::string& text) {
  app_core::Apply_Paragraph_Style(work, ri, "Normal");
  app_core::Apply_Text_Style(ri, "Normal", false);
  std::string copy = text;
  ri.add_text(copy.data(), uint32_t(copy.size()));
  ri.add_eol();
}

// The printed document as the hidden editor reads it: one position that renders the heading,
// the body and the source line.
class Tprint_document final : public display::TFake_Iterator {
 public:
  using TBody = std::function<void(display::TRender_Interface&)>;
  Tprint_document(int32_t work, std::string heading, TBody body, std::string source_line)
      : TFake_Iterator(nullptr, 0),
        work_(work),
        heading_(std::move(heading)),
        body_(std::move(body)),
        source_line_(std::move(source_line)) {
    Set_Key(0);
  }
  bool Render(display::TRender_Interface* ri) override {
    if (Restart_Pending()) return false;
    write_normal(*ri, work_, heading_);
    body_(*ri);
    write_normal(*ri, work_, source_line_);
    return true;
  }

 private:
  int32_t work_;
  std::string heading_;
  TBody body_;
  std::string source_line_;
};

// The work's own text of the kind as an iterator; nullptr when the work has none for the kind
// (an interlinear, whose text is made from other works).
std::unique_ptr<display::TText_Section_Iterator> work_text(int32_t work, uint8_t kind) {
  if (!valid_work(work)) return nullptr;
  try {
    return std::make_unique<display::TText_Section_Iterator>(work, kind);
  } catch (const display::EIterator&) {
    return nullptr;
  }
}

// Renders the article of the key, section after section, until the iterator cannot move on. Where
// the work allows it every key is a paragraph of its own: a key that continues a paragraph begun
// by an earlier one (a verse within a paragraph of the Bible) is printed itself, not the first key
// of its paragraph.
void render_article(display::TRender_Interface& ri, display::TText_Section_Iterator& article, uint32_t key) {
  if (article.Paragraph_Key_Sync_Supported()) article.Set_Paragraph_Key_Sync(true);
  article.Set_Key_Range(Tkey_range(key, key));
  article.Set_Key(key);
  for (int32_t section = 0; section < MOST_ARTICLE_SECTIONS; ++section) {
    article.Render(&ri);
    if (!article.Move_To_Next()) break;
  }
}

// The editor's whole text rendered through a selection of it, the selection taken away after.
void render_whole_text(display::TRender_Interface& ri, display::TAbstract_Virtual_Editor& ve) {
  const int32_t count = ve.Paragraph_Count();
  if (count <= 0) return;
  ve.Set_Selection_Range(WHOLE_TEXT_SELECTION, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(count - 1));
  ve.Render_Selection_Into(WHOLE_TEXT_SELECTION, &ri);
  ve.Set_Selection_Range(WHOLE_TEXT_SELECTION, 0, 0);
}

// Prints the document in a hidden editor, under the title.
int32_t print_document(Tprint_document& document, const std::string& title) {
  return display::Print_Source(document, title);
}

}  // namespace

int32_t TVLDR_Control::Print_Article() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return 0;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  const uint8_t kind = source ? source->Get_Data_Kind() : Data_Kind;
  const uint32_t key = ve.Get_Caret_Key();
  const int32_t work = Work_Index();
  const bool known = valid_work(work);
  const std::string heading = known ? one_line(app_core::Reference_Text_For_Kind(work, kind, int32_t(key))) : Reference_Text;
  const std::unique_ptr<display::TText_Section_Iterator> article = work_text(work, kind);
  Tprint_document document(
      work, heading,
      [&](display::TRender_Interface& ri) {
        if (article) {
          render_article(ri, *article, key);
        } else {
          render_whole_text(ri, ve);
        }
      },
      known ? one_line(app_core::Reference_Source_Line(work)) : std::string());
  const std::string title = known ? app_core::Reference_Work_List().Get_Item(work)->Full_Name() : heading;
  return print_document(document, title);
}

int32_t TVLDR_Control::Print_Selection() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return 0;
  const bool active =
      display::Perform_Program_Message(editor, display::vldr_message::Query_Selection_Active, 0, 0) != 0;
  if (!active) return Print_Article();
  // The copy limit: over it the query has shown message 261 and answered nothing.
  if (Contents_Query(false).empty()) return 0;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  const uint8_t kind = source ? source->Get_Data_Kind() : Data_Kind;
  const int32_t work = Work_Index();
  const bool known = valid_work(work);
  const std::string heading =
      known ? one_line(app_core::Reference_Text_For_Kind(work, kind, int32_t(ve.Get_Caret_Key()))) : Reference_Text;
  Tprint_document document(
      work, heading, [&](display::TRender_Interface& ri) { ve.Render_Selection_Into(0, &ri); },
      known ? one_line(app_core::Reference_Source_Line(work)) : std::string());
  const std::string title = known ? app_core::Reference_Work_List().Get_Item(work)->Full_Name() : heading;
  return print_document(document, title);
}

bool TVLDR_Control::Print_Shown_Page() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || editor->width() <= 0 || editor->height() <= 0) return false;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  const int32_t work = Work_Index();
  QPrinter& printer = display::Default_Printer();
  display::TPrint_Job own(printer);
  QPainter* painter = display::Running_Print_Job();
  const auto begin = [&] {
    if (painter) return true;
    printer.setDocName(platform::ui::toolkit_text(
        valid_work(work) ? app_core::Reference_Work_List().Get_Item(work)->Full_Name() : Reference_Text));
    if (!own.Begin()) return false;
    painter = &own.Painter();
    return true;
  };
  const uint8_t kind = source ? source->Get_Data_Kind() : Data_Kind;
  std::unique_ptr<display::TText_Section_Iterator> shown =
      source != nullptr && ve.Paragraph_Count() > 0 ? work_text(work, kind) : nullptr;
  if (!shown) {
    // Text of the program's own, or made from other works: the page as the editor shows it,
    // scaled to the page's width.
    if (!begin()) return false;
    const double scale = double(painter->viewport().width()) / editor->width();
    painter->save();
    painter->scale(scale, scale);
    editor->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();
    own.End();
    return true;
  }
  // A work's text: the keys the editor shows, from its top paragraph on, laid out again in a hidden
  // editor of the same size and printed as one page.
  const uint32_t first = ve.Paragraph_Key(std::max(ve.Top_Paragraph(), 0));
  const uint32_t last = ve.Paragraph_Key(ve.Paragraph_Count() - 1);
  if (shown->Paragraph_Key_Sync_Supported()) shown->Set_Paragraph_Key_Sync(true);
  shown->Set_Key_Range(Tkey_range(first, std::max(first, last)));
  shown->Set_Key(first);
  QWidget holder;
  holder.setAttribute(Qt::WA_DontShowOnScreen);
  display::TVLDR_Virtual_Editor hidden(&holder);
  holder.resize(editor->size());
  hidden.setGeometry(0, 0, editor->width(), editor->height());
  holder.show();
  QCoreApplication::processEvents();
  hidden.Virtual_Editor().Set_Read_Only(true);
  hidden.Virtual_Editor().Set_Data_Source(shown.get());
  QCoreApplication::processEvents();
  const bool started = begin();
  if (started) hidden.Print_Pages(printer, *painter, 1, 1, painter == &own.Painter());
  own.End();
  hidden.Virtual_Editor().Set_Data_Source(nullptr);
  return started;
}

void TVLDR_Control::Print_Default(TScript_Cell& cell) {
  if (Data_Kind == foundation::DK_Interlinear) {
    Run_Global(kPrint_Page, cell);
    return;
  }
  switch (app_core::Preferences().Default_Printing) {
    case 0: Print_Selection(); break;
    case 1: Run_Global(kPrint_Page, cell); break;
    case 2: Print_Article(); break;
    case 3: Run_Global(kPrint_Reference_Work, cell); break;
    case 4: Run_Global(kPrint_Answer_Only, cell); break;
    case 5: Run_Global(kPrint_Question_Only, cell); break;
    case 6: Run_Global(kPrint_Answer_All, cell); break;
    default: break;
  }
}

}  // namespace app_script
