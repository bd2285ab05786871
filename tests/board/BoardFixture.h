#pragma once
// A board of either edition on the offscreen backend, shown and ready for input.

#include "board/a/unit1.h"
#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"
#include "toolkit/text/TextFont.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

enum class EditionId { A, B };

inline const char* Name(EditionId edition) {
    return edition == EditionId::A ? "A" : "B";
}

struct Board {
    explicit Board(EditionId edition)
        : Application(edition == EditionId::A ? LibraryProfileA : LibraryProfileB) {}

    TApplication Application;
    Platform::Offscreen::OffscreenBackend* Backend = nullptr;
    TCustomForm* Form = nullptr;
    std::array<TImage*, 6> Images{};
    TLabel* Label = nullptr;

    // Takes the newest window as the board's, so the form must have been shown first.
    Platform::Offscreen::OffscreenWindow& Window() const { return *Backend->Windows().back(); }
    TImage* Image(int number) const { return Images[number - 1]; }
    // In edition A, Image2 spans 296 to 353 across and 72 to 129 down, so the click lands at (324,
    // 100).
    void ClickCentreOf(int imageNumber) const {
        const TRect& r = Image(imageNumber)->BoundsRect();
        Window().Click({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};

// A template because the two TForm1 classes share member names but no common type that declares
// them.
template <typename Form>
void Fill(Board& board, Form* form) {
    board.Form = form;
    board.Images = {form->Image1, form->Image2, form->Image3,
                    form->Image4, form->Image5, form->Image6};
    board.Label = form->Label1;
}

inline std::unique_ptr<Board> MakeBoard(EditionId edition, int dpi = 96, bool visualStyles = true) {
    auto board = std::make_unique<Board>(edition);
    auto backend = std::make_unique<Platform::Offscreen::OffscreenBackend>(dpi, visualStyles);
    // Taken before the move, which empties the unique_ptr.
    board->Backend = backend.get();
    board->Application.SetBackend(std::move(backend));
    if (edition == EditionId::A) {
        EditionA::TForm1* form = nullptr;
        const auto created = board->Application.TryCreateForm(form);
        EXPECT_TRUE(created) << created.Error().Message();
        Fill(*board, form);
    } else {
        EditionB::TForm1* form = nullptr;
        const auto created = board->Application.TryCreateForm(form);
        EXPECT_TRUE(created) << created.Error().Message();
        Fill(*board, form);
    }
    board->Form->Show();
    return board;
}

// How many pixels of `rect` have the colour 0xRRGGBB, give or take anti-aliasing.
inline int CountNear(const Raster::Bitmap& surface, const TRect& rect, std::uint32_t rgb,
                     int tolerance = 40) {
    int count = 0;
    // Clipping keeps Pixel inside the surface; Right and Bottom are exclusive.
    const TRect area = rect.Intersect(surface.Bounds());
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            // With the default tolerance, 0x00FF00 accepts red and blue up to 40 and green from
            // 215.
            const std::uint32_t p = surface.Pixel(x, y);
            const auto near = [&](int a, int b) {
                return a - b <= tolerance && b - a <= tolerance;
            };
            if (near(Raster::RedOf(p), (rgb >> 16) & 0xFF) &&
                near(Raster::GreenOf(p), (rgb >> 8) & 0xFF) && near(Raster::BlueOf(p), rgb & 0xFF))
                ++count;
        }
    return count;
}
