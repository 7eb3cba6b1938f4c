#pragma once
// Tab sets: the tab stops of a paragraph style, in the order they were inserted, with the point
// their positions are measured from and the unit they are measured in.
//
// Stored form (little-endian), as paragraph styles and paragraph types keep it in works:
//   offset 0   4      origin (Ttab_origin)
//   offset 4   4      units (Ttab_units)
//   offset 8   4      count n
//   offset 12  8 × n  the tabs: type (4), position (4, signed)
// A stored set is outside input: load reads only the bytes the blob holds (see load).
#include <cstdint>
#include <vector>

#include "engine_api/tapi.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"
#include "platform/export.h"

enum Ttab_type : uint32_t { TAB_LEFT = 0, TAB_RIGHT = 1, TAB_CENTER = 2 };
enum Ttab_origin : uint32_t { TAB_MARGIN = 0, TAB_WINDOW = 1 };
enum Ttab_units : uint32_t { TAB_PERCENTAGES = 0, TAB_POINTS = 1, TAB_TENTHS = 2, TAB_PIXELS = 3 };

// Error facility of tab sets.
constexpr uint32_t FACILITY_TAB_SET = 38;

// One tab stop; also its stored form.
struct Ttab {
  Ttab_type type;
  int32_t position;
};

class ENGINE_INTERFACE Ttab_set_base {
 public:
  virtual Ttab_set_base& operator=(const Ttab_set_base& other) = 0;
  virtual uint32_t count() const = 0;
  // Inserts a copy before position i (at the end when i is the count).
  virtual void insert(uint32_t i, const Ttab* tab) = 0;
  virtual uint32_t load(const Tblob_base* blob, uint32_t position) = 0;
  virtual Ttab_origin origin() const = 0;
  virtual void remove(uint32_t i) = 0;
  virtual void set(const Ttab_set_base* other) = 0;
  // Shortens the list or extends it with zero tabs.
  virtual void set_count(uint32_t n) = 0;
  virtual void set_origin(Ttab_origin origin) = 0;
  virtual void set_units(Ttab_units units) = 0;
  virtual TUEC store(Tblob_base* blob, bool append) const = 0;
  virtual Ttab_units units() const = 0;
  // Tab i; i must be below the count.
  virtual Ttab* operator[](uint32_t i) = 0;
  virtual void DestroySelf() = 0;

 protected:
  Ttab_set_base() = default;
  Ttab_set_base(const Ttab_set_base&) = default;
  ~Ttab_set_base() = default;
};

class ENGINE_INTERFACE Ttab_set : public Ttab_set_base {
 public:
  Ttab_set() = default;
  Ttab_set(const Ttab_set& other) : Ttab_set_base(other) { set(&other); }
  Ttab_set& operator=(const Ttab_set& other);
  Ttab_set_base& operator=(const Ttab_set_base& other) override;
  virtual ~Ttab_set() = default;

  uint32_t count() const override { return static_cast<uint32_t>(_tab.size()); }
  void insert(uint32_t i, const Ttab* tab) override;
  // Reads origin, units, count and the tabs at position and returns the position after them.
  // A set cut short by the end of the blob keeps the tabs that are there whole (none when the
  // 12 header bytes are not all there) and returns the blob's size.
  uint32_t load(const Tblob_base* blob, uint32_t position) override;
  Ttab_origin origin() const override { return _origin; }
  void remove(uint32_t i) override;
  void set(const Ttab_set_base* other) override;
  void set_count(uint32_t n) override { _tab.resize(n, Ttab{TAB_LEFT, 0}); }
  void set_origin(Ttab_origin origin) override { _origin = origin; }
  void set_units(Ttab_units units) override { _units = units; }
  // Appends origin, units, count and the tabs (after emptying the blob unless append is set);
  // each append runs only while the one before succeeded. Returns the last append's pair.
  TUEC store(Tblob_base* blob, bool append) const override;
  Ttab_units units() const override { return _units; }
  Ttab* operator[](uint32_t i) override { return &_tab[i]; }
  void DestroySelf() override { delete this; }

  // Reads a stored set from data between position and end: true, with position after the set,
  // when it is there whole; otherwise the tabs that are there whole are kept (none when the 12
  // header bytes are not all there), position becomes end and the result is false.
  bool load_from(const uint8_t* data, uint32_t& position, uint32_t end);
  // {38, 0} for code 0; any other code raises Xlarkmoor "Ttab_set error: <code>".
  TUEC set_error(int32_t code);
  const Ttab& tab(uint32_t i) const { return _tab[i]; }
  bool operator==(const Ttab_set& other) const;

 private:
  Ttab_origin _origin = TAB_MARGIN;
  Ttab_units _units = TAB_PERCENTAGES;
  std::vector<Ttab> _tab;
  TUEC last_error{FACILITY_TAB_SET, 0};
};

// A new empty tab set owned by the caller, released through DestroySelf; null when it cannot be
// made.
VELDARO_EXPORT Ttab_set_base* _create_tabset();
