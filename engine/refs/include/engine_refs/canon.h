#pragma once
// The settings source that keeps the Bible's book names and name styles between runs.
#include <cstdint>
#include <string>
#include <vector>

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
  // Around many reads in a row: they may then come from one snapshot of the store, read at once.
  virtual void begin_reads() {}
  virtual void end_reads() {}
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
