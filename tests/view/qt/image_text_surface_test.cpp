// SPDX-License-Identifier: MIT
// Text into the backing image: glyph cells on opaque black, clipped to the rectangle.

#include "view/qt/image_text_surface.h"

#include <QImage>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "view/qt/view_font.h"

namespace {

// Draws into a small white image and then counts or compares its pixels, so a pixel still white
// counts as never written. Text and fills are checked by pixel counts and by the rectangles handed
// to the drawn handler. Tiles and ring drawing are checked against a second image that takes the
// same calls by the plainer route. In the tables, a pass first whitens the image and then sets the
// clip and the handler, because those belong to the surface and would otherwise carry over from
// the pass before.
constexpr COLORREF kRed = RGB(255, 0, 0);

struct SurfaceRig {
    SurfaceRig() : font(120, "Courier New"), image(200, 60, QImage::Format_RGB32), surface(&image)
    {
        image.fill(Qt::white);
        C = font.GetCellWidth();
        L = font.GetCellHeight();
    }
    // How many pixels of the block are white, black, or of another colour.
    struct Count {
        int white = 0, black = 0, other = 0;
    };
    // Half-open on the right and bottom, so an empty block counts nothing. The block must lie
    // inside the 200 x 60 image, as pixel() has no valid answer outside it.
    Count In(int left, int top, int right, int bottom) const
    {
        Count count;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                // The mask drops the alpha byte, which would otherwise keep white and black from
                // matching 0xFFFFFF and 0.
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                (p == 0xFFFFFF ? count.white : p == 0 ? count.black : count.other)++;
            }
        return count;
    }

    ViewFont font;
    QImage image;
    // Declared after image: members are built in this order, so the surface gets the address of a
    // finished image and is destroyed before it.
    ImageTextSurface surface;
    int C = 0;
    int L = 0;
};

TEST(ImageTextSurface, EachCharacterFillsItsCellOnBlack)
{
    SurfaceRig rig;
    ASSERT_GT(rig.C, 0);
    // A doubled ampersand shows as one, so these four characters fill the columns 0 to 2 * C, not
    // 4 * C.
    rig.surface.DrawText(rig.font, "&&&&", Rect(0, 0, 100, 40), kRed);
    // Two cells, each wholly repainted: black with red ink, no white left.
    const auto cells = rig.In(0, 0, 2 * rig.C, rig.L);
    EXPECT_EQ(cells.white, 0);
    EXPECT_GT(cells.other, 0);
    EXPECT_GT(cells.black, 0);
    // Nothing beyond the two shown ampersands or below the line.
    EXPECT_EQ(rig.In(2 * rig.C, 0, 100, 40).white, (100 - 2 * rig.C) * 40);
    EXPECT_EQ(rig.In(0, rig.L, 2 * rig.C, 40).white, 2 * rig.C * (40 - rig.L));
}

TEST(ImageTextSurface, TextIsClippedToItsRectangleAndToTheImage)
{
    SurfaceRig rig;
    // The rectangle holds a cell and a half, and only the lower half of the line.
    const Rect rect(10, 5, 10 + rig.C + rig.C / 2, 5 + rig.L);
    // Passed as the text's own rectangle, with no SetClip, so the rectangle alone must cut the
    // drawing: three glyphs need 3 * C by L, and it offers a cell and a half by L - L / 2.
    const Rect clip(rect.left, rect.top + rig.L / 2, rect.right, rect.bottom);
    rig.surface.DrawText(rig.font, "@@@", clip, kRed);
    EXPECT_EQ(rig.In(clip.left, clip.top, clip.right, clip.bottom).white, 0);
    EXPECT_EQ(rig.In(0, 0, 200, clip.top).white, 200 * clip.top);
    EXPECT_EQ(rig.In(clip.right, 0, 200, 60).white, (200 - clip.right) * 60);

    // Partly off the image: no harm, the visible part drawn.
    rig.surface.DrawText(rig.font, "##", Rect(-rig.C / 2, 50, 40, 50 + rig.L), kRed);
    rig.surface.DrawText(rig.font, "##", Rect(195, -10, 400, 30), kRed);
    // The first cell starts at -C / 2 and ends at C - C / 2, which is at least C / 2, so it covers
    // all the columns counted here.
    EXPECT_EQ(rig.In(0, 50, rig.C / 2, 60).white, 0);
    rig.surface.FillSolidRect(Rect(-5, -5, 500, 500), RGB(0, 0, 0));
    EXPECT_EQ(rig.In(0, 0, 200, 60).black, 200 * 60);
}

