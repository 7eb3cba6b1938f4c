// The viewer's sets of works over copies of the shipped works, in the test's own engine started
// as a client starts it (the start installs every work and sets the memory budget from their
// sizes): a thousand sets in a row, each naming every static work with its presearch index.
// Each closed work gives back the room it took, its index and the dynamic settings and study-notes
// works included, so every round opens every work with its index.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "platform/paths.h"
#include "testsupport/engine_env.h"

namespace {

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

struct Tstatic_work {
  std::string short_name;
  bool indexed;
};

TEST(ShippedViewer, AThousandViewerSetsKeepEveryStaticWorkOpen) {
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  // The works, each name lower-cased as the viewer's list names them, and the list: an index
  // before the work it belongs to.
  std::string list;
  for (const auto& entry : std::filesystem::directory_iterator(shipped_works)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::filesystem::copy_file(entry.path(), env.works() + "/" + name);
  }
  for (const auto& entry : std::filesystem::directory_iterator(env.works())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".ksr") continue;
    const std::string index = entry.path().stem().string() + ".kix";
    if (std::filesystem::exists(env.works() + "/" + index)) list += (list.empty() ? "" : ",") + index;
    list += (list.empty() ? "" : ",") + name;
  }
  Tcreator* engine = creator();
  ASSERT_EQ(0u, engine->initialize(false, &env.logger).Code) << testing::PrintToString(env.logger.lines);
  Treference_work_manager& manager = *ReferenceWorkManager;
  std::vector<Tstatic_work> works;
  for (uint32_t id = 0; id < manager.count(); ++id) {
    Treference_work work(id);
    if (work.is_static()) works.push_back({work.short_name(), work.has_presearch_data()});
  }
  // The KJV, its Englishman's and word-mapping works, the two lexicons and the two commentaries,
  // every one with its index (the study notes are dynamic).
  ASSERT_GE(works.size(), 7u);
  size_t indexed = 0;
  for (const Tstatic_work& w : works) indexed += w.indexed;
  ASSERT_EQ(indexed, works.size());

  for (int round = 0; round < 1000; ++round) {
    engine->init_viewer(list.c_str());
    for (const Tstatic_work& w : works) {
      const Treference_work work(manager.index(w.short_name.c_str()));
      ASSERT_TRUE(work.is_valid()) << w.short_name << " round " << round;
      ASSERT_TRUE(work.is_static()) << w.short_name << " round " << round;
      ASSERT_EQ(w.indexed, work.has_presearch_data()) << w.short_name << " round " << round;
    }
    ASSERT_NE(NO_REFERENCE_WORK, manager.index("Settings")) << "round " << round;
    ASSERT_NE(NO_REFERENCE_WORK, manager.index("VELdrin")) << "round " << round;
  }
}

}  // namespace
