#include "strings/text_rules.h"

#include <pthread.h>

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

namespace {

// Each thread's buffers hang on a key of the threads library rather than on a thread_local
// object: the destructor of a thread_local is registered when the object is first used, and a
// first use while the library that loaded this one is being unloaded (its static objects write
// their texts out) left a destructor behind that ran at the process's exit in unloaded code.
// A thread's buffers go when it ends; those of the thread that unloads this library (or ends
// the process) go with the library.
struct Buffers {
  std::string texts[BUFFER_COUNT];
};

void free_buffers(void* buffers) { delete static_cast<Buffers*>(buffers); }

struct Buffer_Key {
  pthread_key_t key{};
  bool made = false;
  Buffer_Key() { made = pthread_key_create(&key, free_buffers) == 0; }
  ~Buffer_Key() {
    if (!made) return;
    free_buffers(pthread_getspecific(key));
    pthread_key_delete(key);
    made = false;  // a use after this (another library's ending) takes the shared set
  }
} buffer_key;

}  // namespace

std::string& library_buffer(int which) {
  // Without a key (the system had none left) all threads share one set.
  static Buffers shared;
  if (!buffer_key.made) return shared.texts[which];
  auto* buffers = static_cast<Buffers*>(pthread_getspecific(buffer_key.key));
  if (buffers == nullptr) {
    buffers = new Buffers();
    pthread_setspecific(buffer_key.key, buffers);
  }
  return buffers->texts[which];
}

}  // namespace kvutil
