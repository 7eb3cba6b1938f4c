#pragma once
// The free runs of an allocation bitmap: a segment tree over leaves of 64 bitmap bytes (512
// units). Each node knows how many free units begin it, how many end it, its longest free run
// and its free units in all, so that the first run of n free units at or after a place, the
// longest run and the free total after a place are each found in O(log n) steps; a change of
// the bitmap costs one leaf (64 bytes) and the nodes above it. The tree is made at the first
// question after Reset (a database opened only to be read never asks one), from the bitmap as it
// is then.
//
// Units follow the bitmap's order: unit 8k + j is bit j (mask 1 << j) of byte k; a set bit is a
// used unit.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

class TFree_Runs {
 public:
  // The bytes of the bitmap that the tree describes.
  class Bitmap {
   public:
    virtual ~Bitmap() = default;
    virtual uint8_t Bitmap_Byte(int64_t k) const = 0;
    // Where the bitmap keeps byte k and the rest of its leaf in a row, so that a leaf is read
    // without a call per byte; null: only byte by byte.
    virtual const uint8_t* Bitmap_Bytes(int64_t) const { return nullptr; }
  };

  static constexpr int64_t LEAF_BYTES = 64;

  // Describes the first bytes bytes of the bitmap, all of them read anew at the first question.
  void Reset(const Bitmap& bitmap, int64_t bytes);
  // Reads the bytes [first, end) of the bitmap anew (after they changed).
  void Update(const Bitmap& bitmap, int64_t first, int64_t end);
  // The first unit u >= start such that the units [u, u + n) are all free; -1 when none.
  int64_t Find(const Bitmap& bitmap, int64_t start, int64_t n) const;
  // The longest free run and the free units among the units from start to the end.
  int64_t Longest_From(const Bitmap& bitmap, int64_t start) const;
  int64_t Free_From(const Bitmap& bitmap, int64_t start) const;

 private:
  struct Node {
    int32_t length = 0;  // units
    int32_t head = 0;    // free units at the start
    int32_t tail = 0;    // free units at the end
    int32_t longest = 0;
    int32_t free = 0;
  };
  static Node Join(const Node& left, const Node& right);
  // Makes the tree from the bitmap when Reset left it to be made.
  void Build(const Bitmap& bitmap) const;
  static Node Of_Bytes(const Bitmap& bitmap, int64_t first, int64_t end);
  Node Summary_From(const Bitmap& bitmap, int64_t start) const;
  int64_t Find_In(const Bitmap& bitmap, size_t node, int64_t first_unit, int64_t units,
                  int64_t start, int64_t n, int64_t& carry) const;

  int64_t bytes_ = 0;
  // The tree, made at the first question (Build).
  mutable bool built_ = true;
  mutable size_t leaves_ = 0;        // leaves in use
  mutable size_t width_ = 1;         // leaves of the tree (a power of two)
  mutable std::vector<Node> nodes_;  // nodes_[1] is the root; the children of i are 2i and 2i + 1
};

}  // namespace kvx
