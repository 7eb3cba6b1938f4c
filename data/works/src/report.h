#pragma once
// What a conversion did, for its closing report: the keys and notes written, every character
// that could not be written (by character, with the module key where it first occurred) and every
// kind of markup whose words were kept but whose markup the source language cannot express, and
// every kind of text that the work shows otherwise than the module does, and what of the module
// the work leaves out.
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace works {

class Treport {
 public:
  struct Titem {
    size_t count = 0;
    std::string first_key;
  };

  // The module key of the entry being converted; the items below remember it.
  void set_key(std::string_view key) { key_ = key; }
  const std::string& key() const { return key_; }

  void unmapped(char32_t c);
  void dropped(std::string_view kind);
  // Text written so that the work shows it otherwise than the module (its spacing).
  void changed(std::string_view kind);
  // Adds to a count of things written ("verse keys", "footnotes"), kept in the order first used.
  void count(std::string_view what, size_t n = 1);
  // A part of the module that the work leaves out (a book the canon lacks, a verse without a
  // place in it), as one line of the report.
  void left_out(std::string line) { left_out_.push_back(std::move(line)); }
  // A remark on the made works that a reader of the compiler's warnings needs, one line.
  void note(std::string line) { notes_.push_back(std::move(line)); }

  size_t counted(std::string_view what) const;
  size_t unmapped_total() const;
  size_t dropped_total() const;
  size_t changed_total() const;
  const std::map<char32_t, Titem>& unmapped_characters() const { return unmapped_; }
  const std::map<std::string, Titem, std::less<>>& dropped_markup() const { return dropped_; }
  const std::map<std::string, Titem, std::less<>>& changed_text() const { return changed_; }
  const std::vector<std::pair<std::string, size_t>>& counts() const { return counts_; }
  const std::vector<std::string>& left_out_lines() const { return left_out_; }
  const std::vector<std::string>& notes() const { return notes_; }

  // The report as lines of text.
  void print(std::ostream& out) const;

 private:
  std::string key_;
  std::map<char32_t, Titem> unmapped_;
  std::map<std::string, Titem, std::less<>> dropped_;
  std::map<std::string, Titem, std::less<>> changed_;
  std::vector<std::pair<std::string, size_t>> counts_;
  std::vector<std::string> left_out_;
  std::vector<std::string> notes_;
};

}  // namespace works
