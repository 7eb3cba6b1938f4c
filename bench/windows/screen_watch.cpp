// A cheap watch on a small region of an X screen, for timing what a program paints: the region
// is read with one XGetImage (a few milliseconds for a few hundred thousand pixels) every POLL
// milliseconds (VELDARO_POLL_MS, 10 by default) and compared with a picture held in memory.
//   screen_watch save X Y W H FILE
//       keeps the region (screen coordinates) as FILE: "VSW1 X Y W H\n", then W*H pixels of
//       four bytes each.
//   screen_watch apart FILE1 FILE2
//       prints how many pixels of two kept regions differ.
//   screen_watch match FILE LIMIT TIMEOUT
//       waits until FILE's region of the screen differs from FILE in at most LIMIT pixels and
//       prints the moment of that grab (seconds since 1970, as bash's EPOCHREALTIME).
//   screen_watch still X Y W H QUIET TIMEOUT KEEP
//       waits until the region stays without a change of more than 100 pixels for QUIET
//       milliseconds and keeps it as KEEP.
//   screen_watch settle FILE LIMIT QUIET TIMEOUT KEEP
//       waits until the region has changed from FILE by more than LIMIT pixels and then stays
//       without such a change for QUIET milliseconds; prints the moment of its last change (the
//       last paint of the step) and keeps the settled region as KEEP.
// Each of match and settle writes "polls N mean_ms M" to standard error: the number of grabs and
// the mean cost of one (grab and compare). A pixel differs when one of its colours moves by more
// than 20 of 255 (antialiasing stays the same from one paint to the next; a blinking caret is
// under any sensible LIMIT). TIMEOUT is in seconds; status 3 when it passes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Picture {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> pixels;
};

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double steady_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const std::string& text, int status = 2) {
  std::fprintf(stderr, "screen_watch: %s\n", text.c_str());
  std::exit(status);
}

class Screen_Reader {
 public:
  Screen_Reader() : display_(XOpenDisplay(nullptr)) {
    if (!display_) fail("no X display");
    root_ = DefaultRootWindow(display_);
  }
  ~Screen_Reader() { XCloseDisplay(display_); }
  // The region's pixels now; the region is clipped to the screen.
  void grab(Picture& region) {
    XImage* image = XGetImage(display_, root_, region.x, region.y, unsigned(region.w), unsigned(region.h), AllPlanes, ZPixmap);
    if (!image) fail("the region cannot be read");
    region.pixels.resize(size_t(region.w) * size_t(region.h));
    for (int row = 0; row < region.h; ++row) {
      uint32_t* line = region.pixels.data() + size_t(row) * size_t(region.w);
      if (image->bits_per_pixel == 32) {
        std::memcpy(line, image->data + size_t(row) * size_t(image->bytes_per_line), size_t(region.w) * 4);
      } else {
        for (int column = 0; column < region.w; ++column) line[column] = uint32_t(XGetPixel(image, column, row));
      }
    }
    XDestroyImage(image);
  }

 private:
  Display* display_;
  Window root_;
};

void save(const Picture& region, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "VSW1 " << region.x << ' ' << region.y << ' ' << region.w << ' ' << region.h << '\n';
  out.write(reinterpret_cast<const char*>(region.pixels.data()), std::streamsize(region.pixels.size() * 4));
  if (!out.flush()) fail("cannot write " + file);
}

Picture load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  Picture region;
  if (!(in >> magic >> region.x >> region.y >> region.w >> region.h) || magic != "VSW1" || region.w <= 0 ||
      region.h <= 0 || region.w > 16384 || region.h > 16384)
    fail("not a kept region: " + file);
  in.get();
  region.pixels.resize(size_t(region.w) * size_t(region.h));
  if (!in.read(reinterpret_cast<char*>(region.pixels.data()), std::streamsize(region.pixels.size() * 4)))
    fail("a kept region cut short: " + file);
  return region;
}

bool channel_apart(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > 20 || d < -20) return true;
  }
  return false;
}

long apart(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h) return long(a.pixels.size() > b.pixels.size() ? a.pixels.size() : b.pixels.size());
  long count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) count += channel_apart(a.pixels[i], b.pixels[i]);
  return count;
}

int number(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < 0 || value > 1000000) fail(std::string("not a number: ") + text);
  return int(value);
}

// Grabs into NOW every poll until DONE (given the grab's moment) says so or the time is up.
template <typename Done>
void poll(Screen_Reader& screen, Picture& now, int timeout_s, Done done) {
  const char* interval = std::getenv("VELDARO_POLL_MS");
  const int poll_ms = interval && *interval ? number(interval) : 10;
  const double begin = now_seconds();
  long polls = 0;
  double spent = 0;
  for (;;) {
    const double start = steady_ms();
    const double at = now_seconds();
    screen.grab(now);
    const bool finished = done(at);
    spent += steady_ms() - start;
    ++polls;
    if (finished) break;
    if (at - begin > timeout_s) {
      std::fprintf(stderr, "polls %ld mean_ms %.2f\n", polls, spent / double(polls));
      fail("no such screen in " + std::to_string(timeout_s) + " s", 3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
  }
  std::fprintf(stderr, "polls %ld mean_ms %.2f\n", polls, spent / double(polls));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "save" && argc == 7) {
    Screen_Reader screen;
    Picture region;
    region.x = number(argv[2]), region.y = number(argv[3]), region.w = number(argv[4]), region.h = number(argv[5]);
    if (region.w == 0 || region.h == 0) fail("an empty region");
    screen.grab(region);
    save(region, argv[6]);
    return 0;
  }
  if (command == "apart" && argc == 4) {
    std::printf("%ld\n", apart(load(argv[2]), load(argv[3])));
    return 0;
  }
  if (command == "match" && argc == 5) {
    const Picture reference = load(argv[2]);
    const long limit = number(argv[3]);
    Screen_Reader screen;
    Picture now = reference;
    double matched = 0;
    poll(screen, now, number(argv[4]), [&](double at) {
      matched = at;
      return apart(now, reference) <= limit;
    });
    std::printf("%.6f\n", matched);
    return 0;
  }
  if (command == "settle" && argc == 7) {
    const Picture from = load(argv[2]);
    const long limit = number(argv[3]);
    const double quiet = number(argv[4]) / 1000.0;
    Screen_Reader screen;
    Picture now = from, kept = from;
    double changed = 0;
    poll(screen, now, number(argv[5]), [&](double at) {
      if (apart(now, kept) > limit) {
        kept = now;
        changed = at;
      }
      return changed > 0 && at - changed >= quiet;
    });
    save(kept, argv[6]);
    std::printf("%.6f\n", changed);
    return 0;
  }
  if (command == "still" && argc == 9) {
    Picture now;
    now.x = number(argv[2]), now.y = number(argv[3]), now.w = number(argv[4]), now.h = number(argv[5]);
    if (now.w == 0 || now.h == 0) fail("an empty region");
    const double quiet = number(argv[6]) / 1000.0;
    Screen_Reader screen;
    Picture kept;
    double changed = 0;
    poll(screen, now, number(argv[7]), [&](double at) {
      if (kept.pixels.empty() || apart(now, kept) > 100) {
        kept = now;
        changed = at;
      }
      return at - changed >= quiet;
    });
    save(kept, argv[8]);
    return 0;
  }
  fail("usage: screen_watch save X Y W H FILE | apart FILE1 FILE2 | match FILE LIMIT TIMEOUT | "
       "still X Y W H QUIET TIMEOUT KEEP | settle FILE LIMIT QUIET TIMEOUT KEEP");
}
