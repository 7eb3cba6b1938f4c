// work_text_probe: the plain texts that the catalogue's entries give through the display's
// renderer of work texts, over the works of the installation's Reference Work Path (the program's
// engine start). It loads the catalogue as the program does, registers the renderer, and prints
// one line a key: the reference, a tab, and the text as UTF-8 (Greek and Hebrew runs read in their
// fonts' layouts, language and direction tags taken out, line ends as blanks).
//
//   work_text_probe WORK KIND REFERENCE...   the key of each reference in the kind (Key_Of_Text)
//                                            rendered by Render_Key_Text
//
// WORK is a work's short name or name, KIND a data kind's name (DK_Bible, DK_Commentary_Verse,
// ...). Exit code 2 for a wrong command, an unknown work or a reference that names no key.
#include <cstdio>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/work_text_rendering.h"
#include "foundation/data_kinds.h"
#include "probe_client.h"
#include "probe_text.h"

namespace {

int fail(const std::string& reason) {
  std::fprintf(stderr, "work_text_probe: %s\n", reason.c_str());
  return 2;
}

app_core::TReference_Work_Info* find_work(const std::string& name) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (entry && (entry->Short_Name() == name || entry->Work_Name() == name)) return entry;
  }
  return nullptr;
}

int run(const std::vector<std::string>& args) {
  const size_t at = 0;
  if (args.size() < at + 3) return fail("usage: work_text_probe WORK KIND REFERENCE...");
  app_core::Create_Global_Managers();
  app_core::Load_Reference_Work_List();
  display::Register_Work_Text_Renderer();
  app_core::TReference_Work_Info* entry = find_work(args[at]);
  if (!entry) return fail("no work " + args[at]);
  const uint8_t kind = foundation::Find_Data_Kind(args[at + 1]);
  if (kind == 0) return fail("no data kind " + args[at + 1]);
  for (size_t i = at + 2; i < args.size(); ++i) {
    const int32_t key = entry->Key_Of_Text(args[i], kind);
    if (key == -1) return fail("\"" + args[i] + "\" names no key");
    std::printf("%s\t%s\n", args[i].c_str(), plain_utf8(entry->Render_Key_Text(kind, uint32_t(key))).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Tprobe_client client;
  std::string error;
  if (!client.start(error, true)) return fail(error);
  app_core::Use_Engine(&client.creator());
  int status = 2;
  try {
    status = run(args);
  } catch (const std::exception& e) {
    status = fail(std::string("failed: ") + e.what());
  }
  app_core::Set_Work_Text_Renderer(nullptr);
  app_core::Reference_Work_List().Forget();
  app_core::Finalize_Globals();
  app_core::Use_Engine(nullptr);
  return status;
}
