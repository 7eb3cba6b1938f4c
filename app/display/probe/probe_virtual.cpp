#include "probe_virtual.h"

#include <QApplication>
#include <QWheelEvent>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_text_renderer.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/scroller.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "probe_client.h"
#include "probe_keys.h"
#include "probe_text.h"
#include "probe_common.h"

namespace {

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void print_state(const std::string& step, display::TVirtual_Editor& editor) {
  display::TDisplay& d = editor.Editor().Display();
  display::TControlScroller* bar = editor.Vertical_Scrollbar();
  const int32_t count = editor.Paragraph_Count();
  std::printf("%s top %u %d %d %d window %u %u paragraphs %d bar %d %d pixel-mode %s\n", step.c_str(),
              editor.Paragraph_Position(d.Top_Paragraph()).key, d.Top_Paragraph(), d.Top_Line(), d.Top_Pixel(),
              editor.First_Position().key, editor.Last_Position().key, count, bar ? bar->Position() : 0,
              bar ? bar->Max() : 0, editor.Pixel_Mode ? "true" : "false");
}

void print_selection(display::TVirtual_Editor& editor) {
  std::printf("selection %u %u %d %d\n", editor.Selection_Start_Key(0), editor.Selection_End_Key(0),
              editor.Selection_Start_Offset(0), editor.Selection_End_Offset(0));
  std::string text = editor.Selection_Text(0, true, false);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  std::printf("selection-text %s\n", plain_utf8(text).c_str());
}

}  // namespace

int Virtual_Editor_Probe(Tprobe_client& client, const std::string& work, const std::string& key, int width, int height,
                         const std::string& script, const std::string& png) {
  app_core::Load_Reference_Work_List();
  display::Register_Work_Text_Renderer();
  const int32_t index = find_work(work);
  if (index < 0) return fail("no work " + work);
  app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(index);
  if (!entry.Engine_Work()) return fail("no work " + work);
  const std::vector<Tkey> keys = keys_of(client.creator(), key, *entry.Engine_Work());
  if (keys.empty()) return fail("\"" + key + "\" names no key of " + work);
  const Tsection_id section = keys.front().section;
  auto keys_in_section = [&](const std::string& range, uint32_t& first, uint32_t& last) {
    const std::vector<Tkey> named = keys_of(client.creator(), range, *entry.Engine_Work());
    bool found = false;
    for (const Tkey& k : named)
      if (k.section == section) {
        if (!found) first = k.key;
        last = k.key;
        found = true;
      }
    return found;
  };

  const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(section)));
  display::TText_Section_Iterator source(index, kind);
  if (source.Paragraph_Key_Sync_Supported()) source.Set_Paragraph_Key_Sync(true);
  source.Set_Key(keys.front().key);
  auto editor = std::make_unique<display::TVirtual_Editor>();
  editor->Keep_Count = 3;
  editor->resize(width, height);
  editor->show();
  QApplication::processEvents();
  editor->Set_Data_Source(&source);
  std::printf("open %u\n", keys.front().key);
  print_state("open", *editor);

  bool selected = false;
  size_t from = 0;
  while (from <= script.size() && !script.empty()) {
    const size_t end = script.find(';', from);
    std::string step = trim(script.substr(from, end == std::string::npos ? std::string::npos : end - from));
    from = end == std::string::npos ? script.size() + 1 : end + 1;
    if (step.empty()) continue;
    int times = 1;
    const size_t star = step.rfind('*');
    if (star != std::string::npos && step.find_first_not_of("0123456789", star + 1) == std::string::npos &&
        star + 1 < step.size()) {
      times = std::atoi(step.c_str() + star + 1);
      if (times < 1 || times > 100000) return fail("a step is done 1 to 100000 times: " + step);
      step = trim(step.substr(0, star));
    }
    const size_t blank = step.find(' ');
    const std::string verb = step.substr(0, blank);
    const std::string argument = blank == std::string::npos ? "" : trim(step.substr(blank + 1));
    struct Tbar_step {
      const char* name;
      int32_t code;
    };
    const Tbar_step bar_steps[] = {{"line-down", display::SB_LINEDOWN}, {"line-up", display::SB_LINEUP},
                                   {"page-down", display::SB_PAGEDOWN}, {"page-up", display::SB_PAGEUP},
                                   {"top", display::SB_TOP},            {"bottom", display::SB_BOTTOM}};
    for (int n = 0; n < times; ++n) {
      bool known = false;
      for (const Tbar_step& b : bar_steps)
        if (verb == b.name && argument.empty()) {
          known = true;
          display::TControlScroller* bar = editor->Vertical_Scrollbar();
          if (!bar) return fail("the editor has no vertical bar");
          int32_t position = bar->Position();
          editor->Vertical_Scroll(*bar, b.code, position);
        }
      if (known) continue;
      if ((verb == "wheel-down" || verb == "wheel-up") && argument.empty()) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, verb == "wheel-down" ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.get(), &wheel);
      } else if (verb == "first" && argument.empty()) {
        editor->Go_To_First();
      } else if (verb == "last" && argument.empty()) {
        editor->Go_To_Last();
      } else if (verb == "key" && !argument.empty()) {
        uint32_t first = 0, last = 0;
        if (!keys_in_section(argument, first, last)) return fail("\"" + argument + "\" names no key of " + work);
        editor->Go_To_Key(first);
      } else if (verb == "select" && !argument.empty()) {
        uint32_t first = 0, last = 0;
        if (!keys_in_section(argument, first, last)) return fail("\"" + argument + "\" names no key of " + work);
        editor->Go_To_Key(first);
        const int32_t start = editor->Key_Tag_Offset(first);
        int32_t paragraph = -1;
        for (int32_t p = 0; p < editor->Paragraph_Count(); ++p)
          if (editor->Paragraph_Position(p).key == last) paragraph = p;
        if (start < 0 || paragraph < 0) return fail("\"" + argument + "\" is not loaded whole after Set_Key");
        display::TDisplay& d = editor->Editor().Display();
        editor->Editor().Set_Selection_Range(0, start, display::TDisplay::Make_Position(paragraph, d.Paragraph_Size(paragraph)),
                                             true);
        selected = true;
      } else {
        return fail("unknown step \"" + step + "\"");
      }
    }
    print_state(step + (times > 1 ? "*" + std::to_string(times) : ""), *editor);
    if (selected) print_selection(*editor);
  }
  if (!png.empty()) {
    if (!editor->grab().save(QString::fromStdString(png))) return fail("cannot write " + png);
    std::printf("png %s\n", png.c_str());
  }
  std::fflush(stdout);
  editor.reset();
  app_core::Set_Work_Text_Renderer(nullptr);
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the engine failed: " + failed);
  return 0;
}
