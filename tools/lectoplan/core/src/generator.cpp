/*
 * Turns a plan's books and number of days into labelled reading lines. Create_Plan calls
 * Generate_Plan, which expands the books and runs one stream over them, or two side by side when
 * the testaments are combined. A stream keeps its place and next target between calls of day_step,
 * which must therefore run once per day in order, as must Make_Day_Label for chosen weekdays.
 * Create_Plan stores the result only when there was something to read.
 */
#include "lectoplan/generator.h"

#include <algorithm>

#include "lectoplan/bible_books.h"
#include "lectoplan/plan_line.h"
#include "lectoplan/texts.h"

namespace lectoplan {
namespace {

constexpr size_t kDay_Label_Width = 10;
constexpr size_t kDate_Label_Width = 13;

// One pass through a work list.
struct Stream {
  std::vector<int32_t> books;  // book numbers of the work list
  size_t i = 0;                // index of the current book
  int32_t b = 0, c = 1, v = 1;  // current book, chapter, verse
  int64_t total = 0;           // T
  int64_t q = 1, r = 0;        // base per day, remainder
  int64_t k = 0;               // days read
  int64_t p = 1;               // target per day
  bool finished = false;
  bool line_written = false;
};

// How the lines of a day step are labelled.
struct Line_Labels {
  std::string* label;    // the current label L, which a book's end turns into the continuation
  bool use_label;        // false: lines take the continuation label (the New Testament stream
                         // while the Old Testament stream still reads)
  bool closing_blank;    // combined plans end a stream's closing line with a blank
};

std::string number(int64_t n) { return std::to_string(n); }

int32_t start_chapter_of(int32_t book, int32_t chapter) {
  // A start chapter that the first book does not have starts it at its beginning.
  return chapter >= 1 && chapter <= Chapters_In(book) ? chapter : 1;
}

// The list must hold at least one book and days must not be 0. Chapters ahead of the start chapter
// are taken off the total. Jude's 25 verses over 30 days, read by verses, give q = 1 and r = 25:
// two verses a day through day 12, and day 13 ends the book, so the plan comes out shorter than
// asked.
Stream make_stream(const std::vector<std::string>& names, int32_t start_chapter, int64_t days) {
  Stream s;
  for (const std::string& name : names) s.books.push_back(Book_Number(name));
  s.b = s.books.front();
  s.c = start_chapter_of(s.b, start_chapter);
  for (int32_t book : s.books)
    for (int32_t chapter = 1; chapter <= Chapters_In(book); ++chapter)
      s.total += Verses_In(book, chapter);
  for (int32_t chapter = 1; chapter < s.c; ++chapter) s.total -= Verses_In(s.b, chapter);
  s.q = std::max<int64_t>(s.total / days, 1);
  s.r = s.total % days;
  s.p = s.q;
  return s;
}

// One day of a stream (day d of number_of_days; days is D of the counting). Writes the day's
// lines and answers true when the stream ran out of books.
bool day_step(Stream& s, int32_t d, int32_t number_of_days, int64_t days, bool whole_chapters,
              const Line_Labels& labels, std::vector<std::string>& out) {
  const std::string continuation = Continuation_Label();
  auto prefix = [&] { return labels.use_label ? *labels.label : continuation; };
  auto verses = [&](int32_t chapter) { return static_cast<int64_t>(Verses_In(s.b, chapter)); };

  int32_t c0 = s.c;
  const int32_t b0 = s.b;
  std::string text = std::string(Book_Name(s.b)) + " " + number(s.c);
  if (!whole_chapters) text += ":" + number(s.v);

  s.k += 1;
  const int64_t x = s.k < s.r ? 1 : 0;
  // e is the day's last verse, counted from the start of chapter c. From verse 10 with a target of
  // 25 and no extra verse it is 34; past a chapter of 31 verses the loop below leaves verse 3 of
  // the next.
  int64_t e = s.v + s.p + x - 1;

  while (e > verses(s.c)) {
    e -= verses(s.c);
    s.c += 1;
    if (s.c <= Chapters_In(s.b)) continue;
    // The book ends within this day.
    const int32_t last = Chapters_In(s.b);
    if (whole_chapters) {
      if (c0 != last) text += " - " + number(last);
    } else {
      text += " - " + number(last) + ":" + number(verses(last));
    }
    out.push_back(prefix() + text);
    *labels.label = continuation;
    // No book is left: the place is set to the very end, so the steps below write no second line
    // and answer true.
    if (s.i + 1 >= s.books.size()) {
      s.c = last;
      e = verses(last);
      s.line_written = true;
      break;
    }
    s.i += 1;
    s.b = s.books[s.i];
    text = std::string(Book_Name(s.b)) + (whole_chapters ? " 1" : " 1:1");
    c0 = 1;
    s.c = 1;
  }

  if (e == 0) e = 1;
  // The last day finishes the chapter it stops in, which also keeps the half-chapter rule below
  // from leaving it to a day that does not come.
  if (d == number_of_days && e < verses(s.c)) e = verses(s.c);

  if (whole_chapters) {
    const int64_t per_day = s.total / days;  // afresh, not raised to 1
    // With 40 verses per day and chapters of 31 and 25, e = 9 in the second is under 12.5: the day
    // stops after the first, and tomorrow's target is 49. Had e been 20, the second would be read
    // whole and the 5 verses read ahead taken off, giving 35.
    if (static_cast<double>(e) < static_cast<double>(verses(s.c)) / 2.0) {
      // Less than half of chapter c: it is left for the next day.
      s.p = per_day + e;
      // The chapter the day began with is not given back, so a long chapter cannot hold the plan
      // in place.
      if (s.b != b0 || s.c != c0) s.c -= 1;
      if (s.c == 0 && s.i > 0) {
        // The day had just entered a new book: its line is dropped.
        s.i -= 1;
        // With the place at the end of the book before, whose line is already out, the steps below
        // move on to the new book's first chapter for tomorrow.
        s.b = s.books[s.i];
        s.c = Chapters_In(s.b);
        s.line_written = true;
      }
      e = verses(s.c);
    } else {
      s.p = per_day - (verses(s.c) - e);
      e = verses(s.c);
    }
    if ((s.b != b0 && s.c != 1) || (s.b == b0 && s.c != c0)) text += " - " + number(s.c);
  } else {
    text += " - " + number(s.c) + ":" + number(e);
  }

  if (s.line_written) {
    s.line_written = false;
  } else {
    out.push_back(prefix() + text + (labels.closing_blank ? " " : ""));
  }

  // Ending on a chapter's last verse moves the place to the next chapter or book at once, so true
  // is answered on the very day the last verse is read.
  s.v = static_cast<int32_t>(e + 1);
  if (s.v > verses(s.c)) {
    s.c += 1;
    s.v = 1;
    if (s.c > Chapters_In(s.b)) {
      if (s.i + 1 >= s.books.size()) return true;
      s.i += 1;
      s.b = s.books[s.i];
      s.c = 1;
    }
  }
  return false;
}

// The number rounded to the nearest integer, halves to the even neighbour.
int32_t rounded_average(int64_t total, int64_t days) {
  if (days <= 0) return 0;
  const int64_t whole = total / days, rest = total % days;
  const int64_t twice = 2 * rest;
  // 5 verses in 2 days give 2, and 7 in 2 days give 4.
  if (twice > days || (twice == days && whole % 2 != 0)) return static_cast<int32_t>(whole + 1);
  return static_cast<int32_t>(whole);
}

void report(const TPlan_Context& context, int32_t day, int32_t days) {
  if (context.progress) context.progress(day, days);
}

TGenerated_Plan single_plan(const TPlan& plan, const TPlan_Context& context,
                            const std::vector<std::string>& work) {
  TGenerated_Plan g;
  g.ran = true;
  const int32_t days = std::clamp(plan.days, kMin_Days, kMax_Days);
  const int32_t start = plan.ot_start_chapter == 1 ? plan.nt_start_chapter : plan.ot_start_chapter;
  Stream s = make_stream(work, start, days);
  TDay_Labeler labeler(plan, context);
  g.days = days;
  for (int32_t d = 1; d <= days; ++d) {
    std::string label = labeler.Make_Day_Label(d);
    const bool ran_out =
        day_step(s, d, days, days, plan.whole_chapters, {&label, true, false}, g.lines);
    report(context, d, days);
    if (ran_out) {
      g.days = d;
      break;
    }
  }
  g.average = rounded_average(s.total, g.days);
  return g;
}

TGenerated_Plan combined_plan(const TPlan& plan, const TPlan_Context& context,
                              const std::vector<std::string>& old_books,
                              const std::vector<std::string>& new_books,
                              TGeneration_Sender sender) {
  TGenerated_Plan g;
  g.ran = true;
  const int32_t days = std::clamp(plan.days, kMin_Days, kMax_Days);
  // Only a recalculation may start inside the first books; otherwise a combined plan begins both
  // streams at chapter 1.
  const bool recalculating = sender == TGeneration_Sender::Recalculate;
  Stream a = make_stream(old_books, recalculating ? plan.ot_start_chapter : 1, days);
  Stream b = make_stream(new_books, recalculating ? plan.nt_start_chapter : 1, days);
  TDay_Labeler labeler(plan, context);
  const std::string continuation = Continuation_Label();
  for (int32_t d = 1; d <= days; ++d) {
    if (a.finished && b.finished) break;
    std::string label = labeler.Make_Day_Label(d);
    if (!a.finished &&
        day_step(a, d, days, days, plan.whole_chapters, {&label, true, true}, g.lines)) {
      // The stream's own lines have used today's label, so the New Testament lines of this day
      // still continue it; from the next day on they carry the fresh label.
      a.finished = true;
      label = continuation;
    }
    const bool b_had_finished = b.finished;
    if (!b.finished &&
        day_step(b, d, days, days, plan.whole_chapters, {&label, a.finished, true}, g.lines))
      b.finished = true;
    g.days = d;
    if (!b_had_finished) report(context, d, days);
  }
  g.average = rounded_average(a.total + b.total, days);
  return g;
}

}  // namespace

TDay_Labeler::TDay_Labeler(const TPlan& plan, const TPlan_Context& context)
    : plan_(plan), context_(context), cursor_(plan.start_date) {}

std::string TDay_Labeler::Make_Day_Label(int32_t n) {
  std::string text;
  if (plan_.day_based) {
    text = Pad_With_Dashes(context_.day_word + number(n) + " ", kDay_Label_Width);
  } else {
    TDate date;
    if (plan_.every_day) {
      date = plan_.start_date + (n - 1);
    } else {
      // Here n is ignored and the cursor walks on. From a Tuesday with Monday and Wednesday
      // chosen, the first call gives that Wednesday, the next the Monday after. The limit of seven
      // steps ends the loop even when no weekday is chosen.
      int32_t w = Weekday(cursor_);
      int32_t moved = 0;
      while (moved < 7 && !plan_.read_days[static_cast<size_t>(w) - 1]) {
        w = w == 7 ? 1 : w + 1;
        ++moved;
      }
      date = cursor_ + moved;
      cursor_ = date + 1;
    }
    text = context_.dates.Text(date) + " ";
    if (text.size() <= kDate_Label_Width - 1) text = Pad_With_Dashes(text, kDate_Label_Width);
  }
  return "_ " + text + " ";
}

TGenerated_Plan Generate_Plan(const TPlan& plan, const TPlan_Context& context,
                              TGeneration_Sender sender) {
  if (plan.books.empty()) return TGenerated_Plan();
  const std::vector<std::string> work = Expand_Books(plan.books);
  if (work.empty()) return TGenerated_Plan();
  if (!plan.combine) return single_plan(plan, context, work);

  std::vector<std::string> old_books, new_books;
  for (const std::string& book : work)
    (Is_Under_Node(book, kOld_Testament_Item) ? old_books : new_books).push_back(book);
  // With only one testament there is nothing to interleave; the flag makes Create_Plan clear the
  // plan's combine setting.
  if (old_books.empty() || new_books.empty()) {
    TGenerated_Plan g = single_plan(plan, context, work);
    g.combine_dropped = true;
    return g;
  }
  return combined_plan(plan, context, old_books, new_books, sender);
}

std::string Average_Text(int32_t average) {
  return Text(MSG_VERSE_PER_DAY) + number(average) + Text(MSG_AVG);
}

void Create_Plan(TPlan& plan, const TPlan_Context& context, TGeneration_Sender sender) {
  plan.current_entry = 0;
  plan.recalc_offered = false;
  TGenerated_Plan g = Generate_Plan(plan, context, sender);
  // With nothing to read, the earlier lines, days and average stay, though the current entry and
  // the recalculation offer are already reset.
  if (!g.ran) return;
  if (g.combine_dropped) plan.combine = false;
  plan.lines = std::move(g.lines);
  plan.days = g.days;
  plan.modified = true;
  plan.average_text = Average_Text(g.average);
}

bool Needs_Erase_Prompt(const TPlan& plan) { return !plan.lines.empty() && plan.progress_marked; }

TPlan_Context Plan_Context(TShort_Date_Format formats) {
  TPlan_Context context(std::move(formats));
  // The word is fetched now, so the language must be loaded before the context is made.
  context.day_word = Text(MSG_DAY);
  return context;
}

}  // namespace lectoplan
