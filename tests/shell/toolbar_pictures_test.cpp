// SPDX-License-Identifier: MIT
// The toolbar's pictures: each terrain shown in the colour the map paints it in, on the map's
// black so that no light colour fades into the toolbar, and every picture drawn afresh for the
// scale it is shown at.

#include <QAction>
#include <QPainter>
#include <QtMath>

#include "model/terrain.h"
#include "res/images.h"
#include "res/toolbar_table.h"
#include "shell_fixture.h"

namespace {

QColor MapColour(int terrain)
{
    COLORREF colour = 0;
    GetTerrainGlyph(ComposeCell(terrain, 0), colour);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Whether `c` is `ink` darkened towards black: `ink` times one share for all channels.
bool IsShadeOf(const QColor& c, const QColor& ink)
{
    const int top = qMax(ink.red(), qMax(ink.green(), ink.blue()));
    const qreal share = qMax(c.red(), qMax(c.green(), c.blue())) / qreal(top);
    if (share > 1.0)
        return false;
    return qAbs(c.red() - ink.red() * share) <= 6 && qAbs(c.green() - ink.green() * share) <= 6 &&
           qAbs(c.blue() - ink.blue() * share) <= 6;
}

// The relative luminance and contrast ratio of the accessibility guidelines.
qreal Luminance(const QColor& c)
{
    const auto channel = [](qreal v) {
        return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

qreal Contrast(const QColor& a, const QColor& b)
{
    const qreal la = Luminance(a), lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

class ToolbarPicturesTest : public ShellTest {
protected:
    void SetUp() override { start(); }

    struct Button {
        unsigned id;
        QIcon icon;
    };
    std::vector<Button> buttons() const
    {
        std::vector<Button> found;
        for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots())
            if (slot.action && !slot.action->icon().isNull())
                found.push_back({slot.id, slot.action->icon()});
        return found;
    }
    std::vector<Button> terrainButtons() const
    {
        std::vector<Button> found;
        for (const Button& b : buttons())
            if (b.id >= ID_TERRAIN_CLEAR && b.id < ID_TERRAIN_CLEAR + TERRAIN_COUNT)
                found.push_back(b);
        return found;
    }
    static QImage Shown(const QIcon& icon, qreal ratio, QIcon::Mode mode = QIcon::Normal)
    {
        const QSize logical(kToolbarImageWidth, kToolbarImageHeight);
        return icon.pixmap(logical, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(ToolbarPicturesTest, EachTerrainIsDrawnInTheColourTheMapGivesIt)
{
    const std::vector<Button> terrains = terrainButtons();
    ASSERT_EQ(terrains.size(), std::size_t{TERRAIN_COUNT});
    for (const Button& b : terrains) {
        const int terrain = static_cast<int>(b.id - ID_TERRAIN_CLEAR);
        const QColor ink = MapColour(terrain);
        for (qreal ratio : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE(DescribeTerrain(ComposeCell(terrain, 0)) + " at " + std::to_string(ratio));
            const QImage image = Shown(b.icon, ratio);
            // The picture is the terrain's colour on black: the colour itself makes a good part
            // of it, and nearly all that is not the ground is the colour or its smoothed edge
            // into the black (a share of it, channel by channel); little else is detail.
            int inkPixels = 0, marks = 0, shades = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor px = image.pixelColor(x, y);
                    if (px.alpha() < 255 || px == Qt::black)
                        continue;
                    ++marks;
                    inkPixels += px == ink;
                    shades += IsShadeOf(px, ink);
                }
            const int all = image.width() * image.height();
            EXPECT_GE(inkPixels * 16, all) << inkPixels << " of " << all;
            EXPECT_GE(shades * 10, marks * 9) << shades << " of " << marks;
        }
    }
}

TEST_F(ToolbarPicturesTest, TerrainPicturesStandOutFromTheToolbar)
{
    MapToolBar* bar = frame->ToolBar();
    const QColor background = bar->palette().color(bar->backgroundRole());
    for (const Button& b : terrainButtons()) {
        SCOPED_TRACE(DescribeTerrain(ComposeCell(static_cast<int>(b.id - ID_TERRAIN_CLEAR), 0)));
        // The picture over the toolbar as the button shows it.
        QImage shown(QSize(kToolbarImageWidth, kToolbarImageHeight), QImage::Format_RGB32);
        shown.fill(background);
        {
            QPainter p(&shown);
            p.drawImage(0, 0, Shown(b.icon, 1.0));
        }
        int clear = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                clear += Contrast(QColor(shown.pixel(x, y)), background) >= 3.0;
        // Pale grey on grey would leave only its outline apart from the toolbar.
        EXPECT_GE(clear * 3, shown.width() * shown.height()) << clear;
    }
}

TEST_F(ToolbarPicturesTest, EveryPictureIsDrawnForTheScaleItIsShownAt)
{
    // Fractional ratios too: a picture made for another ratio and scaled is blurred.
    const std::vector<ToolbarSlot>& resource = ToolbarResource(IDR_MAINFRAME);
    const std::vector<MapToolBar::Slot>& bar = frame->ToolBar()->Slots();
    ASSERT_EQ(bar.size(), resource.size());
    int buttons = 0;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        if (!bar[i].action || bar[i].action->icon().isNull())
            continue;
        ++buttons;
        SCOPED_TRACE(bar[i].action->toolTip().toStdString());
        const int terrain = static_cast<int>(bar[i].id) - static_cast<int>(ID_TERRAIN_CLEAR);
        const QColor ink = IsTerrainImage(resource[i].image) ? MapColour(terrain) : QColor();
        for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.5, 4.0}) {
            SCOPED_TRACE(ratio);
            const QImage drawn =
                ToolbarImage(resource[i].image, ratio, ink).convertToFormat(QImage::Format_ARGB32);
            const QImage shown = Shown(bar[i].action->icon(), ratio);
            EXPECT_EQ(shown.size(), QSize(qRound(kToolbarImageWidth * ratio),
                                          qRound(kToolbarImageHeight * ratio)));
            EXPECT_TRUE(shown == drawn);
            EXPECT_EQ(Shown(bar[i].action->icon(), ratio, QIcon::Disabled).size(), shown.size());
        }
    }
    EXPECT_EQ(buttons, 23);
}

}  // namespace
