// The board's pictures as the window shows them: each one decoded once and stretched exactly
// into its control's rectangle, the background following the client area.

#include "tests/board/BoardFixture.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JpegImage.h"
#include "toolkit/platform/Platform.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::vector<std::uint8_t> ReadAsset(int id) {
    std::ifstream in(std::string(FB_ASSETS_DIR) + "/P" + std::to_string(id) + ".jpg",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The asset as it must appear in a rectangle of the given size: decoded as the picture keeps it
// and scaled whole.
Raster::Bitmap Expected(int id, TSize size) {
    auto decoded = Platform::DecodeJpegToKeep(ReadAsset(id));
    EXPECT_TRUE(decoded);
    Raster::Bitmap scaled(size.Width, size.Height);
    Graphics::Canvas canvas(scaled, scaled.Bounds());
    std::visit([&](const auto& picture) { canvas.StretchDraw(scaled.Bounds(), picture); },
               decoded.Value());
    return scaled;
}

// Pixels of `rect` that differ from `expected`, skipping those `covered` holds.
int Differences(const Board& board, const TRect& rect, const Raster::Bitmap& expected,
                const std::vector<TRect>& covered) {
    int count = 0;
    const Raster::Bitmap& surface = board.Window().Surface();
    for (int y = rect.Top; y < rect.Bottom && y < surface.Height(); ++y)
        for (int x = rect.Left; x < rect.Right && x < surface.Width(); ++x) {
            bool hidden = false;
            for (const TRect& c : covered)
                hidden = hidden || c.Contains({x, y});
            if (!hidden && surface.Pixel(x, y) != expected.Pixel(x - rect.Left, y - rect.Top))
                ++count;
        }
    return count;
}

int DecodeCount(TImage* image) {
    auto* jpeg = dynamic_cast<TJPEGImage*>(image->GetPicture()->Graphic());
    return jpeg ? jpeg->DecodeCount() : -1;
}

struct Placement {
    EditionId Edition;
    std::array<int, 6> Asset; // the picture each of Image1 to Image6 shows
};

const Placement Placements[] = {
    {EditionId::A, {0, 1, 2, 3, 4, 5}},
    {EditionId::B, {0, 2, 3, 1, 5, 4}},
};

void PrintTo(const Placement& p, std::ostream* out) {
    *out << Name(p.Edition);
}

class Pictures : public testing::TestWithParam<Placement> {};

TEST_P(Pictures, EachFillsItsRectangleExactly) {
    const Placement& p = GetParam();
    auto board = MakeBoard(p.Edition);
    board->ClickCentreOf(2); // the label shows a reminder over the background
    for (TSize client : {board->Window().Surface().Size(), TSize{800, 600}}) {
        board->Window().Resize(client);
        std::vector<TRect> covered{board->Label->BoundsRect()};
        for (int i = 2; i <= 6; ++i) {
            const TRect r = board->Image(i)->BoundsRect();
            EXPECT_EQ(
                Differences(*board, r, Expected(p.Asset[i - 1], {r.Width(), r.Height()}), covered),
                0)
                << "Image" << i;
            covered.push_back(r);
        }
        // The refrigerator fills the whole client area wherever nothing lies over it.
        EXPECT_EQ(board->Image(1)->BoundsRect(),
                  TRect::FromBounds(0, 0, client.Width, client.Height));
        EXPECT_EQ(Differences(*board, board->Image(1)->BoundsRect(), Expected(0, client), covered),
                  0);
    }
}

TEST_P(Pictures, AreDecodedOnceForTheWindowsLife) {
    const Placement& p = GetParam();
    auto board = MakeBoard(p.Edition);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(DecodeCount(board->Image(i)), 1) << "Image" << i;
    for (int i = 2; i <= 6; ++i)
        board->ClickCentreOf(i);
    board->Window().Resize({800, 600});
    board->Window().Resize({300, 200});
    board->Window().ChangeDpi(192);
    board->Form->InvalidateRect(board->Form->ClientRect());
    board->Window().PaintPending();
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(DecodeCount(board->Image(i)), 1) << "Image" << i;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Pictures, testing::ValuesIn(Placements),
                         [](const auto& test) { return std::string(Name(test.param.Edition)); });

TEST(Pictures, ShrinkingEditionAHidesWhatLiesPastTheClientArea) {
    auto board = MakeBoard(EditionId::A);
    board->Window().Resize({300, 553});
    // Image2 starts at x = 296: its first 4 columns still show; Image4 (x = 312) is gone.
    const TRect image2 = board->Image(2)->BoundsRect();
    const Raster::Bitmap expected = Expected(1, {image2.Width(), image2.Height()});
    EXPECT_EQ(Differences(*board, {296, 72, 300, 129}, expected, {}), 0);
    board->Window().Resize({518, 553});
    const TRect image4 = board->Image(4)->BoundsRect();
    EXPECT_EQ(Differences(*board, image4, Expected(3, {image4.Width(), image4.Height()}), {}), 0);
}

// The background is drawn in bands as it decodes; one found damaged part way shows nowhere in the
// frame: the form's own colour lies beneath the other pictures, as for a file that is no JPEG.
// Each is the control's error, reported once; the board goes on answering clicks.
TEST(Pictures, ABackgroundFoundDamagedAsItIsDrawnLeavesNoPartOfItShown) {
    const std::vector<std::uint8_t> file = ReadAsset(0);
    std::vector<std::uint8_t> truncated = file;
    truncated.resize(file.size() * 9 / 10);
    std::vector<std::uint8_t> corrupt = file;
    std::fill(corrupt.begin() + static_cast<std::ptrdiff_t>(file.size() * 3 / 4), corrupt.end() - 2,
              std::uint8_t{0xFF});
    const std::vector<std::uint8_t> notJpeg(300, 0x42);
    // As a picture control stores it: class name, 4-byte length, the file.
    auto payload = [](const std::vector<std::uint8_t>& bytes,
                      std::string className = "TJPEGImage") {
        std::vector<std::uint8_t> data(className.begin(), className.end());
        data.insert(data.begin(), static_cast<std::uint8_t>(className.size()));
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<std::uint8_t>(bytes.size() >> shift));
        data.insert(data.end(), bytes.begin(), bytes.end());
        return data;
    };
    auto paintedWith = [&](const std::vector<std::uint8_t>& data) {
        auto board = MakeBoard(EditionId::A);
        EXPECT_TRUE(board->Image(1)->GetPicture()->SetData(data));
        board->Form->InvalidateRect(board->Form->ClientRect());
        board->Window().PaintPending();
        // Painted again at other sizes, and still answering a click.
        board->Window().Resize({600, 600});
        board->Window().Resize({518, 553});
        board->ClickCentreOf(4);
        EXPECT_EQ(board->Label->Caption(), TString(u8"Полити квіти!!!"));
        return board;
    };
    // A class nobody registered is no error: it draws nothing and says nothing.
    const auto withoutBackground = paintedWith(payload(file, "TPngImage"));
    EXPECT_EQ(withoutBackground->Backend->Errors(), std::vector<std::string>{});
    const Raster::Bitmap& expected = withoutBackground->Window().Surface();
    const std::pair<const std::vector<std::uint8_t>*, std::string> cases[] = {
        {&notJpeg, "Image1: not a JPEG file"},
        {&truncated, "Image1: the JPEG data ends too early"},
        {&corrupt, "Image1: the JPEG data is corrupt"},
    };
    for (const auto& [damaged, said] : cases) {
        SCOPED_TRACE(said);
        const auto board = paintedWith(payload(*damaged));
        EXPECT_EQ(board->Backend->Errors(), std::vector<std::string>{said});
        const Raster::Bitmap& surface = board->Window().Surface();
        ASSERT_EQ(surface.Size(), expected.Size());
        int differences = 0;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                differences += surface.Pixel(x, y) != expected.Pixel(x, y);
        EXPECT_EQ(differences, 0);
    }
}

} // namespace
