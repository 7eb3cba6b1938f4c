#pragma once
// Static works of stored codes for the presearch index's tests and benchmark: text records given
// as code lists are written into a dynamic work, which is marked optimized and built into
// BASE.KSR; the index a brute-force scan of those records gives, and the index a .KIX file holds
// read straight from its blob array (independent of the index's reader).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// section -> key -> the record's codes.
using Tfixture_text = std::map<uint32_t, std::map<uint32_t, std::vector<uint32_t>>>;
// (section, code) -> (count, the keys holding the code, ascending).
using Tscan_index = std::map<std::pair<uint32_t, uint32_t>, std::pair<uint32_t, std::vector<uint32_t>>>;

// Records for keys below `keys` of the Bible text (every third key left out) and the dictionary
// text (every key), with codes drawn from a seeded generator: many small codes that repeat, codes
// on both sides of 65536, and a few near 2^32.
Tfixture_text random_fixture_text(uint32_t seed, uint32_t keys);
// Writes BASE.KSR (through BASE.KDR, removed afterwards) holding the records, and a map-scale
// record (a binary section, never indexed). The manager's works are closed. False on failure.
bool make_static_text_work(const std::string& base, const Tfixture_text& text);
// The index that counting every code of every record gives.
Tscan_index scan_index(const Tfixture_text& text);
// The records of the .KIX file (all but the build marker); empty when it cannot be opened.
Tscan_index read_index(const std::string& kix_file);
