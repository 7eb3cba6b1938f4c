#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_refs/section_hits.h"
#include "fake_works.h"

namespace {

constexpr Tsection_id S = SECTION_GENERAL_TEXT;

// "key:first-last/paragraph" per hit.
std::string describe(const Tsection_hits& list) {
  std::string text;
  for (uint32_t i = 0; i < list.count(); ++i) {
    const Tsection_hit h = list[i];
    if (i) text += " ";
    text += std::to_string(h.key()) + ":" + std::to_string(h.first()) + "-" +
            std::to_string(h.last()) + "/" + std::to_string(h.paragraph());
  }
  return text;
}

struct H {
  uint32_t key, first, last;
  int32_t paragraph = -1;
};

Tsection_hits list(std::initializer_list<H> hits, uint32_t work = 3) {
  Tsection_hits l;
  for (const H& h : hits) l += Tsection_hit(work, S, h.key, h.first, h.last, h.paragraph);
  return l;
}

TEST(SectionHits, CoalescingAppend) {
  struct Case {
    std::vector<H> appended;
    const char* result;
  };
  const Case cases[] = {
      {{{5, 10, 12}, {5, 12, 15}}, "5:10-15/-1"},
      {{{5, 10, 12}, {5, 12, 15}, {5, 16, 18}}, "5:10-15/-1 5:16-18/-1"},
      {{{5, 10, 12}, {5, 12, 15}, {5, 16, 18}, {6, 0, 1}}, "5:10-15/-1 5:16-18/-1 6:0-1/-1"},
      // A run inside the last one keeps it, with the later hit's paragraph.
      {{{5, 10, 30, 1}, {5, 20, 25, 2}}, "5:10-30/2"},
      // A run that begins before the last one and reaches into it.
      {{{5, 10, 12}, {5, 8, 10}}, "5:8-12/-1"},
      // Touching runs stay apart; only the last hit is looked at.
      {{{5, 10, 12}, {5, 13, 14}}, "5:10-12/-1 5:13-14/-1"},
      {{{5, 10, 12}, {6, 0, 0}, {5, 11, 11}}, "5:10-12/-1 6:0-0/-1 5:11-11/-1"},
  };
  for (const Case& c : cases) {
    Tsection_hits l;
    for (const H& h : c.appended) l.append(Tsection_hit(3, S, h.key, h.first, h.last, h.paragraph));
    EXPECT_EQ(describe(l), c.result);
  }
}

TEST(SectionHits, Merge) {
  struct Case {
    std::vector<H> a, b;
    const char* result;
  };
  const Case cases[] = {
      {{{1, 4, 4}}, {{1, 4, 4}}, "1:4-4/-1"},
      {{{1, 4, 4}}, {{1, 4, 6}}, "1:4-6/-1"},
      {{{2, 0, 1}}, {{1, 7, 8}}, "1:7-8/-1 2:0-1/-1"},
      {{{1, 0, 1}, {3, 5, 9}}, {{1, 1, 2}, {2, 0, 0}, {3, 9, 9}}, "1:0-2/-1 2:0-0/-1 3:5-9/-1"},
      // On an equal key and first position a's hit goes first.
      {{{1, 4, 4, 7}}, {{1, 4, 9, 8}}, "1:4-9/8"},
      {{}, {{1, 0, 0}, {1, 0, 2}}, "1:0-0/-1 1:0-2/-1"},  // plain append of b
      {{}, {}, ""},
  };
  for (const Case& c : cases) {
    Tsection_hits a;
    for (const H& h : c.a) a += Tsection_hit(3, S, h.key, h.first, h.last, h.paragraph);
    Tsection_hits b;
    for (const H& h : c.b) b += Tsection_hit(3, S, h.key, h.first, h.last, h.paragraph);
    Tsection_hits m;
    m.merge(a, b);
    EXPECT_EQ(describe(m), c.result);
  }
}

TEST(SectionHits, ListsKeepOneWork) {
  // A hit read back carries the list's work, whatever work the appended hit had.
  Tsection_hits l(7, S);
  l += Tsection_hit(7, S, 1, 0, 0);
  l += Tsection_hit(9, SECTION_BIBLE_TEXT, 1, 2, 3);
  EXPECT_EQ(l[1].reference_work(), 7u);
  EXPECT_EQ(l[1].section(), SECTION_BIBLE_TEXT);
  EXPECT_EQ(l.section(), S);

  // An empty list takes the first hit's work and section.
  Tsection_hits fresh;
  EXPECT_EQ(fresh.reference_work(), NO_REFERENCE_WORK);
  EXPECT_EQ(fresh.section(), INVALID_SECTION);
  fresh += Tsection_hit(4, SECTION_BIBLE_TEXT, 1, 2, 3);
  EXPECT_EQ(fresh.reference_work(), 4u);
  EXPECT_EQ(fresh.section(), SECTION_BIBLE_TEXT);

  // Merging into an empty list takes a's work and section; with an empty a, b's.
  Tsection_hits a = list({{1, 0, 0}}, 5);
  Tsection_hits b = list({{2, 0, 0}}, 6);
  Tsection_hits m;
  m.merge(a, b);
  EXPECT_EQ(m.reference_work(), 5u);
  Tsection_hits n;
  n.merge(Tsection_hits(), b);
  EXPECT_EQ(n.reference_work(), 6u);

  // clear keeps work and section; offset moves every run.
  m.offset(10);
  EXPECT_EQ(describe(m), "1:10-10/-1 2:10-10/-1");
  m.clear();
  EXPECT_TRUE(m.is_empty());
  EXPECT_EQ(m.reference_work(), 5u);
  // A list merged with itself: the merge reads copies and adds their hits after its own.
  Tsection_hits self = list({{1, 0, 2}, {3, 0, 0}});
  self.merge(self, self);
  EXPECT_EQ(describe(self), "1:0-2/-1 3:0-0/-1 1:0-2/-1 3:0-0/-1");
}

TEST(SectionHits, Order) {
  const Tsection_hit a(0, S, 5, 2, 9);
  const Tsection_hit b(1, SECTION_BIBLE_TEXT, 5, 2, 3, 4);
  // Equal key and first: neither is less.
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a == b);  // last and section differ
  EXPECT_TRUE(a <= a && a >= a && !(a < a) && !(a > a));
  const Tsection_hit c(0, S, 5, 2, 9, 7);
  EXPECT_TRUE(a == c);  // work and paragraph take no part
  const Tsection_hit d(0, S, 4, 100, 100);
  EXPECT_TRUE(d < a && a > d && a >= d && d <= a);
  // Copies take a new serial number.
  const Tsection_hit e(a);
  EXPECT_NE(e.serial_number(), a.serial_number());
  EXPECT_TRUE(e == a);
}

