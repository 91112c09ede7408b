/*
 * Checks that a window or a single pane can be saved as a picture and read back. The fixture
 * paints the main window and its two panes in different plain colours, so a pixel of the saved
 * file tells which pane it came from. Saving goes through save_window_image, which picks the
 * format by the file's extension and adds a line to the transcript; read_image then decodes the
 * file into a raster of four bytes a pixel. Results are 0 for success and 1 for failure, the
 * failures being bad names, missing windows and damaged files. The last test writes rasters
 * directly, without a window.
 */
#include "platform/images.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/encoding.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "test_support.hpp"
#include "platform/transcript.hpp"
#include "toolkit_test_support.hpp"

namespace {

using toolkit_test::Toolkit;

// Cut to the bytes really read, so a short or missing file gives a short string and not one padded
// with zeros.
std::string head_of(const std::filesystem::path& file, std::size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

class Images : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    tmp_ = std::make_unique<testsupport::TempDir>("vortane_images");
    dir_ = tmp_->path();
    open_main();
    // The split fills in the numbers of the two panes, so it has to come before they are painted.
    // The grey of the main window would show through if a pane were left out of the picture.
    platform::split_window(platform::kMainWindow, true, 2200, 32, 0, text_, model_);
    platform::clear_window(platform::kMainWindow, 0.5f, 0.5f, 0.5f, 1.0f);
    platform::clear_window(text_, 1.0f, 1.0f, 1.0f, 1.0f);
    platform::clear_window(model_, 0.0f, 0.0f, 1.0f, 1.0f);
    platform::clear_transcript();
  }
  void TearDown() override {
    tmp_.reset();
    Toolkit::TearDown();
  }
  std::unique_ptr<testsupport::TempDir> tmp_;
  std::filesystem::path dir_;
  int text_ = 0, model_ = 0;
};

TEST_F(Images, PngOfTheMainWindowShowsItsPanes) {
  const auto file = dir_ / "VORTANE_1.png";
  ASSERT_EQ(platform::save_window_image(platform::kMainWindow,
                                        platform::utf8_to_latin1(file.string())), 0);
  EXPECT_EQ(head_of(file, 8), "\x89PNG\r\n\x1a\n");
  platform::Raster back;
  ASSERT_EQ(platform::read_image(file.string(), back), 0);
  EXPECT_EQ(back.width, 1016);
  EXPECT_EQ(back.height, 755);
  // Rows are stored one after another, four bytes a pixel: point (10, 10) in a width of 1016
  // starts at byte (10 * 1016 + 10) * 4 = 40680.
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &back.rgba[(static_cast<std::size_t>(y) * back.width + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(10, 10), (std::array<int, 4>{255, 255, 255, 255})) << "the text pane";
  EXPECT_EQ(pixel(1000, 700), (std::array<int, 4>{0, 0, 255, 255})) << "the model pane";
  EXPECT_EQ(platform::transcript().back(),
            "Imagen: ventana 0 \"" + file.string() + "\" 1016 x 755");
}

TEST_F(Images, JpegOfAPaneIsChosenByTheExtension) {
  // The capital letters are deliberate: the extension is matched without regard to case.
  const auto file = dir_ / "modelo.JPG";
  ASSERT_EQ(platform::save_window_image(model_, file.string()), 0);
  EXPECT_EQ(head_of(file, 3), "\xFF\xD8\xFF");
  platform::Raster back;
  ASSERT_EQ(platform::read_image(file.string(), back), 0);
  EXPECT_EQ(back.width, 793);
  EXPECT_EQ(back.height, 755);
  // JPEG loses detail, so the blue pane is checked with limits and not for exact values.
  EXPECT_LT(back.rgba[0], 16);
  EXPECT_GT(back.rgba[2], 240) << "blue survives the compression";
}

TEST_F(Images, ClipboardUnknownKindsAndBadPlaces) {
  // A name of blanks alone sends the picture to the clipboard.
  EXPECT_EQ(platform::save_window_image(platform::kMainWindow, "          "), 0);
  EXPECT_EQ(platform::transcript().back(), "Imagen: ventana 0 portapapeles 1016 x 755");
  EXPECT_EQ(platform::save_window_image(platform::kMainWindow, (dir_ / "a.bmp").string()), 1);
  EXPECT_EQ(platform::transcript().back(),
            "Imagen: ventana 0 \"" + (dir_ / "a.bmp").string() + "\" no se pudo guardar");
  EXPECT_EQ(platform::save_window_image(platform::kMainWindow, "/no/such/folder/a.png"), 1);
  EXPECT_EQ(platform::save_window_image(platform::kMainWindow, "/no/such/folder/a.jpg"), 1);
  EXPECT_EQ(platform::save_window_image(55, (dir_ / "a.png").string()), 1);
  EXPECT_EQ(platform::transcript().back(), "Imagen: ventana 55 no existe");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.png"));

  platform::Raster back;
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before it is read back.
  std::ofstream(dir_ / "not_an_image.png") << "hello";
  EXPECT_EQ(platform::read_image((dir_ / "not_an_image.png").string(), back), 1);
  EXPECT_EQ(platform::read_image((dir_ / "missing.png").string(), back), 1);
  // A damaged JPEG: the signature and nothing after it.
  std::ofstream(dir_ / "cut.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0";
  EXPECT_EQ(platform::read_image((dir_ / "cut.jpg").string(), back), 1);
  // A real JPEG cut in half.
  const auto half = dir_ / "half.jpg";
  ASSERT_EQ(platform::save_window_image(text_, half.string()), 0);
  std::filesystem::resize_file(half, std::filesystem::file_size(half) / 2);
  EXPECT_EQ(platform::read_image(half.string(), back), 1);
}

TEST_F(Images, TheScriptSavesImagesWithBackslashedLatin1Names) {
  std::string error;
  const std::string name = dir_.string() + "\\Im\xC3\xA1genes_1.png";
  // Saving an image yields no message of its own; the menu line gives the wait something to return
  // once the image is written. The backslash must end up as a folder separator for the file to be
  // found.
  ASSERT_TRUE(platform::load_script_text("imagen 0 \"" + name + "\"\nmenu 1\n", error)) << error;
  int kind = 0;
  platform::REGMENSAJE m;
  platform::wait_message(kind, m);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Im\xC3\xA1genes_1.png"));
}

TEST(ImageFiles, RoundTripKeepsPixelsAndRefusesEmptyRasters) {
  const testsupport::TempDir tmp("vortane_roundtrip");
  const auto file = tmp.path() / "roundtrip.png";
  platform::Raster img{3, 2, {}};
  // Red runs from 0 to 200 in steps of 40 under an alpha of 128, so exact equality also shows that
  // colours are not scaled by their alpha.
  for (int i = 0; i < 6; ++i)
    img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(40 * i), 7, 9, 128});
  ASSERT_EQ(platform::write_png(file.string(), img), 0);
  platform::Raster back;
  ASSERT_EQ(platform::read_image(file.string(), back), 0);
  EXPECT_EQ(back.rgba, img.rgba);
  EXPECT_EQ(platform::write_png(file.string(), platform::Raster{}), 1);
  // A raster of 2 x 2 needs 16 bytes and has 3, so the writer must check the size before it reads
  // the pixels.
  EXPECT_EQ(platform::write_jpeg(file.string(), platform::Raster{2, 2, {1, 2, 3}}), 1);
  std::filesystem::remove(file);
}

}  // namespace
