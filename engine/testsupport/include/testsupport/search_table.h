#pragma once
// The table of user queries that engine_probe search answers over a Bible, checked against the
// brute-force oracle over the Bible's rendered text: words, phrases, AND/OR/minus, parentheses,
// Strong's G and H numbers, Bible ranges, case-sensitive, misspelt and invalid queries.
#include <functional>
#include <string>
#include <vector>

#include "testsupport/search_oracle.h"

namespace search_table {

struct Tquery {
  std::string query;
  std::string options;  // "--case", "--range 'John 3'"
  oracle::Tcount expected;
  int status;  // 0, or 2 for a query error
};

std::vector<Tquery> queries();

// Runs engine_probe with the arguments (already quoted for the shell): exit status and output.
struct Tprobe_output {
  int status = -1;
  std::string out, err;
};
using Tprobe = std::function<Tprobe_output(const std::string& arguments)>;

// Every verse of the work as `engine_probe render WORK 'Genesis 1:1-Revelation 22:21' --plain`
// gives it; empty when the probe fails.
std::vector<oracle::Tverse> rendered_verses(const Tprobe& probe, const std::string& work);

// Runs every query of the table through `engine_probe search WORK QUERY OPTIONS extra`, and
// compares its keys, hit for hit, and its count with the oracle's answer over the verses (those of
// the range for a --range query, as the probe renders the range of rendered_work); query errors
// must give status 2. One line per difference; none when every answer agrees.
// Only the queries that `which` accepts are run, when it is given.
std::vector<std::string> differences(const Tprobe& probe, const std::string& work,
                                     const std::string& rendered_work,
                                     const std::vector<oracle::Tverse>& verses,
                                     const std::string& extra = "",
                                     const std::function<bool(const Tquery&)>& which = {});
// What a query names: words only (an empty or invalid query among them), Strong's numbers only,
// or both.
enum class Tterms { WORDS, STRONGS, BOTH };
Tterms terms_of(const Tquery& query);

}  // namespace search_table
