#pragma once
// The string table that selection boxes read: a list of texts of its own, or a view of an engine
// string table (the work's table of names, or an unsorted table the engine makes for it), and
// the abstract string array through which a box reads one. Both are shared: each user attaches
// and detaches, and the last detach frees the object.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/emancipated_object.h"

class Tstring_table_api_base;

namespace display {

class EString_Table : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TString_Table {
 public:
  // A table of its own texts.
  TString_Table();
  // A view of an engine string table; the table is released with this one when owned.
  TString_Table(Tstring_table_api_base* table, bool owned);
  // A new unsorted engine string table with these two settings (case sensitive, duplicates
  // allowed), made by the engine root object and owned.
  TString_Table(bool case_sensitive, bool allow_duplicates);
  virtual ~TString_Table();
  TString_Table(const TString_Table&) = delete;
  TString_Table& operator=(const TString_Table&) = delete;

  foundation::TEmancipated_Object* Attach();
  void Detach();

  // Text i; an empty text for an index the engine table does not hold.
  std::string Get_String(int32_t index) const;
  int32_t Count() const;
  // Appends a text and answers its index (the count before the call).
  int32_t Add(std::string_view text);
  // The index of the text, -1 when absent (the own list compares without regard to ASCII case).
  int32_t IndexOf(std::string_view text) const;
  void Sort();
  // Raises "Cannot delete table value" over an engine table.
  void Delete(int32_t index);
  // Empties the own list and lets go of the engine table.
  void Clear();
  // Clears, then takes the other table's texts one by one as its own.
  void Assign(const TString_Table& source);

  Tstring_table_api_base* Engine_Table() const { return table_; }
  int32_t Serial_Number() const { return serial_; }

 private:
  void Release_Table();

  std::vector<std::string> strings_;
  Tstring_table_api_base* table_ = nullptr;
  bool owned_ = false;
  foundation::TEmancipated_Object* counter_ = nullptr;
  int32_t serial_;
};

// What a selection box reads: the texts of the table it is given (none without one). It holds
// one reference on its table.
class TString_Array_Interface {
 public:
  TString_Array_Interface();
  virtual ~TString_Array_Interface();
  TString_Array_Interface(const TString_Array_Interface&) = delete;
  TString_Array_Interface& operator=(const TString_Array_Interface&) = delete;

  foundation::TEmancipated_Object* Attach();
  void Detach();

  int32_t Count() const;
  std::string Get(int32_t index) const;
  // Detaches the old table and attaches the new one (nullptr: none).
  void Set_Table(TString_Table* table);
  TString_Table* Table() const { return table_; }
  int32_t Serial_Number() const { return serial_; }

 private:
  TString_Table* table_ = nullptr;
  foundation::TEmancipated_Object* counter_ = nullptr;
  int32_t serial_;
};

}  // namespace display
