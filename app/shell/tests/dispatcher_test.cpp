// The dispatcher: links and their kinds, delivery to linked panes, the re-entry guard, the guard
// on the exception path and the context texts.
#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_script/command_records.h"
#include "app_script/command_result_text.h"
#include "app_script/dispatcher.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "road_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;
using road_test::Road;
using road_test::Trecording_control;

// The fixture gives each test a fresh dispatcher and three recording panes, and the tests link the
// panes and send dispatches through it. A delivery reaches a pane's action, which notes it in
// received and then calls on_receive, where a test can look at the record, dispatch again or
// throw. The engine-backed fixture further down adds the managers needed to turn Bible keys into
// reference texts. Later tests leave the links aside and check context texts, test dispatches,
// direct sends and the text made from a command's result.
class Dispatching : public Road {
 protected:
  Dispatching() {
    Create_Dispatcher();
    // Each pane records the dispatches it receives: "<name> <link kind> from <sender of record>".
    for (Trecording_control* pane : {&a, &b, &c})
      pane->action = [this, pane](int32_t code, TScript_Cell& cell) {
        // The check has to come before the cast, because only this code's cell is known here to
        // point to a dispatch record.
        if (code != Script_Dispatcher_Code) return;
        const auto& record = *reinterpret_cast<const TDispatch_Script_Record*>(cell);
        // A line reads, for example, "B kind 0 key 7"; the kind is the link kind, not the data
        // kind.
        received.push_back(pane_name(pane) + " kind " + std::to_string(record.Dispatch.Link_Kind) + " key " +
                           std::to_string(record.Dispatch.Key));
        // The hook runs after the line is noted, so a dispatch it provokes is listed behind the
        // one that provoked it, and a hook that throws still leaves its line.
        if (on_receive) on_receive(pane, record);
      };
  }
  // The body runs before the panes are destroyed, so the dispatcher is gone before the widgets its
  // links name.
  ~Dispatching() override { Free_Dispatcher(); }
  static constexpr int32_t Script_Dispatcher_Code = 6;
  std::string pane_name(TScript_Control* pane) const { return pane == &a ? "A" : pane == &b ? "B" : "C"; }
  // The key serves as a tag that tells one dispatch from another in received; work, kind and text
  // stay neutral.
  TDispatch dispatch_from(QWidget* source, uint8_t link_kind, uint32_t key = 1) {
    TDispatch dispatch;
    Make_Dispatch(source, -1, 0, dispatch, 0, link_kind, {}, "", 0, key);
    return dispatch;
  }
  Trecording_control a{"A", heard}, b{"B", heard}, c{"C", heard};
  std::vector<std::string> received;
  std::function<void(TScript_Control*, const TDispatch_Script_Record&)> on_receive;
};

// A link is identified by sender, receiver and kind together, so repeating kind 1 adds nothing
// while kind 2 makes a second link, at index 1. Direction counts too: b to a is not found and
// gives -1.
TEST_F(Dispatching, SelfLinksAreRefusedAndDuplicatesKeptOnce) {
  Dispatcher().Add_Link(&a, &a, 0);
  EXPECT_EQ(Dispatcher().Link_Count(), 0);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Attempting to create a self-referencing dispatch link"});
  Dispatcher().Add_Link(&a, &b, 1);
  Dispatcher().Add_Link(&a, &b, 1);
  EXPECT_EQ(Dispatcher().Link_Count(), 1);
  Dispatcher().Add_Link(&a, &b, 2);
  EXPECT_EQ(Dispatcher().Link_Count(), 2);
  EXPECT_EQ(Dispatcher().Find_Link(&a, &b, 2), 1);
  EXPECT_EQ(Dispatcher().Find_Link(&b, &a, 2), -1);
}

TEST_F(Dispatching, ALinkCarriesItsOwnKindKind4AndWhateverKind0) {
  struct Tcase {
    uint8_t link, dispatched;
    bool delivered;
  } cases[] = {
      {2, 2, true}, {2, 4, true}, {2, 1, false}, {2, 0, false},
      {0, 0, true}, {0, 1, true}, {0, 2, true},  {0, 4, true},
  };
  for (const Tcase& k : cases) {
    // Without clearing, a kind 2 link from an earlier row would still deliver and spoil the count.
    Dispatcher().Clear();
    received.clear();
    Dispatcher().Add_Link(&a, &b, k.link);
    Dispatcher().Dispatch(&a, dispatch_from(&a, k.dispatched));
    EXPECT_EQ(received.size(), k.delivered ? 1u : 0u) << int(k.link) << " carrying " << int(k.dispatched);
  }
}

