// Module keys and osisRef attributes read against the canon, and references written for the
// compiler.
#include <gtest/gtest.h>

#include "references.h"

namespace works {
namespace {

const Tcanon& canon() { return Tcanon::shipped(); }

// The kind and verse of a row count only when readable is true; the refused rows leave them as {}.
struct Tkey_case {
  const char* key;
  bool readable;
  Tmodule_key::Tkind kind;
  Tverse verse;
};

// A verse is book, chapter and verse, with books counted from 1, so I Samuel is 9. Verse 0 marks a
// chapter's introduction and 0:0 a book's, but 0:3 is refused. Genesis 1 ends at verse 31 and the
// book at chapter 50, hence the refusals of 1:32 and 51:1. A testament heading carries its number
// in the book's place.
const Tkey_case key_cases[] = {
    {"Genesis 1:1", true, Tmodule_key::single_verse, {1, 1, 1}},
    {"I Samuel 3:4", true, Tmodule_key::single_verse, {9, 3, 4}},
    {"III John 1:14", true, Tmodule_key::single_verse, {64, 1, 14}},
    {"Revelation of John 22:21", true, Tmodule_key::single_verse, {66, 22, 21}},
    {"Song of Solomon 8:14", true, Tmodule_key::single_verse, {22, 8, 14}},
    {"Gen.1.1", true, Tmodule_key::single_verse, {1, 1, 1}},
    {"1Cor.13.4", true, Tmodule_key::single_verse, {46, 13, 4}},
    {"Psalms 119:0", true, Tmodule_key::chapter_introduction, {19, 119, 0}},
    {"Genesis 0:0", true, Tmodule_key::book_introduction, {1, 0, 0}},
    {"[ Module Heading ]", true, Tmodule_key::module_heading, {}},
    {"[ Testament 2 Heading ]", true, Tmodule_key::testament_heading, {2, 0, 0}},
    {"Genesis 1:32", false, {}, {}},
    {"Genesis 51:1", false, {}, {}},
    {"Genesis 0:3", false, {}, {}},
    {"Wisdom 1:1", false, {}, {}},
    {"Genesis 1", false, {}, {}},
    {"[ Testament 3 Heading ]", false, {}, {}},
    {"AARON", false, {}, {}},
};

TEST(Module_keys, ReadAgainstTheCanon) {
  for (const Tkey_case& c : key_cases) {
    Tmodule_key key;
    ASSERT_EQ(read_module_key(c.key, canon(), key), c.readable) << c.key;
    // A refused key ends its row here, so what read_module_key leaves in key after a refusal is
    // not tested.
    if (!c.readable) continue;
    EXPECT_EQ(key.kind, c.kind) << c.key;
    EXPECT_EQ(key.verse, c.verse) << c.key;
  }
}

struct Tref_case {
  const char* attribute;
  Treference_status status;
  const char* written;  // the ranges as the converter writes them
  const char* work;
};

// A place without a book takes the one before it: "Rev 4:1 11:1" gives two places in Revelation. A
// range of chapters is written out to its last verse, so "Gen 1-3" ends at 3:24. Jude has one
// chapter, so "Jude 3" is verse 3, while "Jude 1" is the whole book. An unknown book, a place
// beyond the canon and a range that runs backwards are outside_canon; text with no book or with a
// second hyphen is unreadable.
const Tref_case ref_cases[] = {
    {"Gen.1.1", Treference_status::ok, "Gen 1:1", ""},
    {"Matt.19.4-Matt.19.6", Treference_status::ok, "Matt 19:4-6", ""},
    {"Gen.1.31-Gen.2.3", Treference_status::ok, "Gen 1:31-2:3", ""},
    {"Gen.50.26-Exod.1.1", Treference_status::ok, "Gen 50:26-Exod 1:1", ""},
    {"Gen.1", Treference_status::ok, "Gen 1", ""},
    {"Gen", Treference_status::ok, "Gen", ""},
    {"ge 1", Treference_status::ok, "Gen 1", ""},
    {"mt 19:4-6", Treference_status::ok, "Matt 19:4-6", ""},
    {"lu 17:26-29 lu 17:32", Treference_status::ok, "Luke 17:26-29; Luke 17:32", ""},
    {"Rev 4:1 11:1", Treference_status::ok, "Rev 4:1; Rev 11:1", ""},
    {"de 28:1-de 30:9", Treference_status::ok, "Deut 28:1-30:9", ""},
    {"Gen 1-3", Treference_status::ok, "Gen 1:1-3:24", ""},
    {"Jude 3", Treference_status::ok, "Jude 1:3", ""},
    {"Jude 1-5", Treference_status::ok, "Jude 1:1-5", ""},
    {"Jude 1", Treference_status::ok, "Jude", ""},
    {"1 Sam 2:3; II Kings 4:5, Is 10:21", Treference_status::ok, "1Sam 2:3; 2Kgs 4:5; Isa 10:21", ""},
    {"Scofield:Heb 1:4", Treference_status::ok, "Heb 1:4", "Scofield"},
    {"Bible:Gen.1.1", Treference_status::ok, "Gen 1:1", "Bible"},
    {"Wis.1.1", Treference_status::outside_canon, "", ""},
    {"PrAzar 1:5", Treference_status::outside_canon, "", ""},
    {"isa 43:8-isa 1244:7", Treference_status::outside_canon, "", ""},
    {"phm 4:5", Treference_status::outside_canon, "", ""},
    {"mt 22:43-35", Treference_status::outside_canon, "", ""},
    {"ac 19:23-ac 20:1-3", Treference_status::unreadable, "", ""},
    {"4:24", Treference_status::unreadable, "", ""},
    {"", Treference_status::unreadable, "", ""},
    {"see above", Treference_status::outside_canon, "", ""},
};

TEST(References, ReadAndWrittenForTheCompiler) {
  for (const Tref_case& c : ref_cases) {
    // Made anew for each row, so that ranges or a work prefix from one row cannot show up in the
    // next.
    Treference reference;
    ASSERT_EQ(read_reference(c.attribute, canon(), reference), c.status) << c.attribute;
    if (c.status != Treference_status::ok) continue;
    // Separate ranges are joined with "; " whatever stood between them in the attribute, a blank,
    // a comma or a semicolon.
    EXPECT_EQ(reference_list_text(reference.ranges, canon()), c.written) << c.attribute;
    EXPECT_EQ(reference.work, c.work) << c.attribute;
  }
}

TEST(References, EveryBookByItsOsisNameAndFullName) {
  for (int book = 1; book <= canon().books(); ++book) {
    EXPECT_EQ(canon().book_of(canon().osis_name(book)), book);
    Treference reference;
    // This must stop the test on failure, because the next line takes the first range.
    ASSERT_EQ(read_reference(canon().osis_name(book) + ".1.1", canon(), reference), Treference_status::ok);
    // Books of one chapter keep the chapter number as well: Jude is written "Jude 1:1".
    EXPECT_EQ(reference_text(reference.ranges[0], canon()), canon().osis_name(book) + " 1:1");
  }
  EXPECT_EQ(canon().books(), 66);
  // Book 19 is Psalms; the longest psalm shows that verses takes the book first and then the
  // chapter.
  EXPECT_EQ(canon().verses(19, 119), 176);
}

}  // namespace
}  // namespace works
