#pragma once
// A Bible reference list of the engine, held by the program: the list that a typed reference
// text ("John 3:16; Rom 5:8") makes, read item by item as global verse keys.
#include <cstdint>
#include <string>

class Tbible_reference_list_api;

namespace display {

class TBible_Reference_List {
 public:
  // Takes over the engine list (nullptr: one is made on the first Add).
  explicit TBible_Reference_List(Tbible_reference_list_api* list = nullptr);
  ~TBible_Reference_List();
  TBible_Reference_List(const TBible_Reference_List&) = delete;
  TBible_Reference_List& operator=(const TBible_Reference_List&) = delete;

  // The global verse key of the first verse of item i; -1 outside the list.
  int32_t Get_Item(int32_t index);
  // Appends the ranges the text names, read by the engine's own reference reader (so that "3:2"
  // after "Gen 1:1" means Genesis 3:2); makes the engine list first when there is none. False,
  // with the list unchanged, when the text names no range the engine can read.
  bool Add(const std::string& text);
  int32_t Count();
  Tbible_reference_list_api* List() const { return list_; }

 private:
  Tbible_reference_list_api* list_;
};

}  // namespace display