TEST_F(Dispatching, SendersDisabledLinksAndLinksForEverySender) {
  // Key 2 comes from b and reaches only C, through the link with a null sender. Key 3 finds the
  // link from a to b disabled, so again only C hears it. Key 4 is also sent for a but has a null
  // source, and it passes the disabled link.
  Dispatcher().Add_Link(&a, &b, 0);
  Dispatcher().Add_Link(nullptr, &c, 0);
  Dispatcher().Dispatch(&b, dispatch_from(&b, 0, 2));
  Dispatcher().Disable_Link(&a, &b, 0);
  Dispatcher().Dispatch(&a, dispatch_from(&a, 0, 3));
  Dispatcher().Dispatch(&a, dispatch_from(nullptr, 0, 4));
  // The link to c was made with a null sender, so naming a as its sender finds nothing and is
  // logged.
  Dispatcher().Enable_Link(&a, &c, 0);
  EXPECT_EQ(received, (std::vector<std::string>{"C kind 0 key 2", "C kind 0 key 3", "B kind 0 key 4", "C kind 0 key 4"}));
  EXPECT_EQ(log.lines, std::vector<std::string>{"Enabling non-existant link"});
  // Links are removed by receiver here: the one from a to b goes although it is disabled, and the
  // one to c remains.
  Dispatcher().Remove_Links(&b);
  EXPECT_EQ(Dispatcher().Link_Count(), 1);
}

// A pane that dispatches again, for the same component, while it handles a dispatch causes no
// second round; a dispatch of another component meanwhile is delivered.
TEST_F(Dispatching, ADispatchProvokedByItsOwnDeliveryIsDropped) {
  Dispatcher().Add_Link(&a, &b, 0);
  Dispatcher().Add_Link(&b, &c, 0);
  // While key 7 is being delivered, a is active, so key 8 is dropped. Key 9 goes out for b, which
  // is not active, and reaches C.
  on_receive = [this](TScript_Control* pane, const TDispatch_Script_Record&) {
    if (pane != &b) return;
    Dispatcher().Dispatch(&a, dispatch_from(&a, 0, 8));
    Dispatcher().Dispatch(&b, dispatch_from(&b, 0, 9));
  };
  Dispatcher().Dispatch(&a, dispatch_from(&a, 0, 7));
  EXPECT_EQ(received, (std::vector<std::string>{"B kind 0 key 7", "C kind 0 key 9"}));
  EXPECT_FALSE(Dispatcher().Is_Dispatching(&a));
}

