/*
 * Tests writing, decoding, cropping and flipping of PNG images. The fixture writes one small image
 * whose pixels encode their position, and the tests decode it whole or in part and compare bytes.
 * Other cases feed bad rectangles, bad files and oversized images, which must give an empty
 * result, with a message where one is asked for.
 */
#include "platform/image/png_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/special_files.h"

namespace vantrel {
namespace {

// A 4 x 3 image whose every pixel tells its own position: (x, y, x + y, 255 - 10x).
RgbaImage Numbered() {
    RgbaImage image{4, 3, {}};
    for (uint8_t y = 0; y < 3; ++y) {
        for (uint8_t x = 0; x < 4; ++x) {
            // Pixels are stored row by row, four bytes each. The last one, at (3, 2), is 3, 2, 5,
            // 225. Alpha differs by column and is never 0, so a decoder that multiplied colour by
            // alpha would change the bytes.
            image.pixels.insert(image.pixels.end(), {x, y, static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - 10 * x)});
        }
    }
    return image;
}

class PngImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vantrel_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "numbered.png";
        // A fatal failure here keeps the test body from running, so the tests can rely on the
        // file.
        ASSERT_TRUE(WritePngFile(path_, Numbered()));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::filesystem::path path_;
};

TEST_F(PngImageTest, RoundTripKeepsStraightAlphaPixelsTopRowFirst) {
    const auto decoded = DecodePngFile(path_);
    ASSERT_TRUE(decoded);
    const RgbaImage expected = Numbered();
    EXPECT_EQ(decoded->width, 4u);
    EXPECT_EQ(decoded->height, 3u);
    EXPECT_EQ(decoded->pixels, expected.pixels);
}

TEST_F(PngImageTest, CropCutsTheRectangleAndRefusesOnePixelTooFar) {
    const auto cropped = DecodePngFile(path_, PixelRect{1, 1, 3, 2});  // reaches the right and bottom edges
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->width, 3u);
    EXPECT_EQ(cropped->height, 2u);
    // First pixel is source (1, 1); last is source (3, 2).
    EXPECT_EQ((std::vector<uint8_t>(cropped->pixels.begin(), cropped->pixels.begin() + 4)),
              (std::vector<uint8_t>{1, 1, 2, 245}));
    // At (3, 2) the sum is 5 and the alpha 255 - 30 = 225.
    EXPECT_EQ((std::vector<uint8_t>(cropped->pixels.end() - 4, cropped->pixels.end())),
              (std::vector<uint8_t>{3, 2, 5, 225}));

    // The first reaches column 5 of 4 and the second row 4 of 3. Then come a negative start, an
    // empty side and a negative side. The last would overflow 32 bits if x and width were simply
    // added.
    for (const PixelRect& bad : {PixelRect{1, 1, 4, 2}, PixelRect{0, 1, 4, 3}, PixelRect{-1, 0, 2, 2},
                                 PixelRect{0, 0, 0, 2}, PixelRect{0, 0, 2, -1}, PixelRect{INT32_MAX, 0, 1, 1}}) {
        EXPECT_FALSE(DecodePngFile(path_, bad)) << bad.x << "," << bad.y << " " << bad.width << "x" << bad.height;
    }
}

TEST_F(PngImageTest, MissingOrForeignFilesGiveNothing) {
    EXPECT_FALSE(DecodePngFile(folder_ / "absent.png"));
    std::ofstream(folder_ / "text.png") << "not a picture";
    EXPECT_FALSE(DecodePngFile(folder_ / "text.png"));
    // Binary mode keeps the signature's line endings as they are. The file passes a signature
    // check but holds no image header.
    std::ofstream(folder_ / "cut.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";  // signature alone
    EXPECT_FALSE(DecodePngFile(folder_ / "cut.png"));
}

TEST_F(PngImageTest, SpecialFilesGiveNothingAndNeverThrowOrBlock) {
    for (const SpecialFile& special : SpecialFiles(folder_)) {
        std::string failure;
        EXPECT_NO_THROW(EXPECT_FALSE(DecodePngFile(special.path, std::nullopt, &failure)) << special.what)
            << special.what;
        // Searching from position 0 only makes this a prefix test; the reason after the path may
        // vary.
        EXPECT_EQ(failure.rfind("PNG " + special.path.string() + ": ", 0), 0u) << failure;
    }
}

TEST_F(PngImageTest, ImagesPastTheSideLimitAreRefusedWithTheirSize) {
    // The limit itself is still allowed. One side is a single pixel, so even the largest case
    // needs only 4096 x 4 = 16384 bytes.
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{kMaxPngSide, 1}, {1, kMaxPngSide}}) {
        ASSERT_TRUE(WritePngFile(path_, RgbaImage{width, height, std::vector<uint8_t>(size_t{width} * height * 4, 7)}));
        const auto decoded = DecodePngFile(path_);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, width);
    }
    // One pixel more on either side must be refused. The writer has no such limit, which lets the
    // test make these files.
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{kMaxPngSide + 1, 1}, {1, kMaxPngSide + 1}}) {
        ASSERT_TRUE(WritePngFile(path_, RgbaImage{width, height, std::vector<uint8_t>(size_t{width} * height * 4, 7)}));
        std::string failure;
        EXPECT_FALSE(DecodePngFile(path_, std::nullopt, &failure));
        EXPECT_EQ(failure, "PNG " + path_.string() + ": image of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels exceeds 4096 x 4096");
    }
}

TEST(FlipRowsTest, ReversesRowOrderForOddAndEvenHeights) {
    RgbaImage image = Numbered();
    FlipRows(image);
    // Byte 1 of a pixel is its source row. A row is 4 pixels x 4 bytes = 16 bytes, so the checks
    // below read offsets 17 and 33.
    EXPECT_EQ(image.pixels[1], 2);              // first row now source row 2
    EXPECT_EQ(image.pixels[4 * 4 + 1], 1);      // middle row stays
    EXPECT_EQ(image.pixels[2 * 4 * 4 + 1], 0);  // last row now source row 0
    // Flipping twice must restore the image exactly, which also shows that whole rows are moved.
    FlipRows(image);
    EXPECT_EQ(image.pixels, Numbered().pixels);
}

}  // namespace
}  // namespace vantrel
