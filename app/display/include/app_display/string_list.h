#pragma once
// A list of texts, each with an object pointer beside it, that announces its changes: every
// change runs Changing before and Changed after, and the change events fire only while no update
// is open (Begin_Update ... End_Update, which announces once at its end). The insert, delete and
// clear steps and the announcements are virtual, for lists that keep more state beside the texts.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace display {

class EString_List_Error : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TString_List {
 public:
  TString_List() = default;
  virtual ~TString_List() = default;
  TString_List(const TString_List&) = delete;
  TString_List& operator=(const TString_List&) = delete;

  int32_t Count() const { return int32_t(items_.size()); }
  // Index outside the list: "List index out of bounds (i)".
  const std::string& Strings(int32_t index) const;
  void* Objects(int32_t index) const;
  // The first text equal to this one without regard to ASCII case; -1 when none.
  int32_t IndexOf(std::string_view text) const;

  // Appends and answers the new index.
  int32_t Add(std::string_view text, void* object = nullptr);
  // 0 <= index <= Count().
  void Insert(int32_t index, std::string_view text, void* object = nullptr);
  virtual void Delete(int32_t index);
  virtual void Clear();

  void Begin_Update();
  void End_Update();
  bool Updating() const { return update_count_ > 0; }

  std::function<void(TString_List&)> On_Change;
  std::function<void(TString_List&)> On_Changing;

 protected:
  virtual void InsertItem(int32_t index, std::string_view text, void* object);
  virtual void Changing();
  virtual void Changed();

 private:
  void Check(int32_t index) const;
  struct Titem {
    std::string text;
    void* object;
  };
  std::vector<Titem> items_;
  int32_t update_count_ = 0;
};

}  // namespace display
