// Pictures in a work: a PNG and a JPEG made with Debian's libpng and libjpeg, stored compressed
// and as they are, read back byte for byte and decoded again; the image-type table; damaged
// records.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compressor.h"
#include "engine_store/general_data.h"
#include "engine_store/image_interface.h"
#include "engine_store/record_values.h"
#include "platform/byte_order.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "work_files.h"

namespace {

constexpr uint32_t WIDTH = 48, HEIGHT = 32;

std::vector<uint8_t> pixels() {
  std::vector<uint8_t> rgb(WIDTH * HEIGHT * 3);
  for (uint32_t y = 0; y < HEIGHT; ++y)
    for (uint32_t x = 0; x < WIDTH; ++x) {
      uint8_t* p = &rgb[(y * WIDTH + x) * 3];
      p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 7), p[2] = uint8_t((x ^ y) * 3);
    }
  return rgb;
}

bool write_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = WIDTH;
  image.height = HEIGHT;
  image.format = PNG_FORMAT_RGB;
  const std::vector<uint8_t> rgb = pixels();
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool write_jpeg(const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = WIDTH;
  info.image_height = HEIGHT;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> rgb = pixels();
  while (info.next_scanline < HEIGHT) {
    JSAMPROW row = &rgb[info.next_scanline * WIDTH * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
  return true;
}

// The pixels of a PNG held in memory (empty when it does not decode).
std::vector<uint8_t> decode_png(const void* data, size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

// The width and height of a JPEG held in memory, decoded whole.
std::pair<uint32_t, uint32_t> decode_jpeg(const void* data, size_t size) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  std::vector<uint8_t> row(info.output_width * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW p = row.data();
    jpeg_read_scanlines(&info, &p, 1);
  }
  const std::pair<uint32_t, uint32_t> out{info.output_width, info.output_height};
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

class Images : public ::testing::Test {
 protected:
  Images() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    work = install_dynamic(env.works() + "/Maps.KDR");
  }
  std::string file_bytes(const std::string& path) {
    std::string bytes;
    platform::read_whole_file(path, bytes);
    return bytes;
  }
  std::vector<uint32_t> types() { return read_words(work.r(), SECTION_GENERAL_DATA, GD_IMAGE_TYPES); }

  Tengine_test_environment env;
  Treference_work work;
};

TEST_F(Images, PicturesReadBackIdentical) {
  const std::string png = env.path("map.png"), jpeg = env.path("photo.jpg");
  ASSERT_TRUE(write_png(png));
  ASSERT_TRUE(write_jpeg(jpeg));
  struct Case {
    uint32_t picture;
    std::string file;
    bool compressed;
  };
  const Case cases[] = {{0, png, true}, {1, png, false}, {2, jpeg, true}, {3, jpeg, false}};
  {
    Timage_interface_base* images = _create_imgint_default(&work);
    ASSERT_NE(nullptr, images);
    for (const Case& c : cases)
      EXPECT_TRUE(images->write(c.picture, c.file.c_str(), c.compressed, SECTION_BITMAPS));
    images->DestroySelf();
  }
  EXPECT_EQ((std::vector<uint32_t>{1, 0, 1, 0}), types());
  // The compressed records are compressed blocks of the files; the plain ones the files.
  Tscoped_blob stored;
  ASSERT_TRUE(work.read(SECTION_BITMAPS, 1, stored.get()));
  EXPECT_EQ(file_bytes(png), stored.bytes());
  ASSERT_TRUE(work.read(SECTION_BITMAPS, 0, stored.get()));
  EXPECT_EQ(file_bytes(png).size(), platform::get_le32(stored.data()));

  for (const Case& c : cases) {
    Timage_interface_base* image = _create_imgint_key(&work, c.picture);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(0u, image->get_last_error().Code);
    const std::string read(static_cast<const char*>(image->pointer()), image->size());
    EXPECT_EQ(file_bytes(c.file), read) << c.picture;
    if (c.file == png)
      EXPECT_EQ(pixels(), decode_png(image->pointer(), image->size()));
    else
      EXPECT_EQ((std::pair<uint32_t, uint32_t>{WIDTH, HEIGHT}),
                decode_jpeg(image->pointer(), image->size()));
    image->DestroySelf();
  }
}

TEST_F(Images, TypeTable) {
  const std::string file = env.path("small.bin");
  ASSERT_TRUE(platform::write_whole_file(file, "not really a picture"));
  {
    Timage_interface images(&work);
    // Setting picture 5 of an empty table gives six entries; the table reaches the work when
    // the interface goes.
    EXPECT_TRUE(images.write(5, file.c_str(), true, SECTION_BITMAPS));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 1}), images.types().entries());
    EXPECT_TRUE(types().empty());
    // Another section leaves the table alone.
    EXPECT_TRUE(images.write(1, file.c_str(), true, SECTION_MAP_SCALE));
    EXPECT_EQ(6u, images.types().entries().size());
    // A missing file stores nothing.
    EXPECT_FALSE(images.write(2, env.path("missing.png").c_str(), false, SECTION_BITMAPS));
    EXPECT_FALSE(work.has_data(SECTION_BITMAPS, 2));
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 1}), types());

  Timage_interface images(&work, 5);
  EXPECT_EQ("not really a picture", std::string(static_cast<const char*>(images.pointer()), images.size()));
  // A second read of the same picture reads nothing.
  work.write(SECTION_BITMAPS, 5, "changed", 7);
  EXPECT_EQ(0u, images.read(5).Code);
  EXPECT_EQ(20u, images.size());
  // A picture the work does not have.
  EXPECT_EQ((TUEC{IMAGE_FACILITY, IMAGE_NOT_FOUND}), images.read(9));
  EXPECT_EQ(0u, images.size());
}