TEST(ImageTextSurface, ReportsTheRectangleItDrewWithinItsClip)
{
    SurfaceRig rig;
    const int C = rig.C;
    const int L = rig.L;
    const Rect clip(C / 2, 0, 100, 200);  // the image ends at y 60
    // The report is what was painted, not the rectangle passed in. "@@@" from x 0 fills 0 to 3 * C
    // of a rectangle 200 wide, and the clip then moves the left edge to C / 2; a rectangle 30 tall
    // reports just the line's L rows.
    const struct {
        const char* name;
        const char* text;  // null: a black fill of the rectangle
        Rect rect;
        Rect reported;  // empty: nothing reported
    } rows[] = {
        {"text cut by the clip", "@@@", Rect(0, 5, 200, 5 + L), Rect(C / 2, 5, 3 * C, 5 + L)},
        {"text in a taller rectangle", "@", Rect(20, 10, 20 + C, 40),
         Rect(20, 10, 20 + C, 10 + L)},
        {"a lone ampersand", "&", Rect(20, 0, 100, L), Rect()},
        {"text outside the clip", "@@", Rect(120, 0, 200, L), Rect()},
        {"fill", nullptr, Rect(-5, -5, 500, 500), Rect(C / 2, 0, 100, 60)},
    };
    for (const auto& row : rows) {
        rig.image.fill(Qt::white);
        rig.surface.SetClip(&clip);
        EXPECT_EQ(rig.surface.GetClipBox(), Rect(C / 2, 0, 100, 60));
        std::vector<Rect> reports;
        rig.surface.SetDrawnHandler([&reports](const Rect& r) { reports.push_back(r); });
        if (row.text != nullptr)
            rig.surface.DrawText(rig.font, row.text, row.rect, kRed);
        else
            rig.surface.FillSolidRect(row.rect, RGB(0, 0, 0));
        const Rect& r = row.reported;
        // Comparing whole vectors also fixes the number of reports: one for a drawing that shows,
        // none for one that doesn't.
        EXPECT_EQ(reports, r.IsRectEmpty() ? std::vector<Rect>{} : std::vector<Rect>{r})
            << row.name;
        // Exactly the reported pixels were written.
        EXPECT_EQ(rig.In(r.left, r.top, r.right, r.bottom).white, 0) << row.name;
        // No white inside r, and white everywhere else, means the pixels written are r itself. For
        // an empty r the area is 0 and all 12000 pixels must still be white.
        EXPECT_EQ(rig.In(0, 0, 200, 60).white, 200 * 60 - r.Width() * r.Height()) << row.name;
    }
    rig.surface.SetClip(nullptr);
    EXPECT_EQ(rig.surface.GetClipBox(), Rect(0, 0, 200, 60));
}

