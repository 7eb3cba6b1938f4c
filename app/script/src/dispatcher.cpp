/*
 * Passes a change of place in one pane on to the panes linked to it. Links are kept in four
 * parallel lists, and a dispatch walks them, picks those that match its source and link kind, and
 * sends the record to the script control at or above each target. A stack of the components now
 * sending keeps linked panes from answering each other without end. Each dispatch also refreshes
 * the context texts, which hold the last reference, word, topic and so on. Create_Dispatcher must
 * run before Dispatcher is called, which throws when there is none.
 */
#include "app_script/dispatcher.h"

#include <memory>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_flags.h"
#include "app_script/script_control.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

using namespace foundation;

// The one dispatcher of the program, owned here from Create_Dispatcher to Free_Dispatcher.
std::unique_ptr<TDispatcher> dispatcher_;

// The script control that receives what is sent to the widget: the widget or its nearest parent
// that is one.
TScript_Control* script_control_of(QWidget* widget) {
  // The walk begins with the widget itself, so a link straight to a script control ends there at
  // once.
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* control = dynamic_cast<TScript_Control*>(w)) return control;
  return nullptr;
}

// Puts a component on the active list for one delivery and takes it off again on every path.
class Tactive_entry {
 public:
  Tactive_entry(std::vector<QObject*>& active, QObject* component) : active_(active) { active_.push_back(component); }
  ~Tactive_entry() {
    // Clear may empty the list while a delivery is still running, and popping an empty vector is
    // undefined.
    if (!active_.empty()) active_.pop_back();
  }
  // A copy would take off a second entry, one that belongs to an outer delivery.
  Tactive_entry(const Tactive_entry&) = delete;
  Tactive_entry& operator=(const Tactive_entry&) = delete;

 private:
  std::vector<QObject*>& active_;
};

}  // namespace

// Fills all the fields it is given but leaves Flag as it was in the record;
// Make_Dispatch_With_Flag sets that too.
void Make_Dispatch(QWidget* source, int32_t work, uint8_t kind, TDispatch& dispatch, int32_t paragraph,
                   uint8_t link_kind, const std::array<uint32_t, 4>& reference, const std::string& text,
                   uint32_t offset, uint32_t key) {
  dispatch.Source = source;
  dispatch.Work = work;
  dispatch.Kind = kind;
  dispatch.Paragraph = paragraph;
  dispatch.Link_Kind = link_kind;
  dispatch.Reference = reference;
  dispatch.Text = text;
  dispatch.Offset = offset;
  dispatch.Key = key;
}

void Make_Dispatch_With_Flag(QWidget* source, int32_t work, uint8_t kind, TDispatch& dispatch, uint8_t flag,
                             uint8_t link_kind, const std::array<uint32_t, 4>& reference, const std::string& text,
                             uint32_t offset, uint32_t key) {
  // The flag form carries no paragraph, so -1 is stored in its place.
  Make_Dispatch(source, work, kind, dispatch, -1, link_kind, reference, text, offset, key);
  dispatch.Flag = flag;
}

TDispatcher::~TDispatcher() { Clear(); }

// A new link starts enabled. Adding the same source, target and kind again does nothing, so a link
// that was disabled stays disabled.
void TDispatcher::Add_Link(QWidget* from, QWidget* to, uint8_t kind) {
  if (from == to) {
    app_core::Log_Error(Msg_Attempting_To_Create_A_Self_478());
    return;
  }
  if (Find_Link(from, to, kind) >= 0) return;
  // The four lists share one index and must grow and shrink together.
  link_targets_.push_back(to);
  link_disabled_.push_back(false);
  link_sources_.push_back(from);
  link_kinds_.push_back(kind);
}

// All three parts must be equal. A kind of 0 stands only for itself here, while in Matches a link
// of kind 0 takes every kind.
int32_t TDispatcher::Find_Link(QWidget* from, QWidget* to, uint8_t kind) const {
  for (size_t i = 0; i < link_targets_.size(); ++i)
    if (link_sources_[i] == from && link_targets_[i] == to && link_kinds_[i] == kind) return int32_t(i);
  return -1;
}