// Inside the program the engine has given the whole file space of the static-works accounts to
// the installed works; a picture file is none of them, and it is stored all the same. An empty
// file stores nothing.
TEST_F(Images, StoredWhenTheStaticWorksHaveTakenTheirWholeFileSpace) {
  const std::string png = env.path("map.png"), empty = env.path("empty.png");
  ASSERT_TRUE(write_png(png));
  ASSERT_TRUE(platform::write_whole_file(empty, ""));
  struct Tspent_static_space {
    Tspent_static_space() {
      Set_File_Space(Mapped_Static_Size, 0);
      Set_File_Space(Local_Static_Size, 0);
    }
    ~Tspent_static_space() {
      Set_File_Space(Mapped_Static_Size, INT32_MAX);
      Set_File_Space(Local_Static_Size, INT32_MAX);
    }
  } spent;
  const struct {
    uint32_t picture;
    std::string file;
    bool compressed, stored;
  } cases[] = {{0, png, true, true}, {1, png, false, true}, {2, empty, false, false}, {3, empty, true, false}};
  Timage_interface images(&work);
  for (const auto& c : cases) {
    EXPECT_EQ(c.stored, images.write(c.picture, c.file.c_str(), c.compressed, SECTION_BITMAPS)) << c.picture;
    EXPECT_EQ(c.stored, work.has_data(SECTION_BITMAPS, c.picture)) << c.picture;
  }
  for (const uint32_t picture : {0u, 1u}) {
    EXPECT_EQ(0u, images.read(picture).Code) << picture;
    EXPECT_EQ(file_bytes(png), std::string(static_cast<const char*>(images.pointer()), images.size())) << picture;
  }
}

TEST_F(Images, DamagedRecords) {
  const struct {
    uint32_t type;
    std::string record;
    const char* message;
  } cases[] = {
      // A size word larger than the stream could ever yield.
      {1, std::string("\xff\xff\xff\x7f", 4) + "x", "Damaged compressed block."},
      // A stream that is no zlib stream.
      {1, std::string("\x05\0\0\0", 4) + "garbage", "Damaged compressed block."},
      // Shorter than the size word.
      {1, "ab", "Damaged compressed block."},
      {7, "anything", "The given image type is outside the current range"},
  };
  for (const auto& c : cases) {
    work.write(SECTION_GENERAL_DATA, GD_IMAGE_TYPES, word_bytes({c.type}).data(), 4);
    work.write(SECTION_BITMAPS, 0, c.record.data(), uint32_t(c.record.size()));
    Tdll_exception::clear();
    EXPECT_EQ(nullptr, _create_imgint_key(&work, 0)) << c.message;
    const std::string message = Tdll_exception::error_message();
    EXPECT_EQ(c.message, message.substr(message.rfind('\n') + 1));
  }
}

}  // namespace
