#pragma once
// The catalogue of installed reference works, as far as the engine accessor needs it: entry i
// stands for one work of the engine and knows that work's index in the engine (-1 for an empty
// entry). The catalogue load fills it in the engine's order right after the engine has started;
// the list owns its entries.
//
// When the engine is unloaded the catalogue is forgotten, not freed: no entry may release engine
// objects after the library is gone. Forgotten entries stay allocated to the end of the process.
#include <cstdint>
#include <memory>
#include <vector>

namespace app_core {

class TReference_Work_Info {
 public:
  explicit TReference_Work_Info(int32_t engine_index) : engine_index_(engine_index) {}
  virtual ~TReference_Work_Info() = default;
  TReference_Work_Info(const TReference_Work_Info&) = delete;
  TReference_Work_Info& operator=(const TReference_Work_Info&) = delete;

  int32_t Engine_Index() const { return engine_index_; }
  void Set_Index(int32_t engine_index) { engine_index_ = engine_index; }

 private:
  int32_t engine_index_;
};

class TReference_Work_List {
 public:
  TReference_Work_List() = default;
  ~TReference_Work_List();
  TReference_Work_List(const TReference_Work_List&) = delete;
  TReference_Work_List& operator=(const TReference_Work_List&) = delete;

  int32_t Count() const { return int32_t(entries_.size()); }
  // The entry at a catalogue index; an index outside the list raises foundation::EList_Error.
  TReference_Work_Info* Get_Item(int32_t index) const;
  // Appends an entry, which the list then owns; its catalogue index.
  int32_t Add(TReference_Work_Info* entry);
  // Frees every entry and empties the list.
  void Clear();
  // Empties the list without freeing its entries.
  void Forget();

 private:
  std::vector<TReference_Work_Info*> entries_;
  std::vector<TReference_Work_Info*> forgotten_;
};

// The program's catalogue.
TReference_Work_List& Reference_Work_List();

}  // namespace app_core
