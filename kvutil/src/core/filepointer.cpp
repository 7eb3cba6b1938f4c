// The file pointer, the file-space accounts and the wildcard matcher.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kvutil/filepointer.h"
#include "platform/errors.h"
#include "platform/mapping.h"

namespace kvutil {

namespace {

// File-space accounts: a balance and whether its budget was set. Before the budget is set the
// balance counts the bytes charged; afterwards it holds the bytes still available out of the
// budget. Each setting of a budget starts a new period of the account.
int32_t g_balance[4] = {0, 0, 0, 0};
int32_t g_budget[4] = {0, 0, 0, 0};
bool g_budget_set[4] = {false, false, false, false};
uint32_t g_period[4] = {0, 0, 0, 0};

int32_t clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// A charge a file pointer holds, to be given back when it closes.
struct Tcharge {
  int32_t account = -1;
  int32_t bytes = 0;
  uint32_t period = 0;
};

// Charges bytes to an account and remembers the charge when it was made against a set budget.
bool charge(int32_t account, int32_t bytes, Tcharge& held) {
  if (!File_Space_For(account, bytes)) return false;
  if (g_budget_set[account]) held = {account, bytes, g_period[account]};
  return true;
}

// A closed file gives its charge back to the budget it was taken from, so that works closed and
// opened again (the viewer's set replacing the installed works) find their room again. A charge
// made before the budget was set, or against an earlier budget, is not given back: the budget
// that followed it was set without it.
void give_back(const Tcharge& held) {
  if (held.account < 0 || !g_budget_set[held.account] || g_period[held.account] != held.period)
    return;
  File_Space_For(held.account, -held.bytes);
}

uint32_t next_file_serial() {
  static uint32_t counter = 0;
  return counter++;
}

// The operating system's code for a file that cannot be mapped because it is empty.
constexpr uint32_t ERR_FILE_INVALID = 1006;

class Tfile_pointer final : public Ifile_pointer {
 public:
  explicit Tfile_pointer(const char* path) : serial_(next_file_serial()) { open(path); }
  ~Tfile_pointer() {
    if (heap_ != nullptr) std::free(heap_);
    give_back(charge_);
  }

  operator void*() override { return data_; }
  void* operator+(uint32_t offset) override {
    return data_ == nullptr ? nullptr : static_cast<uint8_t*>(data_) + offset;
  }
  uint32_t size() override {
    const uint64_t s = file_.is_open() ? file_.size() : 0;
    return s == UINT64_MAX ? 0 : s > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(s);
  }
  void DestroySelf() override { delete this; }
  TUEC get_last_error() override { return last_error_; }
  Tfile_handle get_handle() override { return &file_; }

 private:
  void fail(uint32_t code) { last_error_ = {FACILITY_OS, code}; }

  void open(const char* path) {
    uint32_t err = 0;
    if (path == nullptr || !file_.open(path, platform::ACCESS_READ, platform::SHARE_READ,
                                       platform::OPEN_EXISTING, &err)) {
      fail(path == nullptr ? platform::ERR_INVALID_NAME : err);
      return;
    }
    const uint64_t s = file_.size(&err);
    if (s == UINT64_MAX) {
      fail(err);
      return;
    }
    const uint64_t rounded = (s + 4095) / 4096 * 4096;
    if (rounded <= INT32_MAX && charge(Mapped_Static_Size, static_cast<int32_t>(rounded), charge_)) {
      if (s == 0) {
        fail(ERR_FILE_INVALID);
        return;
      }
      // The bytes mapped are those of the file the handle holds open (and share-locked).
      if (!map_.open_on(file_, false, &err)) {
        fail(err);
        return;
      }
      data_ = const_cast<uint8_t*>(static_cast<const platform::MappedFile&>(map_).data());
      return;
    }
    if (s <= INT32_MAX && charge(Local_Static_Size, static_cast<int32_t>(s), charge_)) {
      heap_ = static_cast<uint8_t*>(std::malloc(s == 0 ? 1 : s));
      if (heap_ != nullptr) {
        size_t done = 0;
        file_.read_at(0, heap_, s, &done);
        if (done < s) std::memset(heap_ + done, 0, s - done);  // never hand out unread bytes
        data_ = heap_;
        return;
      }
    }
    fail(platform::ERR_NOT_ENOUGH_MEMORY);
  }

