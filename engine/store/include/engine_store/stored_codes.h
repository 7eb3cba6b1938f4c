#pragma once
// A text record's stored codes (doc/formats/compiled_text.md): the variable-length codes decoded
// straight from the record's bytes, and the bounds that a static work's codes must keep.
//
// decode_stored_codes gives the values that kvutil's input stream gives for the same bytes (a
// code cut short by the end reads its missing bytes as 0) and says, at no cost on the common
// path, whether every code was whole and in its shortest form: writers write the shortest form,
// and only a five-byte code can hold a value a shorter form holds.
#include <cstdint>
#include <cstring>

namespace stored_codes {

constexpr uint32_t ONE_BYTE_END = 150;        // values below are one byte, the byte itself
constexpr uint32_t THREE_BYTE_LEAD = 253;     // 253, 254, 255 lead three-, four- and five-byte codes
constexpr uint32_t THREE_BYTE_BASE = 26518;
constexpr uint32_t FOUR_BYTE_BASE = 92054;
constexpr uint32_t FOUR_BYTE_MAX = 16869269;

// The stored codes a work cannot hold, as four runs of values: common values (below 150) beyond
// the work's own, local words beyond its table of them, extended local words beyond theirs, and
// the invalid range to the end of the code space. A run is [first, first + length).
struct Tcode_bounds {
  uint32_t first[4] = {0, 0, 0, 0};
  uint32_t length[4] = {0, 0, 0, 0};
  // For each one-byte code, 1 when it lies in a run (made by of()).
  uint8_t one_byte[ONE_BYTE_END] = {};

  // From the work's common-value count, the first and last codes of the local-word ranges and
  // the sizes of their tables, and the first invalid code.
  static Tcode_bounds of(uint32_t commons, uint32_t local_first, uint32_t local_last, uint32_t local_words,
                         uint32_t ex_first, uint32_t ex_last, uint32_t ex_words, uint32_t invalid);

  // Whether none of the n codes lies in a run. Without branches on the codes, four at a time.
  bool hold(const uint32_t* codes, uint32_t n) const;
  // 1 when the code lies in a run, else 0.
  uint32_t in_run(uint32_t v) const {
    return uint32_t(v - first[0] < length[0]) | uint32_t(v - first[1] < length[1]) |
           uint32_t(v - first[2] < length[2]) | uint32_t(v - first[3] < length[3]);
  }
};

inline Tcode_bounds Tcode_bounds::of(uint32_t commons, uint32_t local_first, uint32_t local_last,
                                     uint32_t local_words, uint32_t ex_first, uint32_t ex_last,
                                     uint32_t ex_words, uint32_t invalid) {
  const auto beyond = [](uint32_t first, uint32_t last, uint32_t count, uint32_t& from, uint32_t& length) {
    const uint64_t size = uint64_t(last) - first + 1;
    from = first + count;
    length = count >= size ? 0 : uint32_t(size - count);
  };
  Tcode_bounds b;
  b.first[0] = commons < ONE_BYTE_END ? commons : 0;
  b.length[0] = commons < ONE_BYTE_END ? ONE_BYTE_END - commons : 0;
  beyond(local_first, local_last, local_words, b.first[1], b.length[1]);
  beyond(ex_first, ex_last, ex_words, b.first[2], b.length[2]);
  b.first[3] = invalid;
  b.length[3] = 0u - invalid;  // to the end of the 32-bit space (invalid is never 0)
  for (uint32_t v = 0; v < ONE_BYTE_END; ++v) b.one_byte[v] = uint8_t(b.in_run(v));
  return b;
}

inline bool Tcode_bounds::hold(const uint32_t* codes, uint32_t n) const {
  using Tfour = uint32_t __attribute__((vector_size(16)));
  const Tfour f0 = {first[0], first[0], first[0], first[0]}, l0 = {length[0], length[0], length[0], length[0]};
  const Tfour f1 = {first[1], first[1], first[1], first[1]}, l1 = {length[1], length[1], length[1], length[1]};
  const Tfour f2 = {first[2], first[2], first[2], first[2]}, l2 = {length[2], length[2], length[2], length[2]};
  const Tfour f3 = {first[3], first[3], first[3], first[3]}, l3 = {length[3], length[3], length[3], length[3]};
  Tfour bad = {0, 0, 0, 0};
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Tfour v;
    std::memcpy(&v, codes + i, sizeof v);
    bad |= Tfour((v - f0) < l0) | Tfour((v - f1) < l1) | Tfour((v - f2) < l2) | Tfour((v - f3) < l3);
  }
  uint32_t rest = 0;
  for (; i < n; ++i) {
    const uint32_t v = codes[i];
    rest |= uint32_t(v - first[0] < length[0]) | uint32_t(v - first[1] < length[1]) |
            uint32_t(v - first[2] < length[2]) | uint32_t(v - first[3] < length[3]);
  }
  return (bad[0] | bad[1] | bad[2] | bad[3] | rest) == 0;
}

