/*
 * Answers questions about runs of clear bits in a bitmap through a segment tree kept in one array.
 * Reset only notes the size and drops the old tree; the first question or Update afterwards has
 * Build read the whole bitmap. From then on the tree is a copy, so after a change of the bitmap
 * Update must run before the next question, or the answers describe the old bits. Find walks the
 * tree left to right and stops at the first fit, while Longest_From and Free_From join the
 * summaries of what lies after the start. The questions are const, yet the first one fills the
 * mutable tree.
 */
#include "free_runs.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

// For each byte value: free units from bit 0 up, free units from bit 7 down, the longest free
// run and the free units.
struct Byte_Runs {
  std::array<uint8_t, 256> head{}, tail{}, longest{}, free{};
  Byte_Runs() {
    for (int b = 0; b < 256; ++b) {
      // Example: 0x8C has bits 2, 3 and 7 set, which gives head 2, tail 0, longest 3 (bits 4 to 6)
      // and free 5.
      int h = 0, t = 0, run = 0, best = 0, f = 0;
      while (h < 8 && !(b & (1 << h))) ++h;
      while (t < 8 && !(b & (0x80 >> t))) ++t;
      for (int j = 0; j < 8; ++j) {
        if (b & (1 << j)) {
          run = 0;
        } else {
          ++f;
          best = std::max(best, ++run);
        }
      }
      head[b] = uint8_t(h);
      tail[b] = uint8_t(t);
      longest[b] = uint8_t(best);
      free[b] = uint8_t(f);
    }
  }
};

const Byte_Runs& Runs_Of_Bytes() {
  static const Byte_Runs runs;
  return runs;
}

}  // namespace

TFree_Runs::Node TFree_Runs::Join(const Node& left, const Node& right) {
  Node n;
  n.length = left.length + right.length;
  // A wholly free side lets the run go on into the other: a free left of 512 units and a right
  // head of 5 give head 517. A node of length 0 changes nothing on either side, which the padding
  // leaves and the empty start sum in Summary_From rely on.
  n.head = left.head == left.length ? left.length + right.head : left.head;
  n.tail = right.tail == right.length ? right.length + left.tail : right.tail;
  // The third candidate is the run that crosses the seam, which neither side sees alone.
  n.longest = std::max({left.longest, right.longest, left.tail + right.head});
  n.free = left.free + right.free;
  return n;
}

namespace {

// Calls f with the reader of the bitmap's bytes from first to the end of first's leaf: straight
// from memory where the bitmap allows it.
template <typename F>
auto With_Leaf_Bytes(const TFree_Runs::Bitmap& bitmap, int64_t first, F f) {
  // The pointer stands for byte first, hence k - first; f must not read before first or past the
  // end of its leaf.
  if (const uint8_t* p = bitmap.Bitmap_Bytes(first)) return f([p, first](int64_t k) { return p[k - first]; });
  return f([&bitmap](int64_t k) { return bitmap.Bitmap_Byte(k); });
}

}  // namespace

TFree_Runs::Node TFree_Runs::Of_Bytes(const Bitmap& bitmap, int64_t first, int64_t end) {
  const Byte_Runs& runs = Runs_Of_Bytes();
  return With_Leaf_Bytes(bitmap, first, [&](auto byte) {
    Node n;
    bool all_free = true;
    int32_t run = 0;
    for (int64_t k = first; k < end; ++k) {
      const uint8_t b = byte(k);
      // Added before all_free is cleared, so that the byte ending the run still gives its low free
      // bits: 00 00 F8 makes 8 + 8 + 3 = 19.
      if (all_free) n.head += runs.head[b];
      if (b != 0) all_free = false;
      n.longest = std::max<int32_t>({n.longest, int32_t(run + runs.head[b]), runs.longest[b]});
      run = b == 0 ? run + 8 : runs.tail[b];
      n.free += runs.free[b];
    }
    n.length = int32_t(8 * (end - first));
    n.tail = run;
    return n;
  });
}

void TFree_Runs::Reset(const Bitmap&, int64_t bytes) {
  bytes_ = std::max<int64_t>(bytes, 0);
  built_ = false;
  nodes_.clear();
}

void TFree_Runs::Build(const Bitmap& bitmap) const {
  if (built_) return;
  built_ = true;
  leaves_ = size_t((bytes_ + LEAF_BYTES - 1) / LEAF_BYTES);
  // A power of two puts leaf i at nodes_[width_ + i]. Three leaves give width 4, and the unused
  // fourth stays a node of length 0.
  width_ = 1;
  while (width_ < leaves_) width_ *= 2;
  nodes_.assign(2 * width_, Node{});
  for (size_t i = 0; i < leaves_; ++i) {
    const int64_t first = int64_t(i) * LEAF_BYTES;
    nodes_[width_ + i] = Of_Bytes(bitmap, first, std::min(bytes_, first + LEAF_BYTES));
  }
  for (size_t i = width_ - 1; i >= 1; --i) nodes_[i] = Join(nodes_[2 * i], nodes_[2 * i + 1]);
}