  platform::File file_;
  platform::MappedFile map_;
  uint8_t* heap_ = nullptr;
  void* data_ = nullptr;
  Tcharge charge_;
  [[maybe_unused]] uint32_t serial_;
  TUEC last_error_{FACILITY_OS, 0};
};

// Wildcard matching: ? * [set] and literal characters.
int32_t match_set(const unsigned char*& p, unsigned char c) {
  // p is just after '['.
  bool negate = false;
  if (*p == '!' || *p == '^') {
    negate = true;
    ++p;
  }
  if (*p == ']') return FILMATCH_BAD_PATTERN;  // empty set
  bool matched = false;
  for (;;) {
    unsigned char low = *p;
    if (low == 0) return FILMATCH_BAD_PATTERN;  // not closed
    if (low == ']') break;
    if (low == '\\') {
      low = *++p;
      if (low == 0) return FILMATCH_BAD_PATTERN;
    }
    ++p;
    if (*p == '-') {
      unsigned char high = *++p;
      if (high == 0 || high == ']') return FILMATCH_BAD_PATTERN;
      if (high == '\\') {
        high = *++p;
        if (high == 0) return FILMATCH_BAD_PATTERN;
      }
      ++p;
      const unsigned char a = low < high ? low : high;
      const unsigned char b = low < high ? high : low;
      if (a <= c && c <= b) matched = true;
    } else if (low == c) {
      matched = true;
    }
  }
  ++p;  // past ']'
  return matched != negate ? FILMATCH_MATCH : FILMATCH_SET_MISMATCH;
}

int32_t match_from(const unsigned char* p, const unsigned char* t);

int32_t match_star(const unsigned char* p, const unsigned char* t) {
  while (*p == '*' || *p == '?') {
    if (*p == '?') {
      if (*t == 0) return FILMATCH_TEXT_ENDED;
      ++t;
    }
    ++p;
  }
  if (*p == 0) return FILMATCH_MATCH;
  for (; *t != 0; ++t) {
    if (*p == '[' || *p == *t) {
      const int32_t r = match_from(p, t);
      if (r == FILMATCH_MATCH || r == FILMATCH_TEXT_ENDED || r == FILMATCH_BAD_PATTERN) return r;
    }
  }
  return FILMATCH_TEXT_ENDED;
}

int32_t match_from(const unsigned char* p, const unsigned char* t) {
  while (*p != 0) {
    if (*t == 0) return (p[0] == '*' && p[1] == 0) ? FILMATCH_MATCH : FILMATCH_TEXT_ENDED;
    switch (*p) {
      case '?':
        ++p;
        ++t;
        break;
      case '*':
        return match_star(p, t);
      case '[': {
        ++p;
        const int32_t r = match_set(p, *t);
        if (r != FILMATCH_MATCH) return r;
        ++t;
        break;
      }
      default:
        if (*p != *t) return FILMATCH_LITERAL_MISMATCH;
        ++p;
        ++t;
        break;
    }
  }
  return *t == 0 ? FILMATCH_MATCH : FILMATCH_PATTERN_ENDED;
}

bool is_alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Tfilmatch final : public Tfilmatch_base {
 public:
  void DestroySelf() override { delete this; }
  bool match(const char* pattern, const char* text) override {
    return match_result(pattern, text) == FILMATCH_MATCH;
  }
  int32_t match_result(const char* pattern, const char* text) override {
    return match_from(reinterpret_cast<const unsigned char*>(pattern ? pattern : ""),
                      reinterpret_cast<const unsigned char*>(text ? text : ""));
  }
  bool has_wildcards(const char* pattern) override {
    return pattern != nullptr && std::strpbrk(pattern, "*?[") != nullptr;
  }
  bool check_pattern(const char* pattern, int32_t& error) override {
    error = check(reinterpret_cast<const unsigned char*>(pattern ? pattern : ""));
    return error == 0;
  }

 private:
  // One member of a set (or a range end) at p; advances past it.
  static int32_t member(const unsigned char*& p) {
    if (*p == '\\') {
      if (*++p == 0) return -1;
      ++p;
      return 0;
    }
    if (!is_alnum(*p)) return -5;
    ++p;
    return 0;
  }
  static int32_t check(const unsigned char* p) {
    while (*p != 0) {
      if (*p++ != '[') continue;
      if (*p == ']') return -4;
      for (;;) {
        if (*p == 0) return -3;
        if (*p == ']') {
          ++p;
          break;
        }
        int32_t e = member(p);
        if (e != 0) return e;
        if (*p == '-') {
          ++p;
          if (*p == 0 || *p == ']') return -2;
          e = member(p);
          if (e != 0) return e;
        }
      }
    }
    return 0;
  }
};

}  // namespace

}  // namespace kvutil

VELDARO_EXPORT void Set_File_Space(int32_t account, int32_t bytes) {
  using namespace kvutil;
  if (account < 0 || account > 3) return;
  if (!g_budget_set[account]) {
    g_balance[account] = clamp32(static_cast<int64_t>(bytes) - g_balance[account]);
  } else {
    g_balance[account] = bytes;
  }
  g_budget[account] = bytes;
  g_budget_set[account] = true;
  ++g_period[account];
}

VELDARO_EXPORT bool File_Space_For(int32_t account, int32_t bytes) {
  using namespace kvutil;
  if (account < 0 || account > 3) return false;  // no such account: refused
  if (bytes < 0) {
    // Bytes given back. What is in use never goes below zero: a count of charges stays at 0 or
    // above, and the room available never grows beyond the budget (a file charged before the
    // budget was set, or charged against an earlier one, gives back nothing beyond it).
    const int64_t balance = g_balance[account];
    g_balance[account] = g_budget_set[account]
                             ? clamp32(std::min<int64_t>(g_budget[account], balance - bytes))
                             : clamp32(std::max<int64_t>(0, balance + bytes));
    return true;
  }
  if (!g_budget_set[account]) {
    g_balance[account] = clamp32(static_cast<int64_t>(g_balance[account]) + bytes);
    return true;
  }
  if (g_balance[account] < bytes) return false;
  g_balance[account] = clamp32(static_cast<int64_t>(g_balance[account]) - bytes);
  return true;
}

VELDARO_EXPORT Ifile_pointer* _create_file_pointer(const char* path) {
  return new (std::nothrow) kvutil::Tfile_pointer(path);
}

VELDARO_EXPORT Tfilmatch_base* _create_filmatch() { return new (std::nothrow) kvutil::Tfilmatch(); }
