// The glyph sheet's bitmap calls, with the sheet one word a pixel (argument 32) or three bytes a
// pixel (argument 24): BM_Pack copies 400 button pictures of 48 by 24 pixels (with a transparent
// colour) into a sheet 1024 wide, growing it 32 rows at a time as the program does at a start;
// BM_Draw draws 400 cells of 24 by 24 from a packed sheet onto a 1024 by 768 surface of the
// window's kind through the canvas, as speed buttons paint. The medians are the figures.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/ui/bitmap_depth.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gdi.h"

namespace {

using namespace platform::ui;

constexpr int32_t CELLS = 400, CELL_W = 48, CELL_H = 24;

void application() {
  static int argc = 1;
  static char name[] = "glyph_sheet_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

GdiHandle packed_sheet(int32_t bits) {
  GdiHandle sheet = create_bitmap_of_depth(1024, 32, 0xC0C0C0, bits);
  int32_t x = 0, y = 0, rows = 32;
  for (int32_t i = 0; i < CELLS; ++i) {
    GdiHandle cell = create_bitmap(CELL_W, CELL_H, 0x123456 + uint32_t(i));
    set_bitmap_pixel(cell, 0, CELL_H - 1, 0x00FF00);
    if (x + CELL_W > 1024) {
      x = 0;
      y += CELL_H;
    }
    if (y + CELL_H > rows) {
      rows += 32;
      resize_bitmap(sheet, 1024, rows, 0xC0C0C0);
    }
    copy_bitmap_into(sheet, x, y, cell, 0x00FF00);
    x += CELL_W;
    delete_object(cell);
  }
  return sheet;
}

void BM_Pack(benchmark::State& state) {
  application();
  for (auto _ : state) delete_object(packed_sheet(int32_t(state.range(0))));
}
BENCHMARK(BM_Pack)->Arg(32)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
  application();
  GdiHandle sheet = packed_sheet(int32_t(state.range(0)));
  QImage surface(1024, 768, QImage::Format_ARGB32_Premultiplied);
  surface.fill(Qt::white);
  const int32_t per_row = 1024 / CELL_W;
  for (auto _ : state) {
    QPainter painter(&surface);
    DeviceCanvas canvas(painter, nullptr);
    for (int32_t i = 0; i < CELLS; ++i) {
      const int32_t cx = (i % per_row) * CELL_W, cy = (i / per_row) * CELL_H;
      const int32_t tx = (i % 40) * 24, ty = (i / 40) * 24;
      canvas.draw_bitmap(sheet, {cx, cy, cx + 24, cy + CELL_H}, {tx, ty, tx + 24, ty + 24});
    }
  }
  benchmark::DoNotOptimize(surface.constBits());
  delete_object(sheet);
}
BENCHMARK(BM_Draw)->Arg(32)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
