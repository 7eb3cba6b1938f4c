// Panes that follow each other: a pane's key changes go out as dispatch records, arrive at the
// linked panes (and the pane's own child panes) as Script_Dispatcher, and a change may first be
// put to the linked panes as Script_Test_Dispatch, where any of them may refuse it.
//
// Which dispatch moves a pane:
//   - it applies when its work is the pane's, negative (the sender's own), or the pane does not
//     keep to its own work;
//   - a pane without a template, or whose work offers its template's kind (the footnote kind for
//     a subordinate pane), follows any key: it switches to the dispatch's work when that is
//     another catalogue work offering the pane's kind, and its editor goes to the key, carried
//     over to the pane's kind (a Bible verse to the commentary note that covers it);
//   - any other pane follows only a dispatch of its own kind, a commentary pane (DK_Commentary)
//     also one of the book, chapter and verse commentary kinds: its key value is set.
// A refusal of a linked pane is asked for every such move, not only for a change of work, so that
// a pane that holds unsaved changes keeps the others where they are.
#include <QWidget>
#include <optional>
#include <vector>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/key_conversion.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/iterator.h"
#include "app_display/fake_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

using namespace foundation;

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

bool valid_work(int32_t work) { return work >= 0 && work < app_core::Reference_Work_List().Count(); }

// Whether the catalogue work offers the kind; false for a work outside the catalogue.
bool work_has(int32_t work, uint8_t kind) { return valid_work(work) && app_core::Work_Has_Data_Kind(work, kind); }

bool commentary_kind(uint8_t kind) { return kind >= DK_Commentary && kind <= DK_Commentary_Verse; }

// The registered template of the pane; nullptr for a pane without one.
const TScript_Class* template_of(const TVLDR_Control& pane) {
  const TScript_Class* found = pane.Script_Class();
  return found && found->Base_Code != 0 ? found : nullptr;
}

// The editor content with its data source; nullptr when the pane shows something else.
display::TAbstract_Virtual_Editor* source_editor(const TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor || !editor->Virtual_Editor().Get_Data_Source()) return nullptr;
  return &editor->Virtual_Editor();
}

// One round of a dispatch: from the first pane that sends or receives it until that pane is done,
// every pane handles it once, however the links loop (the dispatcher walks the sender's links
// again for every pane that passes the dispatch on).
struct Tround_state {
  int32_t depth = 0;
  std::vector<const TVLDR_Control*> visited;
};
Tround_state& round_state() {
  static Tround_state state;
  return state;
}
class Tround {
 public:
  explicit Tround(const TVLDR_Control* pane) {
    ++round_state().depth;
    if (!visited(pane)) round_state().visited.push_back(pane);
  }
  ~Tround() {
    if (--round_state().depth == 0) round_state().visited.clear();
  }
  Tround(const Tround&) = delete;
  Tround& operator=(const Tround&) = delete;
  static bool visited(const TVLDR_Control* pane) {
    for (const TVLDR_Control* seen : round_state().visited)
      if (seen == pane) return true;
    return false;
  }
};

// The verse commentary note of the work that covers the verse, else the nearest one before it
// (the first note when there is none before); -1 when the work has no verse commentary.
int32_t note_at_or_before(int32_t work, uint32_t verse) {
  if (!valid_work(work)) return -1;
  int32_t key = app_core::Commentary_Key_For_Text(work, app_core::Bible_Reference_Text(verse));
  if (key < 0) return -1;
  const app_core::TReference_Work_Info& info = *app_core::Reference_Work_List().Get_Item(work);
  // The search stops beside the verse, on an entry of the work's range table that need not hold a
  // note: the notes before it are taken until one holds text and starts at or before the verse.
  for (int32_t step = 0; step < 64; ++step) {
    if (info.Has_Data(DK_Commentary_Verse, uint32_t(key)) &&
        app_core::Parse_Bible_Reference(info.Verse_Range_Text(uint32_t(key))) <= verse)
      break;
    const uint32_t prior = info.Prior_Key(DK_Commentary_Verse, uint32_t(key));
    if (prior == NO_KEY) break;
    key = int32_t(prior);
  }
  return key;
}

