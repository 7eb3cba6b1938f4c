// The study-notes work as the set-up step installs it (the CTest fixture shipped_works), opened by
// the test's own engine over copies of it and of the settings work: the engine finds it by the
// name the Bible text's verse numbers look it up by, and its bitmap 0, the note icon drawn after
// the number of a verse that has a note, is the picture made from data/works/fixed/note_icon.pixels
// (12 x 14 pixels, 24 bits a pixel), byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine_api/creator.h"
#include "engine_api/work_service_api.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return value;
}

// The picture's bytes as the engine answers them for (work, picture); empty when it has none.
std::string engine_picture(Tcreator* engine, uint32_t work, uint32_t picture) {
  Tex_image_api* image = engine->ex_image(work, picture);
  if (!image) return "";
  std::string bytes;
  if (image->get_data_buff()) bytes.assign(static_cast<const char*>(image->get_data_buff()), image->get_length());
  image->api_destroy();
  return bytes;
}

TEST(ShippedStudyNotes, BitmapZeroIsTheNoteIcon) {
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  for (const char* work : {"Settings.KDR", "Veldrin.KDR"})
    std::filesystem::copy_file(shipped_works + "/" + work, env.works() + "/" + work);
  Tcreator* engine = creator();
  ASSERT_EQ(0u, engine->initialize(false, &env.logger).Code) << testing::PrintToString(env.logger.lines);
  const uint32_t notes = ReferenceWorkManager->index("VELDRIN");
  ASSERT_NE(NO_REFERENCE_WORK, notes);

  // The picture the build makes from the readable source, made again here.
  const std::string made = env.path("note_icon.bmp");
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const platform::ProgramRun run = platform::run_program(
      {"/bin/bash", std::string(source) + "/scripts/make-bitmap.sh",
       std::string(source) + "/data/works/fixed/note_icon.pixels", made});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::ifstream in(made, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(in), {}};

  const std::string icon = engine_picture(engine, notes, 0);
  ASSERT_GE(icon.size(), 54u);
  EXPECT_EQ(icon.substr(0, 2), "BM");
  EXPECT_EQ(le32(icon, 18), 12u);  // width
  EXPECT_EQ(le32(icon, 22), 14u);  // height
  EXPECT_EQ(le32(icon, 28) & 0xFFFF, 24u);  // bits a pixel
  EXPECT_EQ(icon.size(), 54u + 14u * 36u);
  EXPECT_TRUE(icon == expected) << "the installed icon differs from the one made from note_icon.pixels";
  // It is the work's only picture.
  EXPECT_EQ(engine_picture(engine, notes, 1), "");
}

}  // namespace
