#pragma once
// Section hits: places found in a reference work. A hit is a run of positions, first to last
// inclusive, in the sequence of codes of the record of one key of one section. Searches and the
// automatic cross references return their results as lists of hits.
//
// A hit list keeps one reference work for all its hits and, per hit, its first position, key,
// last position, section and paragraph. Its coalescing append joins a hit to the list's last hit
// when both have the same key and their runs overlap; its merge of two lists sorted by (key,
// first) is sorted the same way, with overlapping neighbours joined.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/tapi.h"
#include "engine_refs/installed_works.h"
#include "section_ids/section_ids.h"
#include "platform/export.h"

class ENGINE_INTERFACE Tsection_hit_base {
 public:
  // By key, then by first position.
  virtual bool operator<(const Tsection_hit_base& other) const = 0;
  // Key, first, last and section equal.
  virtual bool operator==(const Tsection_hit_base& other) const = 0;
  virtual bool operator<=(const Tsection_hit_base& other) const = 0;
  virtual bool operator>(const Tsection_hit_base& other) const = 0;
  virtual bool operator>=(const Tsection_hit_base& other) const = 0;
  // The text form of the hit as a generic reference, kept by the hit until its next call.
  virtual const char* as_string(uint32_t style) = 0;
  virtual uint32_t first() const = 0;
  virtual uint32_t& first() = 0;
  virtual uint32_t key() const = 0;
  virtual uint32_t& key() = 0;
  virtual uint32_t last() const = 0;
  virtual uint32_t& last() = 0;
  virtual int32_t paragraph() const = 0;
  virtual int32_t& paragraph() = 0;
  virtual void set_paragraph(int32_t paragraph) = 0;
  // Moves the run by d positions.
  virtual void offset(uint32_t d) = 0;
  virtual uint32_t reference_work() const = 0;
  virtual uint32_t& reference_work() = 0;
  virtual Tsection_id section() const = 0;
  virtual Tsection_id& section() = 0;
  // A hit made by the engine is released with delete, which runs the engine's own destructor
  // from this last slot.
  virtual ~Tsection_hit_base() = default;
};

class ENGINE_INTERFACE Tsection_hit : public Tsection_hit_base {
 public:
  // Every number 0, paragraph -1.
  Tsection_hit();
  Tsection_hit(uint32_t reference_work, Tsection_id section, uint32_t key, uint32_t first,
               uint32_t last, int32_t paragraph = -1);
  // Copies every field but takes a new serial number.
  Tsection_hit(const Tsection_hit& other);
  Tsection_hit& operator=(const Tsection_hit& other);
  ~Tsection_hit() override = default;

  bool operator<(const Tsection_hit_base& other) const override;
  bool operator==(const Tsection_hit_base& other) const override;
  bool operator<=(const Tsection_hit_base& other) const override;
  bool operator>(const Tsection_hit_base& other) const override;
  bool operator>=(const Tsection_hit_base& other) const override;
  const char* as_string(uint32_t style) override;
  uint32_t first() const override { return _first; }
  uint32_t& first() override { return _first; }
  uint32_t key() const override { return _key; }
  uint32_t& key() override { return _key; }
  uint32_t last() const override { return _last; }
  uint32_t& last() override { return _last; }
  int32_t paragraph() const override { return _paragraph; }
  int32_t& paragraph() override { return _paragraph; }
  void set_paragraph(int32_t paragraph) override { _paragraph = paragraph; }
  void offset(uint32_t d) override {
    _first += d;
    _last += d;
  }
  uint32_t reference_work() const override { return _reference_work; }
  uint32_t& reference_work() override { return _reference_work; }
  Tsection_id section() const override { return _section; }
  Tsection_id& section() override { return _section; }

  int32_t serial_number() const { return Serial_Number; }

 private:
  uint32_t _first = 0;
  uint32_t _key = 0;
  uint32_t _last = 0;
  uint32_t _reference_work = 0;
  Tsection_id _section = SECTION_FIRST;
  int32_t _paragraph = -1;
  std::string _string;
  // A running number for diagnostics; takes part in no decision.
  int32_t Serial_Number;
};

// One hit as a list keeps it; the work is the list's (the field stays 0).
struct Tsection_hit_record {
  uint32_t _first;
  uint32_t _key;
  uint32_t _last;
  uint32_t _rw;
  uint32_t _section;
  int32_t _paragraph;
};

class Tsection_hits {
 public:
  static constexpr uint32_t INITIAL_CAPACITY = 16;

  // No work, INVALID_SECTION.
  Tsection_hits();
  Tsection_hits(uint32_t reference_work, Tsection_id section);

  // Hit i with the list's work; a default hit for an index beyond the list.
  Tsection_hit operator[](uint32_t i) const;
  const Tsection_hit_record& record(uint32_t i) const { return hits[i]; }
  uint32_t count() const { return uint32_t(hits.size()); }
  bool has_data() const { return !hits.empty(); }
  bool is_empty() const { return hits.empty(); }

  // Empties the list; its work and section stay.
  void clear() { hits.clear(); }
  void offset(uint32_t d);
  uint32_t reference_work() const { return _reference_work; }
  Tsection_id section() const { return _section; }
  void set(uint32_t reference_work) { _reference_work = reference_work; }
  void set(Tsection_id section) { _section = section; }