// Sends the dispatch to the pane as its command carries it.
void deliver(TVLDR_Control& pane, const TDispatch& d, bool test) {
  if (test)
    pane.Send_Test_Dispatch(d.Source, d.Work, d.Flag, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind, d.Kind);
  else
    pane.Send_Dispatcher(d.Source, d.Work, d.Paragraph, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind, d.Kind);
}

}  // namespace

uint8_t TVLDR_Control::Template_Kind() const {
  const TScript_Class* found = template_of(*this);
  return found && found->Data_Kind != 0 ? found->Data_Kind : Data_Kind;
}

void TVLDR_Control::Send_Key_Changed(bool answer_wanted) {
  if (answer_wanted) Dispatch_Key_Change();
  TScript_Control::Send_Key_Changed(answer_wanted);
}

void TVLDR_Control::Send_Dispatcher(QWidget* source, int32_t work, int32_t paragraph,
                                    const std::array<uint32_t, 4>& reference, const std::string& text,
                                    uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind) {
  if ((Flags & PANE_IN_DISPATCHER) || Tround::visited(this)) return;
  Tround round(this);
  Flags |= PANE_IN_DISPATCHER;
  struct Tclear {
    uint8_t& flags;
    ~Tclear() { flags &= uint8_t(~PANE_IN_DISPATCHER); }
  } clear{Flags};
  TScript_Control::Send_Dispatcher(source, work, paragraph, reference, text, offset, key, link_kind, kind);
}

void TVLDR_Control::Dispatch_Key_Change() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (!editor || !valid_work(work_index_)) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  Editor_Offset = ve.Get_Caret_Position();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  if (!source) return;
  // The key the editor's caret stands on (its source may have read further ahead).
  const int32_t key = int32_t(ve.Get_Caret_Key());
  Editor_Key = key;
  const uint8_t kind = source->Get_Data_Kind();
  if ((key == Last_Dispatched_Key && kind != DK_Commentary_Verse) || !Query_Change(true)) return;
  Last_Dispatched_Key = key;
  TDispatch dispatch;
  if (kind == DK_Commentary_Verse) {
    const int32_t verse = app_core::Convert_Key_Kind(work_index_, kind, key, -1, DK_Bible);
    Make_Dispatch(this, -2, DK_Bible, dispatch, -1, DISPATCH_MOVE, {}, "", 0, uint32_t(verse));
  } else {
    Make_Dispatch(this, work_index_, kind, dispatch, -1, DISPATCH_MOVE, {}, "", 0, uint32_t(key));
  }
  Forward_Dispatch(dispatch);
}

void TVLDR_Control::Key_Changed(bool flag) {
  const int32_t key = Pane_Key();
  if (flag) {
    Update_Current_Context(false);
    if (!(Flags & PANE_ACTIVATING)) Hide_Window_Choice_Pane(this);
    // An editor's key goes out when the pane sends the command (Dispatch_Key_Change), refused or
    // not; the pane's own key, which may lag behind the editor's, is not sent after it.
    if (key != -1 && Data_Kind != 0 && valid_work(work_index_) && !source_editor(*this)) {
      TDispatch dispatch;
      Make_Dispatch(this, work_index_, Data_Kind, dispatch, -1, DISPATCH_MOVE, {}, "", 0, uint32_t(key));
      Forward_Dispatch(dispatch);
    }
  }
  // The popup panel follows the pane's key.
  if (Popup_Panel() && (Popup_Target_Key != key || Popup_Target_Work != work_index_))
    Show_In_Popup_Panel(key, Data_Kind, false, -1);
}

bool TVLDR_Control::Dispatch_Moves_Pane(const TDispatch& d) const {
  if ((Flags & PANE_ACTIVATING) && d.Link_Kind == DISPATCH_SEARCH_HIT) return false;
  if (!(d.Work == work_index_ || d.Work < 0 || !Own_Work_Only)) return false;
  const uint8_t kind = Template_Kind();
  const uint8_t wanted = Subordinate() ? uint8_t(DK_Footnote) : kind;
  if (!template_of(*this) || work_has(work_index_, wanted)) return d.Key != NO_KEY;
  return d.Kind == kind || (kind == DK_Commentary && commentary_kind(d.Kind) && d.Kind != DK_Commentary);
}

