#include "probe_control.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <cstdio>
#include <vector>

#include "app_core/kind_reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "probe_client.h"
#include "probe_keys.h"
#include "probe_common.h"

int Show_Control(Tprobe_client& client, const TControl_Request& request) {
  app_core::Load_Reference_Work_List();
  const int32_t index = find_work(request.work);
  if (index < 0) return fail("no work " + request.work);
  app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(index);
  if (!entry.Engine_Work()) return fail("no work " + request.work);
  const std::vector<Tkey> keys = keys_of(client.creator(), request.keys, *entry.Engine_Work());
  if (keys.empty()) return fail("\"" + request.keys + "\" names no key of " + request.work);
  uint32_t last = keys.front().key;
  for (const Tkey& k : keys)
    if (k.section == keys.front().section) last = k.key;
  const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(keys.front().section)));

  display::TText_Section_Iterator source(index, kind);
  if (source.Paragraph_Key_Sync_Supported()) source.Set_Paragraph_Key_Sync(true);
  if (request.print) source.Set_Key_Range(Tkey_range(keys.front().key, last));
  source.Set_Key(keys.front().key);

  QWidget window;
  window.resize(request.width, request.height);
  display::TVLDR_Virtual_Editor control(&window);
  control.setGeometry(0, 0, request.width, request.height);
  window.show();
  QApplication::processEvents();
  display::TAbstract_Virtual_Editor& ve = control.Virtual_Editor();
  ve.Set_Data_Source(&source);
  QApplication::processEvents();

  auto name = [&](uint32_t key) { return app_core::Reference_Text_For_Kind(index, kind, int32_t(key)); };
  std::printf("control %s\npositions %d\n", entry.Short_Name().c_str(), source.Position_Count());
  std::printf("top %s\n", name(ve.Paragraph_Key(ve.Top_Paragraph())).c_str());
  std::printf("caret %s\n", name(ve.Get_Caret_Key()).c_str());
  if (!request.png.empty()) {
    if (!window.grab().save(QString::fromStdString(request.png))) return fail("cannot write " + request.png);
    std::printf("png %s\n", request.png.c_str());
  }
  if (request.print) {
    int32_t printed = 0;
    if (request.first_page <= request.last_page) {
      QPrinter printer(QPrinter::ScreenResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(request.pdf));
      QPainter painter;
      if (!painter.begin(&printer)) return fail("cannot write " + request.pdf);
      printed = control.Print_Pages(printer, painter, request.first_page, request.last_page, true);
      painter.end();
    }
    std::printf("pages %d\n", printed);
    if (printed > 0) std::printf("pdf %s\n", request.pdf.c_str());
  }
  ve.Set_Data_Source(nullptr);
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the engine failed: " + failed);
  return 0;
}