// The link keeps its place in the lists and is only skipped by Matches; a link that does not exist
// is logged and nothing changes.
void TDispatcher::Disable_Link(QWidget* from, QWidget* to, uint8_t kind) {
  const int32_t link = Find_Link(from, to, kind);
  if (link < 0)
    app_core::Log_Error(Msg_Disabling_Non_Existant_Link_269());
  else
    link_disabled_[size_t(link)] = true;
}

void TDispatcher::Enable_Link(QWidget* from, QWidget* to, uint8_t kind) {
  const int32_t link = Find_Link(from, to, kind);
  if (link < 0)
    app_core::Log_Error(Msg_Enabling_Non_Existant_Link_279());
  else
    link_disabled_[size_t(link)] = false;
}

// Drops the links in which the control is the source or the target, so that no list keeps a
// pointer to a control that is going away.
void TDispatcher::Remove_Links(QWidget* control) {
  if (app_core::Shutting_Down) return;
  // Walked from the end, since erasing an entry moves only those behind it, which have been looked
  // at already.
  for (size_t i = link_targets_.size(); i-- > 0;) {
    if (link_sources_[i] != control && link_targets_[i] != control) continue;
    link_targets_.erase(link_targets_.begin() + ptrdiff_t(i));
    link_disabled_.erase(link_disabled_.begin() + ptrdiff_t(i));
    link_sources_.erase(link_sources_.begin() + ptrdiff_t(i));
    link_kinds_.erase(link_kinds_.begin() + ptrdiff_t(i));
  }
}

// The list holds the components whose deliveries are under way, the innermost last.
bool TDispatcher::Is_Dispatching(QObject* component) const {
  for (QObject* active : active_)
    if (active == component) return true;
  return false;
}

const std::string& TDispatcher::Get_Context_Text(int32_t index) const {
  if (index < 0 || index >= CONTEXT_TEXT_COUNT) throw std::out_of_range("Context text index out of range");
  return context_texts_[size_t(index)];
}

void TDispatcher::Set_Context_Text(int32_t index, const std::string& text) {
  if (index < 0 || index >= CONTEXT_TEXT_COUNT) throw std::out_of_range("Context text index out of range");
  if (context_texts_[size_t(index)] != text) context_texts_[size_t(index)] = text;
}

// Chooses the context text by the data kind of the dispatch. A kind without a case, or one whose
// text cannot be formed, leaves the earlier text standing.
void TDispatcher::Update_Context_Texts(const TDispatch& dispatch) {
  int32_t w = dispatch.Work;
  if (w < 0) {
    // A dispatch without a work takes the one its source pane shows, if it has one.
    if (auto* source = dynamic_cast<TScript_Control*>(dispatch.Source)) {
      int32_t pane_work = -1;
      if (source->Pane_Work(pane_work)) w = pane_work;
    }
  }
  // A work that lacks the kind counts as no work. With -2 the book, word and lexicon texts are
  // left alone, while the verse and chapter texts are still formed from the key.
  if (w >= 0 && (dispatch.Kind == 0 || !app_core::Work_Has_Data_Kind(w, dispatch.Kind))) w = -2;
  const int32_t key = int32_t(dispatch.Key);
  switch (dispatch.Kind) {
    case DK_Bible:
    case DK_Commentary_Verse:
    case DK_Interlinear:
    case DK_Treasury:
      Set_Context_Text(Reference_Text, app_core::Reference_Text_For_Kind(w, dispatch.Kind, key));
      break;
    case DK_Book:
      if (w >= 0) Set_Context_Text(Book_Text, app_core::Reference_Text_For_Kind(w, dispatch.Kind, key));
      break;
    case DK_Commentary_Chapter:
      Set_Context_Text(Chapter_Text, app_core::Reference_Text_For_Kind(w, dispatch.Kind, key));
      break;
    case DK_Dictionary:
      if (w >= 0) Set_Context_Text(Word_Text, app_core::Key_Text_Of_Index(w, key));
      break;
    case DK_Encyclopedia:
      // Without a usable work the topic falls back on the text the dispatch carries.
      if (w >= 0)
        Set_Context_Text(Topic_Text, app_core::Reference_Text_For_Kind(w, dispatch.Kind, key));
      else if (!dispatch.Text.empty())
        Set_Context_Text(Topic_Text, dispatch.Text);
      break;
    case DK_Lexicon:
      if (w >= 0) Set_Context_Text(Lexicon_Text, app_core::Reference_Text_For_Kind(w, dispatch.Kind, key));
      break;
    case DK_Map:
    case DK_Photo:
    case DK_Timeline:
      if (!dispatch.Text.empty()) Set_Context_Text(Topic_Text, dispatch.Text);
      break;
    default:
      break;
  }
}