void TVLDR_Control::Receive_Dispatch(const TDispatch& d) {
  if (Dispatch_Moves_Pane(d)) Follow_Dispatch(d);
  Forward_Dispatch(d);
}

void TVLDR_Control::Follow_Dispatch(const TDispatch& d) {
  const uint8_t kind = Template_Kind();
  const uint8_t wanted = Subordinate() ? uint8_t(DK_Footnote) : kind;
  if (template_of(*this) && !work_has(work_index_, wanted)) {
    // A pane whose work does not offer its template's kind keeps only the key.
    if (!template_of(*this)->Key_Box) Store_Key_Value(int32_t(d.Key));
    if (d.Link_Kind == DISPATCH_MOVE && Focus_On_Dispatch) Request_Focus();
    return;
  }
  // Another work: only one that offers what the pane shows (a Bible verse never turns a
  // commentary pane into a Bible pane).
  if (d.Work >= 0 && d.Work != work_index_ && work_has(d.Work, kind)) {
    if (!Query_Change(false)) return;
    Set_Pane_Reference_Work(d.Work);
    if (const TScript_Class* found = template_of(*this); found && found->Work_Box) Send_Set_Reference_Work();
  }
  display::TAbstract_Virtual_Editor* ve = source_editor(*this);
  if (!ve) return;
  const uint8_t shown_kind = ve->Get_Data_Source()->Get_Data_Kind();
  // The key in the pane's own terms: the template's translation, else the key carried over
  // between the kinds.
  int32_t key = int32_t(d.Key);
  if (d.Link_Kind != DISPATCH_SEARCH_HIT) {
    key = Send_Translate_Key(d.Work, d.Kind, int32_t(d.Key));
    if (key == int32_t(d.Key) && d.Kind != shown_kind && shown_kind != 0) {
      const int32_t from_work = d.Work < 0 ? -1 : d.Work;
      if (shown_kind == DK_Commentary_Verse && app_core::Is_Bible_Related_Kind(d.Kind)) {
        const int32_t verse = app_core::Convert_Key_Kind(from_work, d.Kind, key, -1, DK_Bible);
        key = verse < 0 ? -1 : note_at_or_before(work_index_, uint32_t(verse));
      } else {
        key = app_core::Convert_Key_Kind(from_work, d.Kind, key, work_index_, shown_kind);
      }
    }
  }
  if (key < 0) return;
  if (kind == DK_Book) return;
  if (kind == DK_Bible || commentary_kind(kind)) {
    if (ve->Key_Out_Of_Range(uint32_t(key))) return;
  }
  if (!Query_Change(false)) return;
  ve->Set_Key(uint32_t(key));
  Stored_Key = int32_t(ve->Get_Caret_Key());
  Last_Dispatched_Key = Stored_Key;
  Set_Pane_Key(app_core::Reference_Text_For_Kind(d.Work < 0 ? work_index_ : d.Work, d.Kind, int32_t(d.Key)));
  if (d.Reference != std::array<uint32_t, 4>{}) {
    // A dispatch that names a tag: the editor marks it at the key (a search hit's mark is left to
    // the window's hit list).
    if (d.Link_Kind != DISPATCH_SEARCH_HIT && Query_Change(false))
      ve->Focus_Tag(uint32_t(key), Ttag{Ttag_type(d.Reference[0]), d.Reference[1], d.Reference[2], d.Reference[3]});
  } else if (d.Paragraph >= 0 && !(kind == DK_Book && d.Link_Kind != DISPATCH_SEARCH_HIT) && d.Offset > 0) {
    ve->Set_Caret_Position(int32_t(d.Offset));
  }
  if (Focus_On_Dispatch) Request_Focus();
}

void TVLDR_Control::Test_Dispatch(TScript_Control* asking, const TDispatch& d) {
  if (Test_Guard) return;
  if (Dispatch_Moves_Pane(d)) {
    Send_Change_Reference(d.Flag != 0);
    if (Change_Action == caNone) {
      if (auto* pane = dynamic_cast<TVLDR_Control*>(asking)) pane->Change_Action = caNone;
      if (auto* pane = dynamic_cast<TVLDR_Control*>(d.Source); pane && pane != asking) pane->Change_Action = caNone;
      return;
    }
  }
  Test_Guard = true;
  struct Tclear {
    bool& guard;
    ~Tclear() { guard = false; }
  } clear{Test_Guard};
  Forward_Dispatch(d);
}