TEST_F(Dispatching, AReceiversExceptionLeavesTheActiveListAsBefore) {
  Dispatcher().Add_Link(&a, &b, 0);
  on_receive = [](TScript_Control*, const TDispatch_Script_Record&) { throw std::runtime_error("failed"); };
  EXPECT_THROW(Dispatcher().Dispatch(&a, dispatch_from(&a, 0)), std::runtime_error);
  EXPECT_FALSE(Dispatcher().Is_Dispatching(&a));
  // The exception must also unwind the receiver's nesting count, not just the list of active
  // senders.
  EXPECT_EQ(b.Nesting_Count(), 0);
  on_receive = nullptr;
  // The failed delivery was noted before the hook threw, so its line is cleared to let the count
  // of 1 prove that a can dispatch again.
  received.clear();
  Dispatcher().Dispatch(&a, dispatch_from(&a, 0));
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(Dispatching, TheDeliveredRecordNamesTheReceiverAsSender) {
  Dispatcher().Add_Link(&a, &b, 0);
  TScript_Control* sender = nullptr;
  TDispatch seen;
  on_receive = [&](TScript_Control*, const TDispatch_Script_Record& record) {
    sender = record.Sender;
    // The dispatch is copied so that it can be checked after delivery has ended.
    seen = record.Dispatch;
  };
  TDispatch dispatch;
  // Paragraph, offset and key get different numbers, so a mix-up between them shows.
  Make_Dispatch(&a, -1, foundation::DK_Map, dispatch, 12, 0, {1, 2, 3, 4}, "Jericho", 5, 6);
  Dispatcher().Dispatch(&a, dispatch);
  // The record's sender is the receiving pane; where the dispatch came from is found in its
  // Source.
  EXPECT_EQ(sender, &b);
  EXPECT_EQ(seen.Source, &a);
  EXPECT_EQ(seen.Work, -1);
  EXPECT_EQ(seen.Paragraph, 12);
  EXPECT_EQ(seen.Text, "Jericho");
  EXPECT_EQ(seen.Offset, 5u);
  EXPECT_EQ(seen.Key, 6u);
  EXPECT_EQ(seen.Reference, (std::array<uint32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(Dispatcher().Get_Context_Text(Topic_Text), "Jericho");
}

TEST_F(Dispatching, ContextTextsOutsideTheTableAreRefused) {
  EXPECT_THROW(Dispatcher().Get_Context_Text(6), std::out_of_range);
  EXPECT_THROW(Dispatcher().Set_Context_Text(-1, "x"), std::out_of_range);
  Dispatcher().Set_Context_Text(Word_Text, "grace");
  EXPECT_EQ(Dispatcher().Get_Context_Text(Word_Text), "grace");
}

// With the engine's Bible information: a Bible dispatch without a work of its own updates the
// current reference text.
class Engine_Dispatching : public Dispatching {
 protected:
  // The engine must be in use before the managers are created, and the destructor undoes the two
  // in reverse order.
  Engine_Dispatching() {
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Engine_Dispatching() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // As a member it is built before the constructor body asks for the engine and destroyed after
  // the destructor body has let it go.
  Tengine_test_environment env;
};

TEST_F(Engine_Dispatching, ABibleDispatchUpdatesTheReferenceText) {
  const uint32_t key = app_core::Parse_Bible_Reference("John 3:16");
  const std::string expected = app_core::Bible_Reference_Text(key);
  // If the reference did not parse, both sides of the later comparison could be the same useless
  // text, so the test stops here.
  ASSERT_NE(expected.find("3:16"), std::string::npos) << expected;
  for (int32_t work : {-2, -1}) {
    // Clearing the text keeps the round for work -1 from passing on what the round for -2 left
    // behind.
    Dispatcher().Set_Context_Text(Reference_Text, "");
    TDispatch dispatch;
    Make_Dispatch(nullptr, work, foundation::DK_Bible, dispatch, -1, 0, {}, "", 0, key);
    // There is no sender and no link, so the text changes even though no pane receives anything.
    Dispatcher().Dispatch(nullptr, dispatch);
    EXPECT_EQ(Dispatcher().Get_Context_Text(Reference_Text), expected) << work;
  }
  EXPECT_EQ(Dispatcher().Get_Context_Text(Book_Text), "");
}

// Which context text a dispatch without a work of its own changes, by kind.
TEST_F(Engine_Dispatching, ContextTextsByKind) {
  const uint32_t key = app_core::Parse_Bible_Reference("John 3:16");
  const std::string verse = app_core::Bible_Reference_Text(key);
  using namespace foundation;
  // Every row carries the same verse key, so rows that change nothing show that a key alone is not
  // enough. The encyclopedia changes the topic only when the dispatch has text, and a song text
  // changes none even with text.
  struct Tcase {
    uint8_t kind;
    std::string text;  // the dispatch's text
    int32_t changed;   // the context text that changes, -1 none
    std::string expected;
  } cases[] = {
      {DK_Interlinear, "", Reference_Text, verse},
      {DK_Treasury, "", Reference_Text, verse},
      {DK_Commentary_Verse, "", Reference_Text, ""},
      {DK_Book, "", -1, ""},
      {DK_Lexicon, "", -1, ""},
      {DK_Dictionary, "", -1, ""},
      {DK_Encyclopedia, "Abraham", Topic_Text, "Abraham"},
      {DK_Encyclopedia, "", -1, ""},
      {DK_Timeline, "Exodus", Topic_Text, "Exodus"},
      {DK_Photo, "", -1, ""},
      {DK_Song_Text, "Hymn", -1, ""},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(Data_Kind_Name(c.kind));
    // A filler other than the empty string separates a text that was emptied, as the commentary
    // verse row expects, from one that was left alone.
    for (int32_t i = 0; i < CONTEXT_TEXT_COUNT; ++i) Dispatcher().Set_Context_Text(i, "before");
    TDispatch dispatch;
    Make_Dispatch(nullptr, -1, c.kind, dispatch, -1, 0, {}, c.text, 0, key);
    Dispatcher().Dispatch(nullptr, dispatch);
    for (int32_t i = 0; i < CONTEXT_TEXT_COUNT; ++i)
      EXPECT_EQ(Dispatcher().Get_Context_Text(i), i == c.changed ? c.expected : "before") << i;
  }
}

}  // namespace

namespace {

using namespace app_script;

// A pane that refuses every change it is asked about.
class Trefusing final : public road_test::Trecording_control {
 public:
  using Trecording_control::Trecording_control;
  bool Refuses_Change() const override { return true; }
};

// Panes are asked in the order their links were made. B lets the change through, the second pane
// refuses, and C is never asked, so heard has two lines.
TEST_F(Dispatching, ATestDispatchStopsAtTheFirstPaneThatRefuses) {
  Trefusing refusing("refusing", heard);
  Dispatcher().Add_Link(&a, &b, 0);
  Dispatcher().Add_Link(&a, &refusing, 0);
  Dispatcher().Add_Link(&a, &c, 0);
  TDispatch dispatch;
  Make_Dispatch_With_Flag(&a, -1, 0, dispatch, 3, 0, {}, "", 0, 5);
  Dispatcher().Test_Dispatch(&a, dispatch);
  EXPECT_EQ(heard, (std::vector<std::string>{"B 80 nesting 1 stack (-1,80)", "refusing 80 nesting 1 stack (-1,80)"}));
  // Stopping early must still take the sender off the active list, or its next dispatch would be
  // dropped.
  EXPECT_FALSE(Dispatcher().Is_Dispatching(&a));
}

TEST_F(Dispatching, SetAndFocusCarriesTheKeyAsOffsetOnLinkKind1) {
  TDispatch seen;
  // This replaces the fixture's recording action on b, so nothing is added to received.
  b.action = [&](int32_t code, TScript_Cell& cell) {
    if (code == 92) seen = reinterpret_cast<const TDispatch_Script_Record*>(cell)->Dispatch;
  };
  // The call is made on the receiving pane with the sender as argument, and no link is needed. The
  // single value 42 must arrive as both key and offset.
  b.Send_Set_And_Focus(&a, 3, 42, foundation::DK_Bible);
  EXPECT_EQ(seen.Source, &a);
  EXPECT_EQ(seen.Work, 3);
  EXPECT_EQ(seen.Key, 42u);
  EXPECT_EQ(seen.Offset, 42u);
  EXPECT_EQ(seen.Paragraph, 0);
  EXPECT_EQ(seen.Link_Kind, 1);
  EXPECT_EQ(seen.Kind, foundation::DK_Bible);
}

// What the macro statement EXECUTE reports for a command's cell: the contents text, and the work,
// kind and key of a translated key or a pathmark answer, the key as its reference text in quotes
// unless the work is -1 or the kind 0.
TEST_F(Engine_Dispatching, CommandResultTexts) {
  const int32_t john = int32_t(app_core::Parse_Bible_Reference("John 3:16"));
  const int32_t next = int32_t(app_core::Parse_Bible_Reference("John 3:17"));
  const std::string verse = "\"" + app_core::Bible_Reference_Text(uint32_t(john)) + "\"";
  const std::string next_verse = "\"" + app_core::Bible_Reference_Text(uint32_t(next)) + "\"";
  ASSERT_NE(verse.find("3:16"), std::string::npos) << verse;
  const char contents[] = "In the beginning";
  // Work -1 prints the key as the number 77, while the next record's work -2 prints its key as a
  // quoted verse. With kind 0 the number stays even for work -2.
  TTranslate_Key_Record numbered{-1, foundation::DK_Bible, 77, 0};
  TTranslate_Key_Record translated{-2, foundation::DK_Bible, john, 0};
  TTranslate_Key_Record unknown_kind{-2, 0, 5, 0};
  TPathmark_Reference_Info answered;
  answered.Work = -2;
  answered.Kind = foundation::DK_Bible;
  answered.Key = uint32_t(john);
  answered.Target_Kind = foundation::DK_Bible;
  answered.Target_Key = uint32_t(next);
  TPathmark_Reference_Info unanswered;
  // The key lies above 2147483647, the largest signed 32-bit value, so the row fails if it is
  // printed as signed.
  unanswered.Key = 4000000000u;
  // A cell carries an address as a number, so the records above must outlive the table that refers
  // to them.
  const auto cell = [](const void* p) { return reinterpret_cast<TScript_Cell>(p); };
  const struct Tcase {
    int32_t number;
    TScript_Cell cell;
    std::string text;
  } cases[] = {
      {4, cell(contents), contents},
      {4, 0, ""},
      {53, cell(&numbered), ", DK_Bible, 77"},
      {53, cell(&translated), ", DK_Bible, " + verse},
      {53, cell(&unknown_kind), ", DK_Unknown, 5"},
      {53, 0, ""},
      {60, cell(&answered), ", DK_Bible, " + verse + "; DK_Bible, " + next_verse},
      {60, cell(&unanswered), ", DK_Unknown, 4000000000; DK_Unknown, 0"},
      {7, cell(&numbered), ""},
      {144, cell(contents), ""},
  };
  // Both works used leave the place before the first comma empty. Number 60 adds the target's kind
  // and key after a semicolon, a zero cell gives no text, and numbers 7 and 144 give none even
  // with a filled cell.
  for (const Tcase& c : cases) EXPECT_EQ(Command_Result_Text(c.number, c.cell), c.text) << c.number;
}

}  // namespace