namespace detail {

// The decoding of decode and decode_within; with bounds, a code in one of their runs also makes
// the record unsound.
template <bool CHECKED>
inline uint32_t decode(const uint8_t* p, uint32_t size, uint32_t* out, bool& sound, const Tcode_bounds* bounds) {
  const uint8_t* const end = p + size;
  uint32_t n = 0, bad = 0;
  bool whole = true;
  while (p < end) {
    const uint32_t lead = *p++;
    if (lead < ONE_BYTE_END) {
      out[n++] = lead;
      if constexpr (CHECKED) bad |= bounds->one_byte[lead];
      continue;
    }
    uint32_t value;
    if (lead < THREE_BYTE_LEAD && p < end) {
      // Two bytes, the most common form of a word's code.
      value = ((lead - ONE_BYTE_END) << 8 | *p++) + ONE_BYTE_END;
    } else {
      const uint32_t need = lead < THREE_BYTE_LEAD ? 1 : lead - THREE_BYTE_LEAD + 2;
      uint8_t b[4] = {0, 0, 0, 0};
      if (uint32_t(end - p) >= need) {
        // Four bytes at once where the record has them (those past the code are not used).
        if (end - p >= 4)
          std::memcpy(b, p, 4);
        else
          std::memcpy(b, p, need);
        p += need;
      } else {
        // Cut by the end: the bytes there, the missing ones as 0.
        whole = false;
        std::memcpy(b, p, size_t(end - p));
        p = end;
      }
      switch (lead) {
        case THREE_BYTE_LEAD:
          value = (b[0] | uint32_t(b[1]) << 8) + THREE_BYTE_BASE;
          break;
        case THREE_BYTE_LEAD + 1:
          value = (((b[0] | uint32_t(b[1]) << 8) << 8) | b[2]) + FOUR_BYTE_BASE;
          break;
        case THREE_BYTE_LEAD + 2:
          value = b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
          if (value <= FOUR_BYTE_MAX) whole = false;
          break;
        default:
          value = ((lead - ONE_BYTE_END) << 8 | b[0]) + ONE_BYTE_END;
          break;
      }
    }
    out[n++] = value;
    if constexpr (CHECKED) bad |= bounds->in_run(value);
  }
  sound = whole && bad == 0;
  return n;
}

}  // namespace detail

// Decodes the codes of size bytes into out, which has room for size values (every code takes a
// byte at least); returns how many. whole is false when the last code is cut by the end or a
// code is longer than its value needs.
inline uint32_t decode(const uint8_t* p, uint32_t size, uint32_t* out, bool& whole) {
  return detail::decode<false>(p, size, out, whole, nullptr);
}

// decode and the bounds' check in one pass: sound is false when decode's whole would be, or a
// code lies in one of the bounds' runs.
inline uint32_t decode_within(const uint8_t* p, uint32_t size, uint32_t* out, const Tcode_bounds& bounds,
                              bool& sound) {
  return detail::decode<true>(p, size, out, sound, &bounds);
}

}  // namespace stored_codes
