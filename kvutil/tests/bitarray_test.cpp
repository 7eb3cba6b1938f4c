/*
 * Exercises bit arrays through Tbitarray_base: the mapping of bits to 32-bit words, shifts, runs
 * and the logic operators on arrays of different sizes. Bits are numbered from 1. Most tests build
 * an array with bits(), change it and compare the list from set_bits(); where the storage itself
 * matters they look at the words of get_buffer(), because stray bits above the size would not show
 * in that list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "kvutil/bitarray.h"

namespace {

// Arrays are released through DestroySelf, so the default delete of unique_ptr must not be used.
// The logic operators below also return arrays that the caller has to release.
struct Releaser {
  void operator()(Tbitarray_base* b) const { b->DestroySelf(); }
};
using BitsPtr = std::unique_ptr<Tbitarray_base, Releaser>;

BitsPtr bits(uint32_t size, std::initializer_list<uint32_t> set = {}) {
  BitsPtr b(_create_bitarray(size));
  for (uint32_t k : set) b->set(k);
  return b;
}

std::vector<uint32_t> set_bits(Tbitarray_base& b) {
  std::vector<uint32_t> out;
  for (uint32_t k = 1; k <= b.size(); ++k)
    if (b[k]) out.push_back(k);
  return out;
}

TEST(BitArray, WordsAndBits) {
  BitsPtr b = bits(40);
  EXPECT_EQ(b->word_count(), 2u);
  EXPECT_EQ(b->count(), 40u);
  b->set(33);
  // Bit 33 is the lowest bit of the second word: (33 - 1) / 32 = 1 and (33 - 1) % 32 = 0, so that
  // word reads 1.
  EXPECT_EQ(b->get_buffer()[1], 1u);
  EXPECT_TRUE(b->contains(33));
  EXPECT_TRUE(b->is_set(33));
  EXPECT_FALSE(b->is_clear(33));
  b->toggle(33);
  EXPECT_TRUE(b->is_clear(33));
  // There is no bit 0 and none beyond the size.
  b->set(0);
  b->set(41);
  EXPECT_EQ(b->get_buffer()[0], 0u);
  EXPECT_EQ(b->get_buffer()[1], 0u);
  EXPECT_FALSE((*b)[0]);
}

TEST(BitArray, InvertKeepsSpareBitsClear) {
  BitsPtr b = bits(40);
  b->invert();
  EXPECT_EQ(b->get_buffer()[0], 0xFFFFFFFFu);
  // Forty bits fill word 0 and the low 8 bits of word 1; the upper 24 bits of word 1 must stay 0
  // after the inversion.
  EXPECT_EQ(b->get_buffer()[1], 0xFFu);
}

TEST(BitArray, Shifts) {
  BitsPtr b = bits(40, {1});
  *b <<= 33;
  // Bit 1 moves by 33 to bit 34, across the word border; the shift back by 40 then pushes it out
  // below bit 1.
  EXPECT_EQ(set_bits(*b), (std::vector<uint32_t>{34}));
  *b >>= 40;
  EXPECT_TRUE(set_bits(*b).empty());

  // Against a plain model, across word borders and within words.
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    const uint32_t size = 1 + rng() % 100;
    BitsPtr x(_create_bitarray(size));
    // One entry more than the size, so that model[k] stands for bit k; entry 0 is not used.
    std::vector<bool> model(size + 1, false);
    for (uint32_t k = 1; k <= size; ++k)
      if (rng() % 2) {
        x->set(k);
        model[k] = true;
      }
    // Runs from 0 to size + 2, so shifts by nothing, by the whole size and by more than the size
    // all occur.
    const uint32_t n = rng() % (size + 3);
    const bool left = rng() % 2;
    if (left) {
      *x <<= n;
    } else {
      *x >>= n;
    }
    for (uint32_t k = 1; k <= size; ++k) {
      bool expect;
      if (left) {
        // The test k > n comes first because k - n is unsigned and would wrap for smaller k.
        expect = k > n && model[k - n];
      } else {
        expect = k + n <= size && model[k + n];
      }
      ASSERT_EQ((*x)[k], expect) << "size " << size << " shift " << n << " bit " << k;
    }
    // The last word has spare bits unless the size is a multiple of 32; they must be 0 after
    // either shift.
    if (size % 32 != 0) {
      ASSERT_EQ(x->get_buffer()[x->word_count() - 1] >> (size % 32), 0u);
    }
  }
}

TEST(BitArray, Runs) {
  BitsPtr b = bits(40, {1, 2, 3});
  uint32_t run = 0;
  EXPECT_EQ(b->find_first_clear(run), 4u);
  // Bits 4 to 40 are clear, which makes 37.
  EXPECT_EQ(run, 37u);
  EXPECT_EQ(b->find_first_set(run), 1u);
  EXPECT_EQ(run, 3u);
  EXPECT_EQ(b->find_first(false, run), 4u);
  BitsPtr clear = bits(40);
  EXPECT_EQ(clear->find_first_set(run), 0u);
  EXPECT_EQ(run, 0u);
  BitsPtr full = bits(40);
  full->invert();
  EXPECT_EQ(full->find_first_clear(run), 0u);
  EXPECT_EQ(run, 0u);
  // The position is a word counted from 0 and a bit counted from 1 within it: word 0, bit 30 is
  // bit 30, and 30 to 40 are 11 bits.
  EXPECT_EQ(full->run_length(true, 0, 30), 11u);
  EXPECT_EQ(full->run_length(true, 1, 8), 1u);  // bit 40, the last one
  EXPECT_EQ(full->run_length(true, 1, 9), 0u);  // beyond the size
}

TEST(BitArray, Logic) {
  BitsPtr a = bits(40), b = bits(40, {39});
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(*a != *b);

  BitsPtr full40 = bits(40), full10 = bits(10);
  full40->invert();
  full10->invert();
  BitsPtr both((*full40) & (*full10));
  EXPECT_EQ(both->size(), 40u);
  // Bits 11 to 40 do not exist in the shorter operand and count as clear, while the result keeps
  // the larger size.
  EXPECT_EQ(set_bits(*both), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  BitsPtr x = bits(8, {1, 2}), y = bits(12, {2, 3, 12});
  BitsPtr o((*x) | (*y));
  EXPECT_EQ(set_bits(*o), (std::vector<uint32_t>{1, 2, 3, 12}));
  BitsPtr e((*x) ^ (*y));
  EXPECT_EQ(set_bits(*e), (std::vector<uint32_t>{1, 3, 12}));

  BitsPtr n = bits(8, {1, 2});
  // The target grows from 8 to 12 bits first. Bit 2 is the one bit set in both, so it alone ends
  // up clear.
  n->nand(*y);
  EXPECT_EQ(n->size(), 12u);
  EXPECT_EQ(set_bits(*n), (std::vector<uint32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  BitsPtr r = bits(8, {1, 2});
  r->nor(*y);
  // The union is 1, 2, 3 and 12; the remaining bits up to 12 are set.
  EXPECT_EQ(set_bits(*r), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10, 11}));
  BitsPtr xn = bits(8, {1, 2});
  xn->xnor(*y);
  // The operands differ in bits 1, 3 and 12; equal bits, including those clear in both, come out
  // set.
  EXPECT_EQ(set_bits(*xn), (std::vector<uint32_t>{2, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(xn->get_buffer()[0] >> 12, 0u);

  BitsPtr c = bits(8, {1, 2});
  *c &= *y;
  EXPECT_EQ(set_bits(*c), (std::vector<uint32_t>{2}));
  *c |= *x;
  *c ^= *x;
  EXPECT_TRUE(set_bits(*c).empty());
  *c = *y;
  EXPECT_TRUE(*c == *y);
  *c += 5;
  *c -= 12;
  // Adding a number sets that bit and subtracting one clears it: {2, 3, 12} gains 5 and loses 12.
  EXPECT_EQ(set_bits(*c), (std::vector<uint32_t>{2, 3, 5}));
}

}  // namespace