void TVLDR_Control::Forward_Dispatch(const TDispatch& d) {
  const bool test = Test_Guard;
  std::optional<Tround> round;
  if (!test) round.emplace(this);
  for (int32_t i = 0; i < Child_Pane_Count(); ++i) {
    TVLDR_Control* child = Child_Pane(i);
    if (!child || child == d.Source) continue;
    deliver(*child, d, test);
  }
  if (!Dispatcher_Exists()) return;
  if (test)
    Dispatcher().Test_Dispatch(this, d);
  else
    Dispatcher().Dispatch(this, d);
}

void TVLDR_Control::Get_Position(TPane_Position& position) {
  position.Place.Work = work_index_;
  position.Place.Kind = 0;
  position.Place.Key = 0;
  position.Place.Tag = {};
  position.Place.Caret = 0;
  position.Target = TPane_Position::TTarget{};
  position.Context.Work = work_index_;
  position.Context.Kind = 0;
  position.Context.Key = 0;
  position.Context.Tag = {};
  position.Context.Zero = 0;
  QWidget* content = Content();
  if (auto* pane = dynamic_cast<TVLDR_Control*>(content)) {
    // A pane inside answers for itself: its focused child pane, else the content pane.
    auto* focused = dynamic_cast<TVLDR_Control*>(pane->Current_Focus_Child());
    (focused ? focused : pane)->Get_Position(position);
    return;
  }
  display::TAbstract_Virtual_Editor* ve = source_editor(*this);
  if (!ve) {
    position.Context.Key = position.Place.Key;
    return;
  }
  if (dynamic_cast<display::TFake_Iterator*>(ve->Get_Data_Source()) &&
      app_core::Kinds_Compatible(Data_Kind, DK_Commentary)) {
    // A pane that shows no stored text of its own stands at the verse of its reference text.
    position.Place.Kind = DK_Bible;
    position.Place.Key = int32_t(app_core::Parse_Bible_Reference(Reference_Text));
    position.Context.Kind = DK_Commentary;
    position.Context.Key = valid_work(work_index_)
                               ? app_core::Reference_Work_List().Get_Item(work_index_)->Key_Of_Text(Reference_Text, DK_Commentary)
                               : -1;
    return;
  }
  position.Place.Kind = Data_Kind;
  position.Place.Key = int32_t(ve->Get_Caret_Key());
  position.Place.Caret = ve->Get_Caret_Position();
  int32_t distance = 0;
  display::TTag tag{};
  ve->Tag_Before_Caret(distance, tag);
  position.Place.Tag = {uint32_t(tag.type), tag.value, tag.offset, tag.reference_work_id};
  position.Context.Tag = position.Place.Tag;
  position.Context.Kind = Data_Kind;
  position.Context.Key = position.Place.Key;
}

void TVLDR_Control::Answer_Pathmark_Query(TPathmark_Reference_Info& info) {
  if (Popup_Owner) {
    Popup_Owner->Answer_Pathmark_Query(info);
    if (Subordinate() && Pane_Key() >= 0) info.Key = uint32_t(Pane_Key());
    return;
  }
  TPane_Position position;
  Get_Position(position);
  info.Work = position.Place.Work;
  info.Kind = position.Place.Kind;
  info.Key = uint32_t(position.Place.Key);
  info.Target_Kind = position.Target.Kind;
  info.Target_Key = uint32_t(position.Target.Key);
}

void TVLDR_Control::Follow_Reference() {
  if (Popup_Panel()) Show_In_Popup_Panel(Pane_Key(), Data_Kind, false, -1);
  const TScript_Id bound = Get_Command_Binding(Script_Set_Reference);
  if (bound.Category != -1 || bound.Number != -1) return;
  display::TAbstract_Virtual_Editor* ve = source_editor(*this);
  const int32_t key = Pane_Key();
  if (!ve || key < 0 || int32_t(ve->Get_Caret_Key()) == key) return;
  ve->Set_Key(uint32_t(key));
}

}  // namespace app_script
