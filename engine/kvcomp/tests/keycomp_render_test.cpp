// Works compiled key by key through the key compiler, then opened in the engine and rendered: a
// commentary with a verse, a chapter and a book key, and a dictionary with two entries, each
// written into a new work file, which is closed, installed again through the reference-work
// manager and rendered through the recording render interface. The JSON lines of every key are
// compared with goldens/keycomp_render.jsonl. To write the golden anew (and review it in the
// diff): VELDARO_UPDATE_GOLDENS=1 build/tests/key_compiler_tests --gtest_filter='KeyCompiledWorks*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/startup.h"
#include "engine_refs/verse_range.h"
#include "engine_render/range.h"
#include "engine_render/renderer.h"
#include "engine_render/style_settings.h"
#include "engine_store/dictionary_interface.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"
#include "testsupport/goldens.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/settings_work.h"

namespace {

struct Tkey_text {
  const char* title;  // the golden's header line
  uint32_t section;
  std::string key;    // a Bible reference, or a dictionary entry's name
  std::vector<std::string> lines;
};

class KeyCompiledWorks : public ::testing::Test {
 protected:
  KeyCompiledWorks() {
    keycomp_initialize();
    textcomp_initialize();
    set_style_settings(PersistentDataManager);
    Trange::initialize();
    install_memory_settings_work();
    for (auto*& list : lists) list = create_validlocation();
  }
  ~KeyCompiledWorks() override {
    for (auto* list : lists) list->DestroySelf();
  }

  // The key of a key text in the work: a verse range's index (verse commentary), a chapter's or
  // book's key, or a dictionary entry's index.
  static uint32_t key_of(Treference_work& work, const Tkey_text& k) {
    switch (k.section) {
      case SECTION_VERSE_RANGE_COMMENTARY: {
        Tverse_range range{std::string_view(k.key)};
        return work.add_verse_range(&range);
      }
      case SECTION_CHAPTER_COMMENTARY: return BibleInfo.chapter(k.key);
      case SECTION_BOOK_COMMENTARY: return BibleInfo.book(k.key);
      default: {
        Tdictionary_interface_base* dictionary = _create_dictint(&work);
        const uint32_t key = dictionary->define(k.key.c_str());
        dictionary->DestroySelf();
        return key;
      }
    }
  }

  // Creates the work file, compiles each key through one key compiler, closes the work, installs
  // it again and renders each key; the golden text.
  std::string compile_and_render(const std::string& file, const char* full_name,
                                 const std::vector<Tkey_text>& texts) {
    const std::string path = env.path("works/" + file);
    const std::string created = ReferenceWorkManager->create_reference_work(
        path.c_str(), "Larkmoor", "Public domain", full_name, file.substr(0, 4).c_str(), "", 'L',
        0);
    if (created.empty()) {
      ADD_FAILURE() << "the work " << path << " cannot be created";
      return "";
    }
    std::vector<uint32_t> keys;
    {
      Treference_work work;
      ReferenceWorkManager->install(created.c_str(), &work, false, nullptr, nullptr, 0);
      if (!work.is_valid()) {
        ADD_FAILURE() << "the new work does not open";
        return "";
      }
      Tkey_compiler_base* compiler =
          create_keycomp_uintconv(&work, UintConverter, nullptr, lists[0], lists[1], lists[2],
                                  SharedWords, &env.logger);
      for (const Tkey_text& k : texts) {
        keys.push_back(key_of(work, k));
        EXPECT_EQ(0u, compiler->set_key(Tsection(k.section), keys.back(), k.key.c_str()).Code);
        for (const std::string& line : k.lines)
          EXPECT_EQ(0u, (*compiler += line.c_str()).get_last_error().Code) << line;
      }
      compiler->DestroySelf();
      work.api_flush_string_tables();
      ReferenceWorkManager->uninstall(work.id());
    }
    EXPECT_TRUE(env.logger.lines.empty()) << env.logger.lines.front();

    Treference_work reopened;
    ReferenceWorkManager->install(created.c_str(), &reopened, false, nullptr, nullptr, 0);
    EXPECT_TRUE(reopened.is_valid());
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
      Trecording_render_interface ri;
      EXPECT_TRUE(reopened.api_has_data(texts[i].section, keys[i])) << texts[i].title;
      reopened.api_render(texts[i].section, keys[i], &ri, false);
      ri.render_complete();
      out += std::string("# ") + texts[i].title + "\n" + ri.lines();
    }
    ReferenceWorkManager->uninstall(reopened.id());
    return out;
  }

  Tengine_test_environment env;
  Tvalid_location_base* lists[3] = {};
};

TEST_F(KeyCompiledWorks, ACommentaryAndADictionaryRender) {
  std::string text = compile_and_render(
      "KeyComm.KDR", "Key Commentary",
      {{"commentary on the verse John 3:16", SECTION_VERSE_RANGE_COMMENTARY, "John 3:16",
        {"For God so loved the world: see <BIBLE:Rom 5:8>.", "The <BTT:Italic>gift<ETT> is life."}},
       {"commentary on the chapter John 3", SECTION_CHAPTER_COMMENTARY, "John 3",
        {"Nicodemus comes by night."}},
       {"commentary on the book of John", SECTION_BOOK_COMMENTARY, "John",
        {"The Gospel of <TAB>John.", "Written that ye might believe."}}});
  text += compile_and_render(
      "KeyDict.KDR", "Key Dictionary",
      {{"dictionary entry Grace", SECTION_DICTIONARY_TEXT, "Grace",
        {"Grace: favour that is not earned.", "See <BIBLE:Eph 2:8-9>."}},
       {"dictionary entry Peace", SECTION_DICTIONARY_TEXT, "Peace", {"Peace, be still."}}});
  bool written = false;
  const std::string difference =
      golden_difference("engine/kvcomp/tests/goldens/keycomp_render.jsonl", text, written);
  EXPECT_TRUE(difference.empty()) << difference;
}

}  // namespace