void TFree_Runs::Update(const Bitmap& bitmap, int64_t first, int64_t end) {
  // A tree not made yet is made from the bitmap as it is now, changes included.
  if (!built_) return Build(bitmap);
  first = std::max<int64_t>(first, 0);
  end = std::min(end, bytes_);
  if (first >= end) return;
  size_t lo = size_t(first / LEAF_BYTES), hi = size_t((end - 1) / LEAF_BYTES);
  for (size_t i = lo; i <= hi; ++i) {
    const int64_t leaf_first = int64_t(i) * LEAF_BYTES;
    nodes_[width_ + i] = Of_Bytes(bitmap, leaf_first, std::min(bytes_, leaf_first + LEAF_BYTES));
  }
  // Rebuilds the ancestors level by level, children before parents. With width 8 and leaves 2 to 5
  // changed, these are nodes 5 to 6, then 2 to 3, then 1.
  for (lo = (width_ + lo) / 2, hi = (width_ + hi) / 2; lo >= 1; lo /= 2, hi /= 2)
    for (size_t i = lo; i <= hi; ++i) nodes_[i] = Join(nodes_[2 * i], nodes_[2 * i + 1]);
}

int64_t TFree_Runs::Find(const Bitmap& bitmap, int64_t start, int64_t n) const {
  Build(bitmap);
  if (n < 1 || nodes_.empty()) return -1;
  int64_t carry = 0;
  return Find_In(bitmap, 1, 0, int64_t(width_) * LEAF_BYTES * 8, std::max<int64_t>(start, 0), n,
                 carry);
}

// carry counts the free units that run into this node from the left (none before start).
int64_t TFree_Runs::Find_In(const Bitmap& bitmap, size_t node, int64_t first_unit, int64_t units,
                            int64_t start, int64_t n, int64_t& carry) const {
  const Node& x = nodes_[node];
  // Uses the real length, not units, because the bitmap may end inside this node's span.
  const int64_t end_unit = first_unit + x.length;
  if (x.length == 0 || end_unit <= start) return -1;
  if (first_unit >= start) {
    // The run may begin in earlier nodes: carry 10 and head 2 at unit 512 satisfy n = 12 with unit
    // 502.
    if (carry + x.head >= n) return first_unit - carry;
    // Nothing fits here, so the whole subtree is skipped, but carry must still be brought to its
    // end for the next node.
    if (x.longest < n) {
      carry = x.head == x.length ? carry + x.length : x.tail;
      return -1;
    }
  }
  if (node >= width_) {
    // A leaf: its bytes one by one, the first one bit by bit when start falls inside it.
    const Byte_Runs& runs = Runs_Of_Bytes();
    const int64_t from = std::max(start, first_unit);
    return With_Leaf_Bytes(bitmap, from / 8, [&](auto byte) -> int64_t {
      int64_t u = from;
      for (; u < end_unit && u % 8 != 0; ++u) {
        if (byte(u / 8) & (1 << (u % 8))) {
          carry = 0;
        } else if (++carry >= n) {
          return u + 1 - n;
        }
      }
      for (; u < end_unit; u += 8) {
        const uint8_t b = byte(u / 8);
        if (carry + runs.head[b] >= n) return u - carry;
        if (runs.longest[b] >= n) {
          // longest is at most 8, so n is small enough to shift. Position 0 was covered by the
          // head test above. Example: b = 0xC3 and n = 3 fail at p = 1 and fit at p = 2.
          const int mask = (1 << n) - 1;
          for (int p = 1; p + n <= 8; ++p)
            if (!(b & (mask << p))) return u + p;
        }
        carry = b == 0 ? carry + 8 : runs.tail[b];
      }
      return -1;
    });
  }
  const int64_t half = units / 2;
  // The left half goes first, both for the lowest address and because it leaves in carry what the
  // right half needs.
  const int64_t found = Find_In(bitmap, 2 * node, first_unit, half, start, n, carry);
  if (found >= 0) return found;
  return Find_In(bitmap, 2 * node + 1, first_unit + half, half, start, n, carry);
}

TFree_Runs::Node TFree_Runs::Summary_From(const Bitmap& bitmap, int64_t start) const {
  Build(bitmap);
  Node sum;
  if (nodes_.empty()) return sum;
  // Counts in whole bytes: a start of 13 becomes 8, whereas Find begins at the exact unit.
  start = std::max<int64_t>(start, 0) / 8 * 8;
  // Walks down from the root: whole nodes at or after start join as they are, the leaf that
  // holds start joins from start's byte.
  struct Frame {
    size_t node;
    int64_t first_unit, units;
  };
  std::vector<Frame> stack{{1, 0, int64_t(width_) * LEAF_BYTES * 8}};
  while (!stack.empty()) {
    const Frame f = stack.back();
    stack.pop_back();
    const Node& x = nodes_[f.node];
    if (x.length == 0 || f.first_unit + x.length <= start) continue;
    if (f.first_unit >= start) {
      sum = Join(sum, x);
    } else if (f.node >= width_) {
      const int64_t leaf_end = std::min(bytes_, f.first_unit / 8 + LEAF_BYTES);
      sum = Join(sum, Of_Bytes(bitmap, start / 8, leaf_end));
    } else {
      // The right child is pushed first so that the left is popped first; Join needs its parts in
      // bitmap order.
      stack.push_back({2 * f.node + 1, f.first_unit + f.units / 2, f.units / 2});
      stack.push_back({2 * f.node, f.first_unit, f.units / 2});
    }
  }
  return sum;
}

int64_t TFree_Runs::Longest_From(const Bitmap& bitmap, int64_t start) const {
  return Summary_From(bitmap, start).longest;
}

int64_t TFree_Runs::Free_From(const Bitmap& bitmap, int64_t start) const {
  return Summary_From(bitmap, start).free;
}

}  // namespace kvx
