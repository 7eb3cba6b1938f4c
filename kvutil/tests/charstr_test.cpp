/*
 * Checks character ranges that are held as two addresses, the first valid byte and the first
 * invalid one just past the end. Most cases wrap a private buffer in a View and compare returned
 * addresses with positions in that buffer. Reading, trimming and removing move the ends of the
 * range, while case changes and translation write through to the bytes. The read calls hand the
 * consumed piece to a second range and leave the rest in the source, so the order of calls within
 * a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kvutil/charstr.h"
#include "kvutil/numarray.h"
#include "string_objects.h"

namespace {

using byte = unsigned char;

// A view over a copy of the text (without terminator) that lives as long as the fixture.
struct View {
  // The view holds addresses inside this object's own string, so a View must not be copied or
  // moved, nor its string resized. The string is declared before the view and is therefore
  // destroyed after it.
  explicit View(const std::string& text) : bytes(text) {
    view = own(_create_pchar_void(bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  std::string text() const { return std::string(view->to_string()); }
  // An index equal to the size gives the address one past the last byte, which the bounds checks
  // use.
  byte* at(size_t i) { return reinterpret_cast<byte*>(bytes.data()) + i; }
  std::string bytes;
  Owned<Tpchar_base> view;
};

std::string text_of(Tpchar_base& v) { return std::string(v.to_string()); }

TEST(CharString, FactoriesAndSize) {
  auto s = own(_create_pchar_string("abc"));
  EXPECT_EQ(s->size(), 4u);  // the terminator is inside the range
  // last() without an argument gives the address of the last byte in the range, here the
  // terminator.
  EXPECT_EQ(*s->last(), 0);
  char bytes[] = "abc";
  auto v = own(_create_pchar_void(bytes, 3));
  EXPECT_EQ(v->size(), 3u);
  auto d = own(_create_pchar_default());
  EXPECT_TRUE(d->is_empty());
  EXPECT_EQ(d->get_first_valid(), nullptr);
  EXPECT_EQ(d->line_count(), 0u);
  EXPECT_EQ(d->first('x'), d->get_first_invalid());
}

// The second text is longer and is made while the first is still alive, so storage shared between
// the two would show up as a damaged first text.
TEST(CharString, EachStringObjectKeepsItsOwnCopy) {
  auto a = own(_create_pchar_string("first"));
  auto b = own(_create_pchar_string("a much longer second text"));
  // The string comparison stops at the first zero byte, so the terminator inside the range is
  // covered only by the size check that follows.
  EXPECT_STREQ(a->to_string(), std::string("first\0", 6).c_str());
  EXPECT_EQ(a->size(), 6u);
  EXPECT_STREQ(reinterpret_cast<char*>(a->get_first_valid()), "first");
  EXPECT_STREQ(reinterpret_cast<char*>(b->get_first_valid()), "a much longer second text");
}

TEST(CharString, ByteSearches) {
  View v("abcab");
  Tpchar_base& p = *v.view;
  EXPECT_EQ(p.first('b'), v.at(1));
  EXPECT_EQ(p.first('x'), p.get_first_invalid());
  EXPECT_EQ(p.last('b'), v.at(4));
  // A backward byte search that fails returns the address before the first byte, whereas a forward
  // one returns the address past the end. Callers must test for the right one.
  EXPECT_EQ(p.last('x'), p.get_first_valid() - 1);
  EXPECT_EQ(p.first_not('a'), v.at(1));
  // Index 4 holds 'b', so the last byte that differs is the 'a' at index 3.
  EXPECT_EQ(p.last_not('b'), v.at(3));
  EXPECT_EQ(p.i_first('B'), v.at(1));
  EXPECT_EQ(p.i_last('A'), v.at(3));
  EXPECT_EQ(p.i_last('z'), p.get_first_valid() - 1);
  EXPECT_EQ(p.last(), v.at(4));
  EXPECT_TRUE(p.has_address(v.at(4)));
  EXPECT_FALSE(p.has_address(v.at(5)));
  EXPECT_EQ(p.index(v.at(3)), 3u);
  EXPECT_TRUE(p.has_index(4));
  EXPECT_FALSE(p.has_index(5));
  EXPECT_EQ(p[2], v.at(2));
}

TEST(CharString, TextSearches) {
  // The lower-case pair stands at 1 and 6 and the upper-case pair at 4, so exact and case-blind
  // searches give different answers for "BC": 4 against 1 going forward.
  View v("abcABCbc");
  Tpchar_base& p = *v.view;
  auto bc = own(_create_pchar_string("bc"));
  // Left in, the zero byte would count as a third pattern byte, and the searched range holds none.
  bc->remove(-1);  // without its terminator
  auto zz = own(_create_pchar_void(const_cast<char*>("zz"), 2));
  auto empty = own(_create_pchar_default());
  // Nine bytes against eight: the pattern agrees with the whole text and then runs past it, which
  // must count as a miss.
  auto longer = own(_create_pchar_void(const_cast<char*>("abcABCbcX"), 9));
  EXPECT_EQ(p.first(*bc), v.at(1));
  EXPECT_EQ(p.last(*bc), v.at(6));
  EXPECT_EQ(p.i_first(*bc), v.at(1));
  EXPECT_EQ(p.i_last(*bc), v.at(6));
  auto BC = own(_create_pchar_void(const_cast<char*>("BC"), 2));
  EXPECT_EQ(p.first(*BC), v.at(4));
  EXPECT_EQ(p.i_first(*BC), v.at(1));
  EXPECT_EQ(p.i_last(*BC), v.at(6));
  EXPECT_EQ(p.first(*zz), p.get_first_invalid());
  // Unlike the backward search for a single byte, a failed backward text search returns the
  // address past the end.
  EXPECT_EQ(p.last(*zz), p.get_first_invalid());
  EXPECT_EQ(p.first(*longer), p.get_first_invalid());
  // An empty pattern is a miss, not a match at the start.
  EXPECT_EQ(p.first(*empty), p.get_first_invalid());
  EXPECT_EQ(p.last(*empty), p.get_first_invalid());
}

TEST(CharString, Comparisons) {
  // The results are exactly -1, 0 or 1, and a range that is a prefix of the other sorts first.
  // Bytes compare as unsigned: 0xE9 is 233 and sorts after 'e' at 101. Case is folded upwards,
  // since '_' is 95 and sorts after 'Z' at 90 but would sort before 'z' at 122.
  struct Case {
    const char* a;
    const char* b;
    int compare;
    int i_compare;
  } cases[] = {
      {"ab", "abc", -1, -1}, {"abc", "ab", 1, 1},  {"ABC", "abc", -1, 0}, {"", "", 0, 0},
      {"", "a", -1, -1},     {"a", "", 1, 1},      {"b", "abc", 1, 1},    {"\xE9", "e", 1, 1},
      {"a_", "aZ", 1, 1},  // the underscore sorts after the folded letters
  };
  for (const Case& c : cases) {
    auto a = own(_create_pchar_void(const_cast<char*>(c.a), static_cast<uint32_t>(strlen(c.a))));
    auto b = own(_create_pchar_void(const_cast<char*>(c.b), static_cast<uint32_t>(strlen(c.b))));
    EXPECT_EQ(a->compare(*b), c.compare) << c.a << " " << c.b;
    EXPECT_EQ(a->i_compare(*b), c.i_compare) << c.a << " " << c.b;
    EXPECT_EQ(*a == *b, c.compare == 0);
    EXPECT_EQ(*a != *b, c.compare != 0);
    EXPECT_EQ(*a < *b, c.compare < 0);
    EXPECT_EQ(*a <= *b, c.compare <= 0);
    EXPECT_EQ(*a > *b, c.compare > 0);
    EXPECT_EQ(*a >= *b, c.compare >= 0);
  }
}

TEST(CharString, CountingAndTrimming) {
  View dots("a....");
  // The second argument caps the count: four dots are there, but only two are counted.
  EXPECT_EQ(dots.view->count_trailing('.', 2), 2u);
  EXPECT_EQ(dots.view->count_trailing('.'), 4u);
  EXPECT_EQ(dots.view->count_trailing('.', 100), 4u);
  EXPECT_EQ(dots.view->count_leading('a'), 1u);
  EXPECT_EQ(dots.view->count_leading('.', 3), 0u);

  View padded("  ab  ");
  padded.view->trim_leading(' ', 1);
  EXPECT_EQ(padded.text(), " ab  ");
  padded.view->trim(' ');
  EXPECT_EQ(padded.text(), "ab");
  View right("ab   ");
  right.view->trim_trailing(' ', 2);
  EXPECT_EQ(right.text(), "ab ");
  View all("   ");
  // With nothing but blanks, trimming from both sides has to stop once the range is empty.
  all.view->trim(' ');
  EXPECT_TRUE(all.view->is_empty());
}

TEST(CharString, RemoveAppendAndCursor) {
  View v("abcd");
  // A positive count drops bytes from the front, a negative one from the back.
  v.view->remove(2);
  EXPECT_EQ(v.text(), "cd");
  View w("abcd");
  w.view->remove(-1);
  EXPECT_EQ(w.text(), "abc");
  // Appending brings in no data: it moves the end over the 'd' that is still in the buffer.
  w.view->append(1);
  EXPECT_EQ(w.text(), "abcd");
  w.view->remove(100);  // more than there is leaves the view empty at its end
  EXPECT_TRUE(w.view->is_empty());
  View x("abcd");
  // The operators move the start of the range. The postfix forms return the old start and the
  // prefix forms the new one, so the start goes 0, 1, 2, 1, 0.
  EXPECT_EQ((*x.view)++, x.at(0));
  EXPECT_EQ(++(*x.view), x.at(2));
  EXPECT_EQ((*x.view)--, x.at(2));
  EXPECT_EQ(--(*x.view), x.at(0));
  x.view->remove(2);
  // A negative count moves the start back, which uncovers the two bytes just removed.
  x.view->append(-2);
  EXPECT_EQ(x.text(), "abcd");
}

TEST(CharString, ReadLinesAndFields) {
  View v("one\r\ntwo");
  auto out = own(_create_pchar_default());
  // The carriage return and line feed are consumed but kept out of the result, so the range
  // resumes at 't'.
  v.view->read_line(*out);
  EXPECT_EQ(text_of(*out), "one");
  EXPECT_EQ(*v.view->get_first_valid(), 't');
  v.view->read_line(*out);
  EXPECT_EQ(text_of(*out), "two");
  EXPECT_TRUE(v.view->is_empty());

  View f("abc");
  // Without a delimiter in the range, everything left is read and the source ends up empty.
  f.view->read_to_delimiter(',', *out);
  EXPECT_EQ(text_of(*out), "abc");
  EXPECT_TRUE(f.view->is_empty());

  View g("key=value");
  // The delimiter is dropped: it appears neither in the piece read nor in the rest.
  g.view->read_to_delimiter('=', *out);
  EXPECT_EQ(text_of(*out), "key");
  EXPECT_EQ(g.text(), "value");
  g.view->read_count(3, *out);
  EXPECT_EQ(text_of(*out), "val");
  EXPECT_EQ(g.text(), "ue");
  g.view->read_count(10, *out);  // no further than the range
  EXPECT_EQ(text_of(*out), "ue");
  EXPECT_TRUE(g.view->is_empty());

  View h("abc;def");
  // The byte at the given address belongs to the piece read, so the semicolon is included.
  h.view->read_to_address(h.at(3), *out);
  EXPECT_EQ(text_of(*out), "abc;");
  EXPECT_EQ(h.text(), "def");
}

TEST(CharString, LineCount) {
  // A line feed ends a line and does not start another: "a\n" has one line, and text after the
  // last line feed counts as one more.
  struct Case {
    const char* text;
    uint32_t lines;
  } cases[] = {{"a\nb", 2}, {"a\n", 1}, {"", 0}, {"\n\n", 2}, {"one line", 1}};
  for (const Case& c : cases) {
    View v(c.text);
    EXPECT_EQ(v.view->line_count(), c.lines) << c.text;
    EXPECT_EQ(v.text(), c.text);  // counting does not move the cursor
  }
}

TEST(CharString, Numbers) {
  View v("12345x");
  // The value starts away from zero, so a zero seen later must have been stored by the call.
  uint32_t value = 99, digits = 0;
  EXPECT_TRUE(v.view->read_number(value, digits));
  EXPECT_EQ(value, 12345u);
  EXPECT_EQ(digits, 5u);
  EXPECT_EQ(v.text(), "x");
  // With no digit at the start the call fails, yet it still sets the value to zero.
  EXPECT_FALSE(v.view->read_number(value));
  EXPECT_EQ(value, 0u);

  View big("4294967296");  // wraps modulo 2^32
  EXPECT_TRUE(big.view->read_number(value));
  EXPECT_EQ(value, 0u);
}

TEST(CharString, RealNumbers) {
  // The result is the number scaled by ten to the power of the decimals. Missing digits count as
  // zero, so "7" gives 700, and surplus ones are cut without rounding but still consumed, so
  // "12.345" gives 1234 and leaves nothing.
  struct Case {
    const char* text;
    uint32_t decimals;
    bool read;
    uint32_t value;
    const char* rest;
  } cases[] = {
      {"12.5", 2, true, 1250, ""},  {"12.345", 2, true, 1234, ""}, {".5", 2, true, 50, ""},
      {"7", 2, true, 700, ""},      {"abc", 2, false, 0, "abc"},    {"3.05 m", 2, true, 305, " m"},
      {"2.", 1, true, 20, ""},      {"0.00", 2, true, 0, ""},       {"9.99", 0, true, 9, ""},
  };
  for (const Case& c : cases) {
    View v(c.text);
    uint32_t value = 77;
    EXPECT_EQ(v.view->read_real_number(value, c.decimals), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(v.text(), c.rest) << c.text;
  }
}

TEST(CharString, NumberLists) {
  View v("3, 7 12,4");
  Tnumeric_array_base* values = _create_uintarray(0, 16);
  // This entry must be gone after the read, which replaces the contents of the list.
  values->append(99);
  v.view->read_numbers(*values);
  ASSERT_EQ(values->count(), 4u);
  EXPECT_EQ((*values)[0], 3u);
  EXPECT_EQ((*values)[1], 7u);
  EXPECT_EQ((*values)[2], 12u);
  EXPECT_EQ((*values)[3], 4u);
  // The comma is consumed before the read stops at 'x', so the rest begins with the letter.
  View w("5,x9");
  w.view->read_numbers(*values);
  ASSERT_EQ(values->count(), 1u);
  EXPECT_EQ(w.text(), "x9");
  values->DestroySelf();
}

TEST(CharString, Punctuation) {
  View v("(Hello!)");
  auto lead = own(_create_pchar_default());
  auto trail = own(_create_pchar_default());
  v.view->read_punctuation(*lead, *trail);
  EXPECT_EQ(v.text(), "Hello");
  EXPECT_EQ(text_of(*lead), "(");
  EXPECT_EQ(text_of(*trail), "!)");
  // When the range is all punctuation, everything goes to the leading part and the trailing part
  // is empty.
  View none("...");
  none.view->read_punctuation(*lead, *trail);
  EXPECT_TRUE(none.view->is_empty());
  EXPECT_EQ(text_of(*lead), "...");
  EXPECT_EQ(text_of(*trail), "");
}

TEST(CharString, CaseTranslateAndCopy) {
  View v("Hello, World \xE9");
  v.view->make_upper();
  // The byte outside ASCII is left alone by both case changes.
  EXPECT_EQ(v.bytes, "HELLO, WORLD \xE9");
  v.view->make_lower();
  EXPECT_EQ(v.bytes, "hello, world \xE9");
  unsigned char table[256];
  // The table starts by mapping each byte to itself, so only the entry changed afterwards has an
  // effect.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  table[static_cast<unsigned char>('o')] = '0';
  v.view->translate(table);
  EXPECT_EQ(v.bytes, "hell0, w0rld \xE9");

  // The range covers three of the four bytes, and the last 'x' shows whether the copy ran over.
  char target[4] = {'x', 'x', 'x', 'x'};
  auto out = own(_create_pchar_void(target, 3));
  View source("abcdef");
  source.view->copy_to(*out);  // no more than the target's size
  EXPECT_EQ(std::string(target, 4), "abcx");
}

TEST(CharString, SetAndBounds) {
  auto p = own(_create_pchar_default());
  p->set("text");
  EXPECT_EQ(p->size(), 4u);
  char bytes[] = "0123456789";
  p->set(bytes, 4u);
  EXPECT_EQ(text_of(*p), "0123");
  // The second address is exclusive: offsets 2 to 5 cover the bytes at 2, 3 and 4.
  p->set(static_cast<void*>(bytes + 2), static_cast<void*>(bytes + 5));
  EXPECT_EQ(text_of(*p), "234");
  auto q = own(_create_pchar_default());
  const Tpchar_base* source = p.get();
  q->set(source);
  EXPECT_EQ(text_of(*q), "234");
  *q = *own(_create_pchar_void(bytes, 1));
  // The assigned-from object is gone by now, but q took over its addresses, which point into the
  // local array.
  EXPECT_EQ(text_of(*q), "0");
  q->set_first_invalid(bytes + 3);
  EXPECT_EQ(text_of(*q), "012");
  // Only the start moves and the end stays at offset 3, which leaves one byte.
  q->set_first_valid(bytes + 2);
  EXPECT_EQ(q->get_first_invalid(), reinterpret_cast<unsigned char*>(bytes + 3));
  EXPECT_EQ(text_of(*q), "2");
}

}  // namespace
