#pragma once
// The installed KJV in the program's catalogue, for the benchmarks of the program's layers over
// a real work: VELDARO_KJV_WORK names its work file (scripts/bench.sh takes the one the
// shipped-works test fixture made). Made once per process over an offscreen application and a
// test engine; the work stays installed for the whole run.
#include <QApplication>
#include <cstdlib>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "bench/folders.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/kind_nouns.h"
#include "testsupport/engine_env.h"
#include "testsupport/settings_work.h"

namespace bench {

struct Tcatalogued_work {
  Treference_work work;
  // The catalogue index; -1 without VELDARO_KJV_WORK or when the work does not install.
  int32_t catalogue = -1;
};

inline const Tcatalogued_work& catalogued_kjv() {
  static Tcatalogued_work kjv = [] {
    Tcatalogued_work made;
    const char* file = std::getenv("VELDARO_KJV_WORK");
    if (!file || !*file) return made;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    default_build_folder();
    new Tengine_test_environment(Tengine_test_environment::KAVREL_CANON);
    install_memory_settings_work();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    ReferenceWorkManager->install(file, &made.work, false, nullptr, nullptr, 0);
    if (made.work.is_valid())
      made.catalogue =
          app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(made.work.id())));
    return made;
  }();
  return kjv;
}

}  // namespace bench
