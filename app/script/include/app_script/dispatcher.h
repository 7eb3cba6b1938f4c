#pragma once
// Panes tell each other where the user has gone through dispatch records, which the one program
// dispatcher delivers as the command Script_Dispatcher to every pane linked to the sender. On the
// way the dispatcher keeps six context texts, the latest reference of each kind.
//
// Links are (from, to, kind): from nullptr serves every sender; kind 0 carries every dispatch, a
// dispatch of link kind 4 goes over every link, other kinds only over links of the same kind. A
// component whose dispatch is being delivered is on the active list: a dispatch it provokes from
// itself meanwhile is dropped. The active list is restored on every path, an exception included.
#include <QObject>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app_script {

class TScript_Control;

struct TDispatch {
  QWidget* Source = nullptr;
  // A catalogue index; negative: the work of the source pane.
  int32_t Work = -1;
  uint8_t Kind = 0;
  uint32_t Key = 0;
  uint32_t Offset = 0;
  std::string Text;
  // A reference record; all zero is the empty one.
  std::array<uint32_t, 4> Reference{};
  uint8_t Link_Kind = 0;
  uint8_t Flag = 0;
  int32_t Paragraph = -1;
};

struct TDispatch_Script_Record {
  TScript_Control* Sender = nullptr;
  TDispatch Dispatch;
};

// Fills the dispatch field by field; Flag stays as it is.
void Make_Dispatch(QWidget* source, int32_t work, uint8_t kind, TDispatch& dispatch, int32_t paragraph,
                   uint8_t link_kind, const std::array<uint32_t, 4>& reference, const std::string& text,
                   uint32_t offset, uint32_t key);
// Make_Dispatch with paragraph -1, then the flag.
void Make_Dispatch_With_Flag(QWidget* source, int32_t work, uint8_t kind, TDispatch& dispatch, uint8_t flag,
                             uint8_t link_kind, const std::array<uint32_t, 4>& reference, const std::string& text,
                             uint32_t offset, uint32_t key);

// Context texts.
enum : int32_t {
  Book_Text = 0,
  Chapter_Text = 1,
  Lexicon_Text = 2,
  Reference_Text = 3,
  Topic_Text = 4,
  Word_Text = 5,
  CONTEXT_TEXT_COUNT = 6,
};

class TDispatcher {
 public:
  using TBefore_Delivery =
      std::function<void(TDispatcher& dispatcher, TScript_Control* target, const TDispatch& dispatch, QWidget* link_target)>;

  TDispatcher() = default;
  ~TDispatcher();
  TDispatcher(const TDispatcher&) = delete;
  TDispatcher& operator=(const TDispatcher&) = delete;

  // Adds the link unless the same one exists; from = to logs message 478 and adds nothing.
  void Add_Link(QWidget* from, QWidget* to, uint8_t kind);
  // The first link with exactly these three; -1 when none.
  int32_t Find_Link(QWidget* from, QWidget* to, uint8_t kind) const;
  // Without such a link: message 269 (disable) or 279 (enable) in the log.
  void Disable_Link(QWidget* from, QWidget* to, uint8_t kind);
  void Enable_Link(QWidget* from, QWidget* to, uint8_t kind);
  // Every link from or to the control, last first; nothing while the program shuts down.
  void Remove_Links(QWidget* control);
  int32_t Link_Count() const { return int32_t(link_targets_.size()); }

  bool Is_Dispatching(QObject* component) const;
  // Index 0 .. 5; other indexes raise std::out_of_range.
  const std::string& Get_Context_Text(int32_t index) const;
  void Set_Context_Text(int32_t index, const std::string& text);

  // Updates the context texts from the dispatch, then delivers it over the matching links (see the
  // top of this file) by the target's Send_Dispatcher.
  void Dispatch(QObject* component, const TDispatch& dispatch);
  // Asks the linked panes whether they accept the change, stopping after the first that refuses.
  void Test_Dispatch(TScript_Control* control, const TDispatch& dispatch);
  // Drops the links and the active list.
  void Clear();

  TBefore_Delivery On_Before_Delivery;

 private:
  bool Matches(int32_t link, const TDispatch& dispatch) const;
  void Update_Context_Texts(const TDispatch& dispatch);

  std::vector<QWidget*> link_targets_;
  std::vector<bool> link_disabled_;
  std::vector<QObject*> active_;
  std::vector<QWidget*> link_sources_;
  std::vector<uint8_t> link_kinds_;
  std::array<std::string, CONTEXT_TEXT_COUNT> context_texts_;
};

class ENo_Dispatcher : public std::logic_error {
 public:
  ENo_Dispatcher() : std::logic_error("The dispatcher has not been made") {}
};
// The program's one dispatcher, made with the global managers and freed at the end; Dispatcher()
// raises ENo_Dispatcher outside that time.
void Create_Dispatcher();
void Free_Dispatcher();
TDispatcher& Dispatcher();
bool Dispatcher_Exists();

}  // namespace app_script
