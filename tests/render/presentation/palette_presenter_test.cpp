/*
 * Checks against a live GL window that a scene painted after BeginScene comes out of Present with
 * its colours replaced by entries of the master palette. A test draws a picture or a clear colour
 * into the scene target, presents it, reads the back buffer and compares the pixels with the
 * palette's colours, with NearestPaletteIndex or with a second quantising path. Initialise has to
 * succeed before any output is expected, and one test covers the calls made without it. A derived
 * fixture swaps the run folder for a scratch one, so that configuration, log and failure messages
 * can be tested with small palettes.
 */
#include "render/presentation/palette_presenter.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using testing::GlTest;
using Colour = std::tuple<int, int, int>;

// Initialise reads data/display.hm under the folder it is given; the tests that use this path run
// with the configuration and palette found there.
const std::filesystem::path kRunDir(VANTREL_TEST_RUN_DIR);

// Window rows read back top row first.
std::vector<uint8_t> ReadWindow(int width, int height) {
    std::vector<uint8_t> bottomFirst(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Present leaves its result in the back buffer, so the frame is read from there.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<uint8_t> topFirst(bottomFirst.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so the rows are copied in reverse: with height 600, top row
    // 0 comes from GL row 599.
    for (int row = 0; row < height; ++row) {
        std::copy_n(bottomFirst.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * stride), stride,
                    topFirst.begin() + static_cast<std::ptrdiff_t>(row * stride));
    }
    return topFirst;
}

// Drops alpha, so comparisons cover red, green and blue alone. There is no bounds check: x must
// stay below width and y below the number of rows.
Colour PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// Writes 640 x 360 RGBA pixels (row 0 at the bottom, as GL counts) into the
// bound scene target.
void DrawScenePixels(const std::vector<uint8_t>& bottomFirst) {
    // glRasterPos goes through the current matrices. With both set to identity, (-1, -1) is the
    // bottom-left corner of the viewport, still inside the clip volume; a position outside it
    // would be invalid and glDrawPixels would draw nothing.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(kVirtualWidth, kVirtualHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
}

// A picture that touches much of the colour cube: hue across, brightness down.
std::vector<uint8_t> TestPicture() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kVirtualWidth) * kVirtualHeight * 4);
    for (int y = 0; y < kVirtualHeight; ++y) {
        for (int x = 0; x < kVirtualWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kVirtualWidth + x) * 4;
            // The divisors are the last column and row, so both ramps run from 0 to exactly 255: x
            // = 639 gives 639 * 255 / 639 = 255.
            pixels[i] = static_cast<uint8_t>((x * 255) / 639);
            pixels[i + 1] = static_cast<uint8_t>((y * 255) / 359);
            // Blue moves 7 per column and 21 per row and wraps at 256, so neighbouring pixels
            // differ clearly: x = 36, y = 1 gives 39 * 7 = 273, stored as 17.
            pixels[i + 2] = static_cast<uint8_t>(((x + 3 * y) * 7) % 256);
            pixels[i + 3] = 255;
        }
    }
    return pixels;
}

class PalettePresenterTest : public GlTest {
protected:
    // The presenter gives up its GL objects first, because deleting them needs the context that
    // the base fixture looks after.
    void TearDown() override {
        presenter_.Release();
        GlTest::TearDown();
    }
    PalettePresenter presenter_;
};

// 640 x 360 widened to 1000 columns is 562.5 rows high, cut to 562. The other 38 rows split into
// 19 above and 19 below, so the picture covers rows 19 to 580.
TEST_F(PalettePresenterTest, LetterboxesAQuantisedPictureInto1000x600) {
    ASSERT_NO_THROW(presenter_.Initialise(kRunDir));
    // A set is enough here, as this test asks only whether a colour belongs to the palette;
    // duplicate entries collapse. Which entry a pixel should get is the next test's concern.
    std::set<Colour> palette;
    for (const PaletteEntry& e : presenter_.Palette().entries) palette.insert({e.red, e.green, e.blue});
    const auto& b = presenter_.Palette().border;
    const Colour border{b[0], b[1], b[2]};

    presenter_.BeginScene();
    DrawScenePixels(TestPicture());
    presenter_.Present(kWindowWidth, kWindowHeight);
    const std::vector<uint8_t> window = ReadWindow(kWindowWidth, kWindowHeight);

    // The picture is 1000 x 562 at y 19: rows 0-18 and 581-599 are bars.
    for (int y : {0, 18, 581, 599}) {
        // Rows 18 and 581 touch the picture, so a bar that is one row short fails here; columns
        // are sampled 37 apart.
        for (int x = 0; x < kWindowWidth; x += 37) ASSERT_EQ(PixelAt(window, kWindowWidth, x, y), border) << x << "," << y;
    }
    std::set<Colour> used;
    // Scans the whole picture area, so a scaling step that mixed two neighbouring palette colours
    // into a new one would be caught.
    for (int y = 19; y < 581; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            const Colour c = PixelAt(window, kWindowWidth, x, y);
            ASSERT_TRUE(palette.count(c)) << "pixel " << x << "," << y << " is not a palette colour";
            used.insert(c);
        }
    }
    EXPECT_GT(used.size(), 20u);  // the gradient really went through the palette
}

