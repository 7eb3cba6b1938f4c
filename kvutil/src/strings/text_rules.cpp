#include "strings/text_rules.h"

#include <cstring>

namespace kvutil {

int compare_text(const char* a, const char* b, bool case_sensitive) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  if (case_sensitive) {
    while (*p && *p == *q) {
      ++p;
      ++q;
    }
    return static_cast<int>(*p) - static_cast<int>(*q);
  }
  while (*p && fold_upper(*p) == fold_upper(*q)) {
    ++p;
    ++q;
  }
  return static_cast<int>(fold_upper(*p)) - static_cast<int>(fold_upper(*q));
}

int compare_prefix(const char* a, const char* prefix, size_t n, bool case_sensitive) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(prefix ? prefix : "");
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = case_sensitive ? p[i] : fold_upper(p[i]);
    unsigned char y = case_sensitive ? q[i] : fold_upper(q[i]);
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    if (x == 0) return 0;
  }
  return 0;
}

size_t copy_cut(char* out, size_t size, const char* text, size_t length) {
  if (!out || size == 0) return 0;
  size_t n = length < size - 1 ? length : size - 1;
  std::memcpy(out, text, n);
  out[n] = 0;
  return n;
}

std::string make_any_case_pattern(const char* pattern) {
  std::string out;
  if (!pattern) return out;
  out.reserve(std::strlen(pattern) * 4);
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern); *p; ++p) {
    unsigned char c = fold_upper(*p);
    if (is_ascii_upper(c)) {
      out += '[';
      out += static_cast<char>(c);
      out += static_cast<char>(fold_lower(c));
      out += ']';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string& library_buffer(int which) {
  thread_local std::string buffers[BUFFER_COUNT];
  return buffers[which];
}

}  // namespace kvutil
