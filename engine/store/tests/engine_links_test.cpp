// The store's links to the parts above it: each call through a link that has nothing registered
// raises and names the link, instead of doing nothing; with the link registered again the same
// call goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_store/crossreference.h"
#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/filepointer.h"
#include "platform/paths.h"
#include "testsupport/recording_render_interface.h"
#include "work_files.h"

namespace {

// Takes the link's implementation away for the life of the object.
template <class Interface>
class Tunregistered {
 public:
  explicit Tunregistered(Tengine_link<Interface>& link) : _link(link), _kept(link.registered()) {
    _link.set(nullptr);
  }
  ~Tunregistered() { _link.set(_kept); }
  Tunregistered(const Tunregistered&) = delete;
  Tunregistered& operator=(const Tunregistered&) = delete;

 private:
  Tengine_link<Interface>& _link;
  Interface* _kept;
};

class EngineLinks : public ::testing::Test {
 protected:
  EngineLinks() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    platform::create_directories(platform::resolve_path("C:\\W"));
  }
  // The message of the exception the call raises ("" when it raises none or another kind).
  static std::string raised(const std::function<void()>& call) {
    Tdll_exception::clear();
    try {
      call();
    } catch (const Xinvalid_operation&) {
      const std::string message = Tdll_exception::error_message();
      return message.substr(message.rfind('\n') + 1);
    }
    return "";
  }

  Tengine_test_environment env;
  Treference_work_manager& manager = *ReferenceWorkManager;
};

TEST_F(EngineLinks, ACallWithNothingRegisteredRaises) {
  Treference_work work = install_dynamic(env.works() + "/Work.KDR");
  ASSERT_TRUE(work.is_valid());
  ASSERT_TRUE(work.write(SECTION_DICTIONARY_TEXT, 0, "\x01", 1));
  Trecording_render_interface ri;

  EXPECT_EQ("No record renderer is registered with the engine.", [&] {
    Tunregistered<Trecord_renderer> none(RecordRenderer);
    return raised([&] { work.api_render(SECTION_DICTIONARY_TEXT, 0, &ri, false); });
  }());
  EXPECT_EQ("", ri.lines());

  EXPECT_EQ("No type manager is registered with the engine.", [&] {
    Tunregistered<Ttype_managers> none(TypeManagers);
    return raised([&] { work.api_set_publisher_view(true); });
  }());
  EXPECT_EQ("No type manager is registered with the engine.", [&] {
    Tunregistered<Ttype_managers> none(TypeManagers);
    return raised([&] { manager.uninstall(work.id()); });
  }());
  // The work the close was refused for is still open.
  EXPECT_TRUE(work.is_valid());

  EXPECT_EQ("No Pathmark question is registered with the engine.", [&] {
    Tunregistered<Tpathmark_question> none(PathmarkQuestion);
    Tcrossreference finder(CommentaryManager);
    Cbible_reference_list passages;
    passages = "Gen 1:1";
    return raised([&] { finder.is_bible_available(&passages, {work.id()}, {SECTION_DICTIONARY_TEXT}); });
  }());

  // Registered again, the same calls go through.
  work.api_render(SECTION_DICTIONARY_TEXT, 0, &ri, false);
  EXPECT_NE(std::string::npos, ri.lines().find("render_complete")) << ri.lines();
  EXPECT_EQ("", raised([&] { work.api_set_publisher_view(false); }));
  EXPECT_EQ("", raised([&] { manager.uninstall(work.id()); }));
  EXPECT_EQ(0u, manager.count());
}

// A work converted into a registered library whose note could not be copied asks the key
// compiler to mark the note; with no writer registered the install raises.
TEST_F(EngineLinks, AConversionWithNoBadKeyWriterRaises) {
  ASSERT_FALSE(create_named("C:\\W\\X.KDR", "X notes", "X").empty());
  {
    Treference_work work = install_file("C:\\W\\X.KDR");
    const uint32_t note = work.api_add_verse_range("Gen 1:1-3");
    work.write(SECTION_VERSE_RANGE_COMMENTARY, note, "", 0);
    manager.close_all_reference_works();
  }
  PersistentDataManager->set_dll_and_extensions(";kvdb.dll,kv");
  Tunregistered<Tbad_key_writer> none(BadKeyWriter);
  EXPECT_EQ("No bad-key writer is registered with the engine.",
            raised([&] { install_file("C:\\W\\X.KDR"); }));
}

}  // namespace
