// Every api wrapper's reference count, in one table: a new wrapper ends at its first detach; an
// attached one survives until its holders have all detached; api_destroy ends it at once,
// whatever its holders; a copy (where a wrapper can be copied) starts without holders. Each row
// makes its wrapper as a subclass that counts its destruction, so that the table sees exactly
// when the wrapper ends (the sanitizer build sees that nothing it held leaks or ends twice).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/interlinear_interface_api.h"
#include "engine_api/list_api.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/search_engine_api.h"
#include "engine_api/style_api.h"
#include "engine_api/topic_list_api.h"
#include "engine_api/treasury_interface_api.h"
#include "engine_api/type_api.h"
#include "engine_api/work_service_api.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/strtable.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

int destroyed = 0;

template <class W>
struct Counted final : W {
  using W::W;
  Counted(const W& other) : W(other) {}
  ~Counted() override { ++destroyed; }
};

struct Trow {
  const char* name;
  std::function<Tapi*()> make;
  // Makes a copy of the wrapper (null when the class cannot be copied).
  std::function<Tapi*(Tapi*)> copy;
};

template <class W, class... A>
Trow row(const char* name, std::function<std::tuple<A...>()> args) {
  Trow r{name, [args] { return std::apply([](auto... a) -> Tapi* { return new Counted<W>(a...); }, args()); },
         nullptr};
  if constexpr (std::is_copy_constructible_v<W>)
    r.copy = [](Tapi* w) -> Tapi* { return new Counted<W>(static_cast<const W&>(*static_cast<Counted<W>*>(w))); };
  return r;
}

int32_t count_of(Tapi* w) { return w->reference_count(); }

// A note attachment as its client holds it: the verse list it hands out outlives it, and the
// client ends the list when it ends the wrapper.
struct Tnote_attachment_holder : Tnote_attachment_api {
  using Tnote_attachment_api::Tnote_attachment_api;
  ~Tnote_attachment_holder() override { get_verse_attachment_list()->api_destroy(); }
};

class WrapperRefcount : public ::testing::Test {
 protected:
  WrapperRefcount() {
    bible = works.add("Bible.KDR", "Fixture Bible", "FB");
    works.add_names(bible, SECTION_TEXT_TYPE_NAMES, {"Normal"});
    works.add_names(bible, SECTION_QUESTION_TEXT, {"Who?"});
    works.work(bible)->put(3, 0, "picture bytes");
    // An interlinear work and a treasury work, both over the Bible.
    views = works.add("Views.KDR", "Interlinear and Treasury", "IT");
    works.add_names(views, SECTION_REFERENCE_WORKS, {"FB"});
    works.put_u32s(views, SECTION_GENERAL_DATA, GD_INTERLINEAR, {0, 0});
    works.put_u32s(views, SECTION_GENERAL_DATA, GD_TREASURY_BIBLE, {0});
    topics = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
    topics->initialize();
  }
  ~WrapperRefcount() override { topics->DestroySelf(); }

  std::vector<Trow> rows() {
    using std::make_tuple;
    const uint32_t w = bible, v = views;
    Ttopic_database_base* db = topics;
    return {
        row<Tcharacter_style_api>("character style", std::function([] { return make_tuple(); })),
        row<Tparagraph_style_api>("paragraph style", std::function([] { return make_tuple(); })),
        row<Ttab_set_api>("tab set", std::function([] { return make_tuple(); })),
        row<Tstring_table_api>("string table", std::function([] {
              return make_tuple(static_cast<Tstrtable_base*>(_create_sorttbl(0, 0)), true, true);
            })),
        row<Tparagraph_type_api>("paragraph type", std::function([w] {
              return make_tuple(w, "Normal", false);
            })),
        row<Ttext_type_api>("text type", std::function([w] { return make_tuple(w, "Normal", true); })),
        row<Tbible_reference_list_api>("Bible reference list", std::function([] { return make_tuple(); })),
        row<Tsection_hits_api>("section hits", std::function([] { return make_tuple(); })),
        row<Tsearch_engine_api>("search engine", std::function([w] {
              return make_tuple(w, uint32_t(SECTION_BIBLE_TEXT), 0u, 100u);
            })),
        row<Tcross_reference_api>("cross reference", std::function([] { return make_tuple(); })),
        row<Tpathmarker_api>("Pathmark", std::function([] { return make_tuple(); })),
        row<Tnote_attachment_holder>("note attachment", std::function([] { return make_tuple(5u); })),
        row<Ttopic_list_api>("topic list", std::function([db] { return make_tuple(db); })),
        row<Ttopic_list_api>("topic list of all topics", std::function([db] {
              return make_tuple(db, true);
            })),
        row<Ttopic_list_api>("topic list of a work", std::function([db, w] {
              return make_tuple(db, w, false);
            })),
        row<Tex_image_api>("picture", std::function([w] { return make_tuple(w, 0u); })),
        row<Tqa_interface_api>("question and answer", std::function([w] { return make_tuple(w, 0u); })),
        row<Tinstall_interface_api>("install interface", std::function([w] { return make_tuple(w); })),
        row<Ttest_suite_api>("test suite", std::function([] { return make_tuple(); })),
        row<Tdll_exception_api>("error object", std::function([] { return make_tuple(); })),
        row<Tinterlinear_interface_api>("interlinear view", std::function([v, w] {
              return make_tuple(v, w, w, w, NO_REFERENCE_WORK);
            })),
        row<Ttreasury_interface_api>("treasury", std::function([v] { return make_tuple(v); })),
    };
  }

  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t bible = NO_REFERENCE_WORK;
  uint32_t views = NO_REFERENCE_WORK;
  Ttopic_database_base* topics = nullptr;
};

TEST_F(WrapperRefcount, AttachDetachDestroyAndCopies) {
  for (const Trow& r : rows()) {
    SCOPED_TRACE(r.name);
    // A new wrapper has no holders: its first detach ends it.
    destroyed = 0;
    Tapi* a = r.make();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(count_of(a), 0);
    a->api_detach();
    EXPECT_EQ(destroyed, 1);

    // Two holders: the wrapper lives through two detaches and ends at the third.
    destroyed = 0;
    Tapi* b = r.make();
    b->api_attach();
    b->api_attach();
    EXPECT_EQ(count_of(b), 2);
    b->api_detach();
    b->api_detach();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(count_of(b), 0);
    b->api_detach();
    EXPECT_EQ(destroyed, 1);

    // api_destroy ends an attached wrapper at once.
    destroyed = 0;
    Tapi* c = r.make();
    c->api_attach();
    c->api_attach();
    c->api_destroy();
    EXPECT_EQ(destroyed, 1);

    // A copy starts without holders and ends on its own.
    if (r.copy) {
      destroyed = 0;
      Tapi* original = r.make();
      original->api_attach();
      Tapi* copy = r.copy(original);
      EXPECT_EQ(count_of(copy), 0);
      copy->api_detach();
      EXPECT_EQ(destroyed, 1);
      EXPECT_EQ(count_of(original), 1);
      original->api_destroy();
      EXPECT_EQ(destroyed, 2);
    }
  }
}

// The engine's own wrappers belong to the engine: a client's destroy, attach and detach leave
// them alive and usable.
TEST_F(WrapperRefcount, EngineOwnedWrappersOutliveTheirClients) {
  Tcommentary_manager_api& manager = CommentaryManagerApi;
  manager.api_attach();
  manager.api_detach();
  manager.api_detach();
  manager.api_destroy();
  EXPECT_FALSE(manager.has_multiple_notes(0));
}

}  // namespace
