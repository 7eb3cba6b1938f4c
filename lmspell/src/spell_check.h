/*
 * Keeps the main list and the named lists as word-list texts and checks words against them. A text
 * check cuts its input at the delimiters and puts words and two-word phrases through the word
 * test, which tries the option bits before the lists. Named lists must be added before they can be
 * filled, loaded or saved.
 */
#pragma once
// TSpell_Check: the speller behind TSpell_Checker.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lmspell/speller.h"

namespace lmspell {

class TSpell_Check final : public TSpell_Checker {
 public:
  TSpell_Check();
  ~TSpell_Check() = default;

  const char* Get_Delimiters() override;
  int32_t Get_Options() override;
  const char* Get_Main_Dictionary() override;
  void Set_Delimiters(const char* text) override;
  void Set_Options(int32_t options) override;
  int32_t Add_Dictionary(const char* name) override;
  bool Add_Word(const char* word) override;
  bool Add_Word_To(const char* name, const char* word) override;
  int32_t Check_Text(const char* text, int32_t start) override;
  bool Check_Word(const char* word) override;
  bool Remove_Dictionary(const char* name) override;
  bool In_Main_Dictionary(const char* word) override;
  int32_t Last_Result_Kind() override;
  int32_t Save_Dictionary(const char* name, const char* file_name) override;
  bool In_Text(const char* word_list_text, const char* word) override;
  bool Set_Dictionary_Text(const char* name, const char* word_list_text) override;
  int32_t Load_Dictionary(const char* name, const char* file_name) override;

 private:
  // Index of the named list (names compare without case), or -1.
  int Find_Dictionary(std::string_view name) const;
  bool Word_Accepted(std::string_view word) const;
  // Lookups compare bytes, so the caller must upper-case first: "Lord" does not match a stored
  // LORD.
  bool In_Any_List(std::string_view upper_word) const;
  int32_t Check_Text_Unguarded(std::string_view text, int32_t start);

  std::string delimiters_;
  std::vector<std::string> dictionary_names_;
  int32_t options_ = 0;
  std::string main_text_;
  // When Check_Text returns a bad word's position, this keeps what earlier steps or an earlier
  // check set.
  int32_t last_result_kind_ = 0;
  std::vector<std::string> dictionary_texts_;  // same index as the names
};

}  // namespace lmspell
