#pragma once
// The speller: word lists, a custom list kept for the speller's life, word delimiters and
// option bits, behind an abstract object made and freed by the library's exports.
//
// Word-list text (in memory): CR LF, then one word per line, each line ended by CR LF; words in
// upper case, sorted ascending by byte value, no duplicates. An empty list is an empty string.
// Example with the words GOD and LORD: "\r\nGOD\r\nLORD\r\n".
//
// Dictionary file (*.DIC): the word-list text without its leading CR LF, that is one word per
// line, each line ended by CR LF, sorted by byte value and in upper case ("GOD\r\nLORD\r\n").
// Loading neither sorts nor upper-cases a file; a file out of order gives wrong lookups.
//
// Texts cross the boundary as NUL-terminated 8-bit strings (a null pointer reads as an empty
// text). Texts returned stay owned by the speller and are valid until it changes them. No
// exception leaves an operation.
#include <cstdint>

#include "platform/export.h"

// Option bits of Set_Options.
enum : int32_t {
  SPELL_ACCEPT_UPPER_CASE = 1,   // accept a word that is already all upper case
  SPELL_ACCEPT_DIGITS = 2,       // accept a word that holds a digit
  SPELL_ACCEPT_NON_ALPHABET = 4, // accept a word that holds a character outside the word alphabet
};

// The 17 operations, in their slot order. Positions count from 1.
class TSpell_Checker {
 public:
  virtual const char* Get_Delimiters() = 0;
  virtual int32_t Get_Options() = 0;
  virtual const char* Get_Main_Dictionary() = 0;
  virtual void Set_Delimiters(const char* text) = 0;
  virtual void Set_Options(int32_t options) = 0;
  // -1 when the name (compared without case) is registered; else the new list's index.
  virtual int32_t Add_Dictionary(const char* name) = 0;
  // Inserts the word as given into the main list; false when it was there.
  virtual bool Add_Word(const char* word) = 0;
  // False when the name is unknown or the word was there.
  virtual bool Add_Word_To(const char* name, const char* word) = 0;
  // Position of the first bad word of the text from start on; 0 when none.
  virtual int32_t Check_Text(const char* text, int32_t start) = 0;
  virtual bool Check_Word(const char* word) = 0;
  virtual bool Remove_Dictionary(const char* name) = 0;
  virtual bool In_Main_Dictionary(const char* word) = 0;
  // 1 when the last word test of Check_Text was a single word, 2 when it was a two-word phrase.
  virtual int32_t Last_Result_Kind() = 0;
  // -1 for an unknown name; else a Windows error number, 0 on success.
  virtual int32_t Save_Dictionary(const char* name, const char* file_name) = 0;
  virtual bool In_Text(const char* word_list_text, const char* word) = 0;
  virtual bool Set_Dictionary_Text(const char* name, const char* word_list_text) = 0;
  // A Windows error number when the file cannot be read, -1 for an unknown name, 0 on success.
  virtual int32_t Load_Dictionary(const char* name, const char* file_name) = 0;

 protected:
  ~TSpell_Checker() = default;  // freed only by Delete_Speller
};

VELDARO_EXPORT TSpell_Checker* Create_Speller();
VELDARO_EXPORT void Delete_Speller(TSpell_Checker* speller);
VELDARO_EXPORT int32_t Version();