// A link of kind 0 takes every dispatch and a dispatch of link kind 4 passes every link; otherwise
// the kinds must be equal. So a link of kind 2 takes dispatches of kind 2 and 4 but not 3.
bool TDispatcher::Matches(int32_t link, const TDispatch& dispatch) const {
  const uint8_t kind = link_kinds_[size_t(link)];
  if (kind != 0 && kind != dispatch.Link_Kind && dispatch.Link_Kind != 4) return false;
  // A dispatch without a source skips these tests and so reaches disabled links and the links of
  // every source.
  if (dispatch.Source) {
    if (link_disabled_[size_t(link)]) return false;
    QWidget* from = link_sources_[size_t(link)];
    if (from && from != dispatch.Source) return false;
  }
  return true;
}

// The context texts are brought up to date first, even when there are no links or the component is
// already sending.
void TDispatcher::Dispatch(QObject* component, const TDispatch& dispatch) {
  Update_Context_Texts(dispatch);
  if (link_targets_.empty() || Is_Dispatching(component)) return;
  // A delivery may add or remove links: the walk goes by index over the lists as they are then.
  for (int32_t i = 0; i < Link_Count(); ++i) {
    if (!Matches(i, dispatch)) continue;
    QWidget* link_target = link_targets_[size_t(i)];
    TScript_Control* target = script_control_of(link_target);
    // A target that is itself sending is passed over: when A sends to B and B answers with a
    // dispatch of its own, A does not get it back.
    if (!target || Is_Dispatching(target)) continue;
    // The hook gets the linked widget too, which may be a child of the control that receives the
    // delivery.
    if (On_Before_Delivery) On_Before_Delivery(*this, target, dispatch, link_target);
    Tactive_entry entry(active_, component);
    target->Send_Dispatcher(dispatch.Source, dispatch.Work, dispatch.Paragraph, dispatch.Reference, dispatch.Text,
                            dispatch.Offset, dispatch.Key, dispatch.Link_Kind, dispatch.Kind);
  }
}

// Asks the linked controls whether they accept a change before it is made. Unlike Dispatch it
// leaves the context texts alone, calls no hook and also asks targets that are sending.
void TDispatcher::Test_Dispatch(TScript_Control* control, const TDispatch& dispatch) {
  if (link_targets_.empty() || Is_Dispatching(control)) return;
  for (int32_t i = 0; i < Link_Count(); ++i) {
    if (!Matches(i, dispatch)) continue;
    TScript_Control* target = script_control_of(link_targets_[size_t(i)]);
    if (!target) continue;
    Tactive_entry entry(active_, control);
    target->Send_Test_Dispatch(dispatch.Source, dispatch.Work, dispatch.Flag, dispatch.Reference, dispatch.Text,
                               dispatch.Offset, dispatch.Key, dispatch.Link_Kind, dispatch.Kind);
    // One refusal is enough, so the remaining targets are not asked.
    if (target->Refuses_Change()) return;
  }
}

void TDispatcher::Clear() {
  link_targets_.clear();
  link_disabled_.clear();
  link_sources_.clear();
  link_kinds_.clear();
  active_.clear();
}

void Create_Dispatcher() {
  // A second call keeps the existing dispatcher with its links.
  if (!dispatcher_) dispatcher_ = std::make_unique<TDispatcher>();
}

void Free_Dispatcher() { dispatcher_.reset(); }

TDispatcher& Dispatcher() {
  if (!dispatcher_) throw ENo_Dispatcher();
  return *dispatcher_;
}

bool Dispatcher_Exists() { return dispatcher_ != nullptr; }

}  // namespace app_script