TEST(SectionHits, TextForm) {
  refs_test::Fake_works works;
  Tsection_hit h(1, SECTION_FOOTNOTE_TEXT, 12, 0, 4);
  EXPECT_STREQ(h.as_string(0), "12");
  Tsection_hit g(0, S, 12, 3, 9);
  EXPECT_STREQ(g.as_string(0), "GENERAL_TEXT:(12,3), (12,9)");
}

TEST(SectionHits, Exports) {
  Tsection_hit_base* d = _create_sectionhit_default();
  EXPECT_EQ(d->key(), 0u);
  EXPECT_EQ(d->first(), 0u);
  EXPECT_EQ(d->reference_work(), 0u);
  EXPECT_EQ(d->paragraph(), -1);
  Tsection_hit_base* u = _create_sectionhit_uint(2, SECTION_BIBLE_TEXT, 7, 3, 4);
  EXPECT_EQ(u->paragraph(), -1);
  Tsection_hit_base* p = _create_sectionhit_paragraph(2, SECTION_BIBLE_TEXT, 7, 4, 9, 5);
  EXPECT_EQ(p->paragraph(), 5);
  p->first() = 3;  // write access through the interface
  p->set_paragraph(6);
  EXPECT_EQ(p->first(), 3u);

  Tsection_hits_base* list = _create_sectionhits_default();
  EXPECT_EQ(list->reference_work(), NO_REFERENCE_WORK);
  EXPECT_EQ(list->section(), INVALID_SECTION);
  EXPECT_TRUE(list->is_empty());
  EXPECT_FALSE(list->has_data());
  list->append(*u);
  list->append(*p);  // overlaps: joined
  EXPECT_EQ(list->count(), 1u);
  EXPECT_EQ(list->reference_work(), 2u);
  Tsection_hits_base* other = _create_sectionhits_uint(2, SECTION_BIBLE_TEXT);
  *other += *d;
  Tsection_hits_base* both = _create_sectionhits_default();
  both->and_(*list, *other);
  EXPECT_EQ(both->count(), 2u);
  Tsection_hit_base* first = (*both)[0];
  EXPECT_EQ(first->key(), 0u);
  Tsection_hit_base* beyond = (*both)[5];
  EXPECT_EQ(beyond->paragraph(), -1);
  delete first;
  delete beyond;
  both->or_(*list, *other);
  EXPECT_EQ(both->count(), 4u);
  *both += *list;
  EXPECT_EQ(both->count(), 5u);
  both->DestroySelf();
  other->DestroySelf();
  list->DestroySelf();
  delete d;
  delete u;
  delete p;
}

}  // namespace
