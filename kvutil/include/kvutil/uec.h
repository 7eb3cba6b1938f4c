#pragma once
// The error pair: the facility that reports a failure and its code within that facility.
// Code 0 is success.
#include <cstdint>

struct TUEC {
  uint32_t Facility;
  uint32_t Code;
};

inline bool operator==(const TUEC& a, const TUEC& b) {
  return a.Facility == b.Facility && a.Code == b.Code;
}
inline bool operator!=(const TUEC& a, const TUEC& b) { return !(a == b); }

// Facilities of the system's libraries.
// Utility containers.
constexpr uint32_t FACILITY_OS = 0;              // operating-system codes of the file pointer
constexpr uint32_t FACILITY_BLOB = 18;
constexpr uint32_t FACILITY_RANGE_TABLE = 23;
constexpr uint32_t FACILITY_STRING_ARRAY = 28;
constexpr uint32_t FACILITY_INTEGER_SET = 29;
constexpr uint32_t FACILITY_BLOB_ARRAY = 35;
constexpr uint32_t FACILITY_STRING_TABLE = 61;   // base and static string tables
constexpr uint32_t FACILITY_HASHED_TABLE = 62;
constexpr uint32_t FACILITY_SORTED_TABLE = 63;
constexpr uint32_t FACILITY_UNSORTED_TABLE = 64;
// Engine support libraries.
constexpr uint32_t FACILITY_RUNTIME_IO = 1;      // run-time input/output results
constexpr uint32_t FACILITY_KVX_FILE_SYSTEM = 3;
constexpr uint32_t FACILITY_KVX_FILE_HEAP = 5;
constexpr uint32_t FACILITY_KVX_DATABASE = 17;
constexpr uint32_t FACILITY_KVDB_26 = 26;
constexpr uint32_t FACILITY_KVDB_30 = 30;
constexpr uint32_t FACILITY_KVDB_39 = 39;
constexpr uint32_t FACILITY_PDM = 65;            // persistent data manager
// Bible references.
constexpr uint32_t FACILITY_GENERIC_REFERENCE = 31;
constexpr uint32_t FACILITY_GENERIC_REFERENCE_LIST = 32;
constexpr uint32_t FACILITY_BIBLE_REFERENCE_LIST = 34;

inline TUEC uec_success(uint32_t facility) { return TUEC{facility, 0}; }
