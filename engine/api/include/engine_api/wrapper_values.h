#pragma once
// How values cross the engine's api wrappers, in one place for all of them:
// - a text result lives in the wrapper's own result buffer (Tresult_text) until the next
//   text-returning operation on that wrapper, or its end;
// - a verse range passes as text and is parsed for the call;
// - arrays of numbers pass as the client's unsigned-integer array objects: the wrapper reads the
//   numbers the object holds, or makes it hold a new array.
#include <cstdint>
#include <string>
#include <vector>

#include "kvutil/intset.h"

class Tresult_text {
 public:
  const char* keep(std::string text) {
    _text = std::move(text);
    return _text.c_str();
  }
  const char* c_str() const { return _text.c_str(); }

 private:
  std::string _text;
};

// The numbers that the array object holds; none for a null object or an object without an array.
std::vector<uint32_t> numbers_of(Tuint_array_api_base* array);
// Makes the array object hold a new array of the numbers (the one it held is released).
void hold_numbers(Tuint_array_api_base* array, const std::vector<uint32_t>& numbers);
