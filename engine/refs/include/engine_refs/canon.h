#pragma once
// The shape of the Bible canon: three range tables (chapters of each book, verses of each book,
// verses of each chapter), and the settings source that keeps the book names and styles.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A range table over the unsigned 32-bit keys: n ranges laid end to end, given by the first key
// of ranges 1 to n - 1 (range 0 starts at 0, the last range is the open tail to 0xFFFFFFFF).
class Tcanon_ranges {
 public:
  Tcanon_ranges() = default;
  // `firsts` holds first(1) .. first(n - 1).
  explicit Tcanon_ranges(std::vector<uint32_t> firsts) : _firsts(std::move(firsts)) {}
  // A table of consecutive ranges of the given lengths, followed by the open tail.
  static Tcanon_ranges from_lengths(const std::vector<uint32_t>& lengths);

  uint32_t count() const { return uint32_t(_firsts.size() + 1); }
  uint32_t first(uint32_t r) const;
  uint32_t last(uint32_t r) const;
  uint32_t length(uint32_t r) const;
  // The range that holds x; empty ranges are skipped forward.
  uint32_t range(uint32_t x) const;
  const std::vector<uint32_t>& firsts() const { return _firsts; }

 private:
  std::vector<uint32_t> _firsts;
};

// Where the Bible information keeps its names and styles between runs: the persistent data
// manager in the engine, an in-memory store in tests.
class Tbible_settings {
 public:
  virtual ~Tbible_settings() = default;
  // The names of a book as separated text.
  virtual std::string book_names(uint32_t book) = 0;
  virtual void set_book_names(uint32_t book, const std::string& names) = 0;
  // The names of the name styles as separated text.
  virtual std::string category_names() = 0;
  virtual void set_category_names(const std::string& names) = 0;
  // An application option (work 0) or an option of a work; 0 when absent.
  virtual uint32_t read_integer(bool application, uint32_t work, const char* name) = 0;
  virtual void write_integer(bool application, uint32_t work, const char* name,
                             uint32_t value) = 0;
  // The stored verse style of style 30 (33 when absent).
  virtual uint32_t default_verse_format() = 0;
};

// A settings store held in memory.
class Tmemory_bible_settings : public Tbible_settings {
 public:
  std::string book_names(uint32_t book) override;
  void set_book_names(uint32_t book, const std::string& names) override;
  std::string category_names() override { return categories; }
  void set_category_names(const std::string& names) override { categories = names; }
  uint32_t read_integer(bool application, uint32_t work, const char* name) override;
  void write_integer(bool application, uint32_t work, const char* name, uint32_t value) override;
  uint32_t default_verse_format() override { return verse_format; }

  std::vector<std::string> books = std::vector<std::string>(66);
  std::string categories = "|Full|General|Scholarly";
  uint32_t verse_format = 33;
  std::vector<std::pair<std::string, uint32_t>> integers;
};