TEST(ImageTextSurface, ATileShowsWhatItsPiecesDrawnOneByOneShow)
{
    constexpr COLORREF kGrey = RGB(200, 200, 200);
    SurfaceRig rig;
    const int C = rig.C;
    const int L = rig.L;
    // A hex's two lines that cover their box; the same with gaps, as the edge column has; a
    // pair of ampersands, shown as one each.
    const std::vector<TextPiece> hex = {{"/", Rect(0, 0, C, L), kGrey},
                                         {"~~", Rect(C, 0, 3 * C, L), kRed},
                                         {"\\", Rect(0, L, C, 2 * L), kGrey},
                                         {"_2", Rect(C, L, 3 * C, 2 * L), kRed}};
    // No piece covers the lower right, from (C, L) to (3 * C, 2 * L). A tile copied as one full
    // box would blacken those pixels, where the pieces leave them white.
    const std::vector<TextPiece> gaps = {{"/", Rect(0, 0, C, L), kGrey},
                                          {"", Rect(C, 0, 3 * C, L), kRed},
                                          {"\\", Rect(0, L, C, 2 * L), kGrey}};
    const std::vector<TextPiece> ampersands = {{"&&&&", Rect(0, 0, 2 * C, L), kRed},
                                                {"#", Rect(2 * C, 0, 3 * C, L), kGrey}};
    const struct {
        const char* name;
        // Rows with the same key pass the same pieces, so a tile kept from an earlier row is still
        // the right picture at another corner or under another clip.
        unsigned key;
        const std::vector<TextPiece>* pieces;
        Point corner;
        Rect clip;
    } rows[] = {
        {"inside", 0, &hex, Point{10, 5}, Rect(0, 0, 200, 60)},
        {"from the cache", 0, &hex, Point{40, 7}, Rect(0, 0, 200, 60)},
        {"cut on the left and top", 0, &hex, Point{-C / 2, -L / 2}, Rect(0, 0, 200, 60)},
        {"cut on the right and bottom", 0, &hex, Point{200 - C, 60 - L}, Rect(0, 0, 200, 60)},
        {"cut by the clip", 0, &hex, Point{10, 5}, Rect(12, 9, 10 + 2 * C, 5 + L + 1)},
        {"outside", 0, &hex, Point{300, 5}, Rect(0, 0, 200, 60)},
        {"with gaps", 1, &gaps, Point{10, 5}, Rect(0, 0, 200, 60)},
        {"with gaps, again", 1, &gaps, Point{11, 6}, Rect(11, 6, 30, 60)},
        {"ampersands", 2, &ampersands, Point{3, 3}, Rect(0, 0, 200, 60)},
        {"ampersands from the cache", 2, &ampersands, Point{50, 30}, Rect(0, 0, 200, 60)},
    };
    QImage byPieces(rig.image.size(), QImage::Format_RGB32);
    ImageTextSurface pieceSurface(&byPieces);
    for (const auto& row : rows) {
        rig.image.fill(Qt::white);
        byPieces.fill(Qt::white);
        rig.surface.SetClip(&row.clip);
        pieceSurface.SetClip(&row.clip);
        std::vector<Rect> reports;
        rig.surface.SetDrawnHandler([&reports](const Rect& r) { reports.push_back(r); });
        rig.surface.DrawTile(rig.font, row.key, row.pieces->data(), row.pieces->size(),
                             row.corner);
        // The qualified name skips the override and runs the base class's DrawTile with the same
        // arguments, which gives the picture to compare with.
        pieceSurface.TextSurface::DrawTile(rig.font, row.key, row.pieces->data(),
                                            row.pieces->size(), row.corner);
        EXPECT_TRUE(rig.image == byPieces) << row.name;
        // Every pixel written lies in a reported rectangle.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if ((rig.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    // Only containment is asked, so a tile may be reported whole or in parts, and
                    // a report may take in pixels that stayed white.
                    const auto holds = [&](const Rect& r) { return PtInRect(r, Point{x, y}); };
                    ASSERT_TRUE(std::any_of(reports.begin(), reports.end(), holds))
                        << row.name << ": " << x << ", " << y;
                }
    }
}