  // Plain appends: an empty list first takes the hit's (or the other list's) work and section.
  Tsection_hits& operator+=(const Tsection_hit_base& hit);
  Tsection_hits& operator+=(const Tsection_hits& list);
  // The plain append of a hit given by its fields.
  void add(uint32_t reference_work, Tsection_id section, uint32_t key, uint32_t first,
           uint32_t last, int32_t paragraph);
  // Coalescing appends: a hit that overlaps the list's last hit, with the same key, is joined to
  // it and gives the joined hit its paragraph.
  void append(const Tsection_hit_base& hit);
  void append(const Tsection_hits& list);
  // Merges two lists into this one (not emptied first), taking a's hit first on a tie, every
  // hit through the coalescing append.
  void merge(const Tsection_hits& a, const Tsection_hits& b);

 private:
  void plain_append(const Tsection_hit_record& record, uint32_t reference_work);
  void coalescing_append(const Tsection_hit_record& record, uint32_t reference_work);
  static bool less(const Tsection_hit_record& a, const Tsection_hit_record& b) {
    return a._key < b._key || (a._key == b._key && a._first < b._first);
  }

  std::vector<Tsection_hit_record> hits;
  uint32_t _reference_work = NO_REFERENCE_WORK;
  Tsection_id _section = INVALID_SECTION;
};

// The hit-list interface through which lists cross between engine parts and to clients.
class ENGINE_INTERFACE Tsection_hits_base {
 public:
  // A new hit (the caller owns it); a default hit for an index beyond the list.
  virtual Tsection_hit_base* operator[](uint32_t i) = 0;
  virtual void clear() = 0;
  virtual void offset(uint32_t d) = 0;
  virtual uint32_t reference_work() = 0;
  virtual Tsection_id section() = 0;
  virtual void set(uint32_t reference_work) = 0;
  virtual void set(Tsection_id section) = 0;
  virtual Tsection_hits_base& operator+=(const Tsection_hit_base& hit) = 0;
  // The other list must be one made by this engine.
  virtual Tsection_hits_base& operator+=(Tsection_hits_base& list) = 0;
  virtual void append(const Tsection_hit_base& hit) = 0;
  virtual void append(Tsection_hits_base& list) = 0;
  virtual void merge(Tsection_hits_base& a, Tsection_hits_base& b) = 0;
  // "and" and "or" of the lists, both the merge ("and" and "or" are words of C++ itself).
  virtual void and_(Tsection_hits_base& a, Tsection_hits_base& b) = 0;
  virtual void or_(Tsection_hits_base& a, Tsection_hits_base& b) = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t count() = 0;
  virtual bool has_data() = 0;
  virtual bool is_empty() = 0;

 protected:
  ~Tsection_hits_base() = default;
};

// The exported list: owns one Tsection_hits and forwards every operation to it.
class Csection_hits final : public Tsection_hits_base {
 public:
  Csection_hits() = default;
  Csection_hits(uint32_t reference_work, Tsection_id section) : _hits(reference_work, section) {}

  Tsection_hit_base* operator[](uint32_t i) override;
  void clear() override { _hits.clear(); }
  void offset(uint32_t d) override { _hits.offset(d); }
  uint32_t reference_work() override { return _hits.reference_work(); }
  Tsection_id section() override { return _hits.section(); }
  void set(uint32_t reference_work) override { _hits.set(reference_work); }
  void set(Tsection_id section) override { _hits.set(section); }
  Tsection_hits_base& operator+=(const Tsection_hit_base& hit) override {
    _hits += hit;
    return *this;
  }
  Tsection_hits_base& operator+=(Tsection_hits_base& list) override {
    _hits += of(list);
    return *this;
  }
  void append(const Tsection_hit_base& hit) override { _hits.append(hit); }
  void append(Tsection_hits_base& list) override { _hits.append(of(list)); }
  void merge(Tsection_hits_base& a, Tsection_hits_base& b) override {
    _hits.merge(of(a), of(b));
  }
  void and_(Tsection_hits_base& a, Tsection_hits_base& b) override { merge(a, b); }
  void or_(Tsection_hits_base& a, Tsection_hits_base& b) override { merge(a, b); }
  void DestroySelf() override { delete this; }
  uint32_t count() override { return _hits.count(); }
  bool has_data() override { return _hits.has_data(); }
  bool is_empty() override { return _hits.is_empty(); }

  Tsection_hits& hits() { return _hits; }

 private:
  static const Tsection_hits& of(Tsection_hits_base& list) {
    return static_cast<Csection_hits&>(list)._hits;
  }
  Tsection_hits _hits;
};

// Factories; each returns a new object owned by the caller, or null when memory ran out.
VELDARO_EXPORT Tsection_hit_base* _create_sectionhit_default();
VELDARO_EXPORT Tsection_hit_base* _create_sectionhit_uint(uint32_t reference_work,
                                                          uint32_t section, uint32_t key,
                                                          uint32_t first, uint32_t last);
VELDARO_EXPORT Tsection_hit_base* _create_sectionhit_paragraph(uint32_t reference_work,
                                                               uint32_t section, uint32_t key,
                                                               uint32_t first, uint32_t last,
                                                               int32_t paragraph);
VELDARO_EXPORT Tsection_hits_base* _create_sectionhits_default();
VELDARO_EXPORT Tsection_hits_base* _create_sectionhits_uint(uint32_t reference_work,
                                                            uint32_t section);
