#pragma once
// What the tests of panes over compiled fixture works share: a fixture that starts the engine
// with a settings work of one text type ("Normal") and the program's global managers, runs a
// fixture script that compiles works with the project's compiler, and installs the works it made
// into the catalogue; torn down in the reverse order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_script/window_templates.h"
#include "engine_api/creator.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/kind_nouns.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace pane_test {

class Compiled_Works : public Panes {
 protected:
  // The engine with the settings work, the global managers and the window templates.
  void Start_Engine() {
    foundation::Fill_Kind_Nouns();
    auto* settings = new Tmemory_reference_work("Settings.KDR");
    settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
    settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
    Ttext_type normal;
    Tblob_base* blob = _create_blob(0, 64);
    normal.store(blob);
    Tstrtable_base* names = settings->string_table(SECTION_TEXT_TYPE_NAMES);
    names->add("Normal");
    settings->put(SECTION_TEXT_TYPES, names->index("Normal"),
                  std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
    blob->DestroySelf();
    const uint32_t settings_id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
    *SettingsReferenceWork = Treference_work(settings_id);
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(settings_id)));
    app_script::Register_Window_Templates();
  }

  // Runs the fixture script (arguments: the build folder and the folder it writes to, a folder
  // of the environment's works named `folder`); the folder's path.
  std::string Make_Works(const std::string& script, const std::string& build_dir, const std::string& folder) {
    const std::string made_in = env.works() + "/" + folder;
    const platform::ProgramRun made = platform::run_program({"/bin/bash", script, build_dir, made_in});
    EXPECT_EQ(made.exit_code, 0) << made.out << made.err;
    return made_in;
  }

  // Installs the work file the script made (moved beside the environment's works); its catalogue
  // index, -1 when the engine refused it.
  int32_t Install(const std::string& made_in, const std::string& name) {
    const std::string path = env.works() + "/" + name;
    std::filesystem::rename(made_in + "/" + name, path);
    Treference_work work;
    ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
    if (!work.is_valid()) return -1;
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
  }

  void Stop_Engine() {
    app_core::Release_Style_Caches();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  Tengine_test_environment env;
};

}  // namespace pane_test