TEST(ImageTextSurface, DrawingIntoARingShowsOnceStraightenedWhatAPlainImageShows)
{
    // Text, a fill and tiles across the ring's seams, with and without a clip; the ring over the
    // whole image and over a part of it (the map area beside the rulers).
    SurfaceRig rig;
    const int C = rig.C;
    const int L = rig.L;
    const std::vector<TextPiece> hex = {{"/", Rect(0, 0, C, L), RGB(200, 200, 200)},
                                         {"~~", Rect(C, 0, 3 * C, L), kRed},
                                         {"\\", Rect(0, L, C, 2 * L), RGB(200, 200, 200)},
                                         {"_2", Rect(C, L, 3 * C, 2 * L), kRed}};
    // Both surfaces get this same sequence. The calls overlap, so their order decides the final
    // pixels, and they overrun the image: the first tile starts at (-10, -5), and the last text
    // rectangle ends at x 221.
    const auto draw = [&](ImageTextSurface& surface) {
        surface.FillSolidRect(Rect(5, 3, 190, 9), RGB(0, 0, 255));
        for (int i = 0; i < 8; ++i)
            surface.DrawText(rig.font, "ab&&c", Rect(i * 23 - 7, i * 7 - 4, i * 23 + 60, 60),
                             RGB(0, 255, 0));
        for (int i = 0; i < 6; ++i)
            surface.DrawTile(rig.font, 0, hex.data(), hex.size(), Point{i * 37 - 10, i * 11 - 5});
    };
    // A shift of (199, 59) is the largest below the 200 x 60 area, leaving a seam one pixel from
    // the edge. The last clip, 20 to 60 by 5 to 20, straddles the area's corner at (30, 12), so
    // one drawing falls both inside and outside the ring.
    const struct {
        const char* name;
        Rect area;
        Point shift;
        Rect clip;
    } rows[] = {
        {"no shift", Rect(0, 0, 200, 60), Point{0, 0}, Rect(0, 0, 200, 60)},
        {"across", Rect(0, 0, 200, 60), Point{37, 0}, Rect(0, 0, 200, 60)},
        {"down", Rect(0, 0, 200, 60), Point{0, 13}, Rect(0, 0, 200, 60)},
        {"both", Rect(0, 0, 200, 60), Point{199, 59}, Rect(0, 0, 200, 60)},
        {"clipped", Rect(0, 0, 200, 60), Point{100, 30}, Rect(90, 20, 120, 45)},
        {"a part", Rect(30, 12, 200, 60), Point{51, 17}, Rect(0, 0, 200, 60)},
        {"a part, clipped", Rect(30, 12, 200, 60), Point{1, 1}, Rect(20, 5, 60, 20)},
    };
    QImage plain(rig.image.size(), QImage::Format_RGB32);
    ImageTextSurface plainSurface(&plain);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        rig.image.fill(Qt::white);
        plain.fill(Qt::white);
        // Set after the fill: an all-white image looks the same under any shift, so both images
        // start equal.
        rig.surface.SetRing({row.area, row.shift});
        rig.surface.SetClip(&row.clip);
        plainSurface.SetClip(&row.clip);
        // The clip is given in the view's coordinates, so the ring must not change the box.
        EXPECT_EQ(rig.surface.GetClipBox(), plainSurface.GetClipBox());
        std::vector<Rect> reports;
        rig.surface.SetDrawnHandler([&reports](const Rect& r) { reports.push_back(r); });
        draw(rig.surface);
        draw(plainSurface);
        // Until this call the ring's pixels lie shifted in the image, so the comparison has to
        // come after it.
        rig.surface.StraightenRing();
        EXPECT_EQ(rig.surface.GetRing().shift, Point{});
        ASSERT_TRUE(rig.image == plain);
        // The rectangles reported are the view's, not the image's.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if ((plain.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    const auto holds = [&](const Rect& r) { return PtInRect(r, Point{x, y}); };
                    ASSERT_TRUE(std::any_of(reports.begin(), reports.end(), holds))
                        << x << ", " << y;
                }
        // The handler refers to this pass's reports, which end here, while the next pass sets the
        // ring and the clip before it installs a new handler.
        rig.surface.SetDrawnHandler(nullptr);
    }
}

}  // namespace