// Uses the CPU search as the reference. The window has the size of the scene target and both
// buffers hold the bottom row first, so byte i of one matches byte i of the other without a flip.
TEST_F(PalettePresenterTest, QuantisesEveryPixelToTheNearestEntry) {
    ASSERT_NO_THROW(presenter_.Initialise(kRunDir));
    const std::vector<uint8_t> picture = TestPicture();
    presenter_.BeginScene();
    DrawScenePixels(picture);
    // A 640 x 360 window shows the target one to one in the bottom-left corner.
    presenter_.Present(kVirtualWidth, kVirtualHeight);
    std::vector<uint8_t> shown(picture.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kVirtualWidth, kVirtualHeight, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    const MasterPalette& palette = presenter_.Palette();
    for (size_t i = 0; i < picture.size(); i += 4) {
        const PaletteEntry& want = palette.entries[NearestPaletteIndex(palette, picture[i], picture[i + 1], picture[i + 2])];
        ASSERT_EQ((Colour{shown[i], shown[i + 1], shown[i + 2]}), (Colour{want.red, want.green, want.blue}))
            << "pixel " << (i / 4) % kVirtualWidth << "," << (i / 4) / kVirtualWidth;
    }
}

// Every 8-bit colour, a 640 x 360 frame at a time, through the searching
// quantiser and through the lookup: the window pixels must be the same.
TEST_F(PalettePresenterTest, TheLookupQuantisesEveryColourLikeTheSearch) {
    ASSERT_NO_THROW(presenter_.Initialise(kRunDir));
    // Without the lookup in use, the two passes below would compare the search with itself and
    // prove nothing.
    ASSERT_TRUE(presenter_.QuantisesByLookup());
    constexpr size_t kPixels = static_cast<size_t>(kVirtualWidth) * kVirtualHeight;
    std::vector<uint8_t> picture(kPixels * 4);
    std::vector<uint8_t> searched(picture.size());
    std::vector<uint8_t> looked(picture.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // 2^24 colours at 230400 a frame take 73 frames. The last one starts at 16588800 and has 41984
    // pixels to spare.
    for (size_t first = 0; first < (size_t{1} << 24); first += kPixels) {
        for (size_t i = 0; i < kPixels; ++i) {
            // The mask wraps those spare pixels round to colour 0 and up, so the last frame is
            // still full. Red is the low byte: 0x030201 becomes red 1, green 2, blue 3.
            const size_t colour = (first + i) & 0xFFFFFF;
            picture[i * 4] = static_cast<uint8_t>(colour);
            picture[i * 4 + 1] = static_cast<uint8_t>(colour >> 8);
            picture[i * 4 + 2] = static_cast<uint8_t>(colour >> 16);
            picture[i * 4 + 3] = 255;
        }
        // The same picture goes through both quantisers, the search first; the switch is set
        // before BeginScene on each pass.
        for (bool search : {true, false}) {
            presenter_.ForceSearchQuantiser(search);
            presenter_.BeginScene();
            DrawScenePixels(picture);
            presenter_.Present(kVirtualWidth, kVirtualHeight);
            glReadPixels(0, 0, kVirtualWidth, kVirtualHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         (search ? searched : looked).data());
        }
        for (size_t i = 0; i < kPixels; ++i) {
            ASSERT_EQ((Colour{looked[i * 4], looked[i * 4 + 1], looked[i * 4 + 2]}),
                      (Colour{searched[i * 4], searched[i * 4 + 1], searched[i * 4 + 2]}))
                << "colour " << ((first + i) & 0xFFFFFF);
        }
    }
    // GL holds an error until it is read, so one check after the loop covers all frames.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Runs the presenter on a scratch folder named after the current test, so tests do not see each
// other's files. A test writes its configuration and palette first and then calls InitialiseError.
class PresenterFolderTest : public PalettePresenterTest {
protected:
    void SetUp() override {
        PalettePresenterTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("vantrel_presenter_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; an old data/display.hm would spoil
        // the test that expects none.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
    }
    void TearDown() override {
        PalettePresenterTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // Binary mode keeps line ends such as \r\n as written. The temporary stream closes at the end
    // of the statement, so the file is complete before Initialise reads it. The parent directory
    // must exist already.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(folder_ / relative, std::ios::binary) << text;
    }
    // An empty result means success. Only std::runtime_error is turned into text; another
    // exception type would escape and fail the test.
    std::string InitialiseError() {
        try {
            presenter_.Initialise(folder_);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path folder_;
};

TEST_F(PresenterFolderTest, TiesGoToTheFirstEntryAndTheLogRecordsThePalette) {
    // Only the first line names the palette, and its \r must be stripped too, or the path would
    // not match the file written next.
    Write("data/display.hm", "data/tie.gpl\r\nignored second line\n");
    Write("data/tie.gpl", "GIMP Palette\n10 0 0 first\n0 10 0 second\n10 0 0 again\n0 0 5\n");
    ASSERT_EQ(InitialiseError(), "");

    // From (5, 5, 0) the squared distances to the four entries are 50, 50, 50 and 75, so the first
    // entry has to win over the equally near second. The repeated 10 0 0 is why the log counts 4
    // entries but 3 distinct colours.
    presenter_.BeginScene();
    glClearColor(5 / 255.0f, 5 / 255.0f, 0.0f, 1.0f);  // exactly between the first two entries
    glClear(GL_COLOR_BUFFER_BIT);
    presenter_.Present(kVirtualWidth, kVirtualHeight);
    uint8_t pixel[4] = {};
    glReadPixels(320, 180, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((Colour{pixel[0], pixel[1], pixel[2]}), (Colour{10, 0, 0}));

    std::ifstream log(folder_ / "palette-display.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(),
              "GPL data/tie.gpl\nEntries 4\nDistinct 3\nBorder 0,0,5\n"
              "Distance: squared Euclidean encoded 8-bit sRGB; first-entry ties.\n"
              "RGBA8, no framebuffer sRGB conversion, blending/dither/MSAA disabled after composition.\n");
}

TEST_F(PresenterFolderTest, SetUpFailuresCarryTheirMessages) {
    EXPECT_EQ(InitialiseError(), "Missing palette path configuration: data/display.hm");
    Write("data/display.hm", "\n");
    EXPECT_EQ(InitialiseError(), "Missing palette path configuration: data/display.hm");
    Write("data/display.hm", "\r\n");  // not the executable's folder as the palette
    EXPECT_EQ(InitialiseError(), "Missing palette path configuration: data/display.hm");
    Write("data/display.hm", "data/none.gpl");
    EXPECT_EQ(InitialiseError(), "Cannot load master GPL palette: " + (folder_ / "data/none.gpl").string());
    Write("data/display.hm", "data/bad.gpl\n");
    Write("data/bad.gpl", "GIMP Palette\n1 2 3\n4 5\n");
    EXPECT_EQ(InitialiseError(), "Malformed GPL RGB entry " + (folder_ / "data/bad.gpl").string() + ":3");
    EXPECT_FALSE(presenter_.IsInitialised());
}

TEST_F(PalettePresenterTest, DoesNothingWhenUninitialisedOrForAnEmptyWindow) {
    // Magenta marks pixels that no Present call has touched.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    presenter_.BeginScene();
    presenter_.Present(kWindowWidth, kWindowHeight);
    ASSERT_NO_THROW(presenter_.Initialise(kRunDir));
    // Clears again after Initialise, so the pixel read at the end reflects just the two calls with
    // a zero width and a negative height.
    glClear(GL_COLOR_BUFFER_BIT);
    presenter_.Present(0, kWindowHeight);
    presenter_.Present(kWindowWidth, -5);
    uint8_t pixel[4] = {};
    glReadPixels(500, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((Colour{pixel[0], pixel[1], pixel[2]}), (Colour{255, 0, 255}));
}

}  // namespace
}  // namespace vantrel
