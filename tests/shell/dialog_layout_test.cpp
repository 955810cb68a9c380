// SPDX-License-Identifier: MIT
// The shell's dialogs at any font and on any screen: laid out by their layouts, centred on the
// window they belong to, the About box's icon drawn for the screen.

#include <QLabel>
#include <QScreen>
#include <cstdlib>
#include <functional>
#include <memory>

#include "res/images.h"
#include "shell/about_dlg.h"
#include "shell/export_image_dlg.h"
#include "shell/recover_map_dlg.h"
#include "shell/replace_dlg.h"
#include "shell/save_changes_dlg.h"
#include "support/dialog_layout.h"
#include "support/gui_fixture.h"

namespace {

RecoverableMap Recoverable(bool damaged)
{
    RecoverableMap map;
    map.width = 300;
    map.height = 200;
    map.mapPath = "/home/someone/maps/a rather long name for a map file.txt";
    map.changed = 1700000000;
    map.damaged = damaged;
    map.problem = Text::Verbatim(damaged ? "Its scratch holds 12 bytes, not 60000." : "");
    return map;
}

const struct {
    const char* name;
    std::function<std::unique_ptr<Dialog>(QWidget*)> make;
} kDialogs[] = {
    {"About", [](QWidget* p) { return std::make_unique<AboutDlg>(p); }},
    {"close question", [](QWidget* p) { return std::make_unique<SaveChangesDlg>(p); }},
    {"Recover Map",
     [](QWidget* p) { return std::make_unique<RecoverMapDlg>(Recoverable(false), true, p); }},
    {"Recover Map, later only",
     [](QWidget* p) { return std::make_unique<RecoverMapDlg>(Recoverable(false), false, p); }},
    {"Recover Map, damaged",
     [](QWidget* p) { return std::make_unique<RecoverMapDlg>(Recoverable(true), true, p); }},
    {"Export Image",
     [](QWidget* p) {
         return std::make_unique<ExportImageDlg>(45000, 45000, MapImageArea{12000, 9000, 52, 21},
                                                  p);
     }},
    {"Replace", [](QWidget* p) { return std::make_unique<ReplaceDlg>(p); }},
};

using DialogLayoutTest = GuiTest;

TEST_F(DialogLayoutTest, TheButtonsSitRightBelowTheContentsAtAnyFont)
{
    for (const int points : {8, 20})
        for (const auto& d : kDialogs) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(points) + " points");
            ScopedAppFont font(points);
            const auto dlg = d.make(nullptr);
            EXPECT_EQ(LayoutFaults(*dlg), std::vector<std::string>());
        }
}

TEST_F(DialogLayoutTest, DialogsOpenCentredOnTheirWindow)
{
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    // Off the screen's centre, so that a box centred on the screen shows.
    window.setGeometry(screen.x() + screen.width() / 8, screen.y() + screen.height() / 8,
                       screen.width() / 2, screen.height() / 2);
    window.show();
    for (const auto& d : kDialogs) {
        SCOPED_TRACE(d.name);
        const auto dlg = d.make(&window);
        EXPECT_EQ(dlg->parentWidget(), &window);
        dlg->show();
        QRect centred(QPoint(), dlg->frameGeometry().size());
        centred.moveCenter(window.frameGeometry().center());
        // A box larger than the room about its window is moved onto the screen instead.
        if (screen.contains(centred)) {
            // Halving an odd width may round either way.
            const QPoint off = dlg->frameGeometry().center() - centred.center();
            EXPECT_LE(std::abs(off.x()), 1) << off.x();
            EXPECT_LE(std::abs(off.y()), 1) << off.y();
        }
        EXPECT_TRUE(dlg->frameGeometry().intersects(window.frameGeometry()));
    }
}

TEST_F(DialogLayoutTest, TheAboutIconIsDrawnForTheScreensRatio)
{
    AboutDlg dlg;
    const QLabel* icon = nullptr;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            icon = label;
    ASSERT_TRUE(icon);
    const QPixmap picture = icon->pixmap();
    const qreal ratio = dlg.devicePixelRatioF();
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(32, 32));
    // Drawn at that size, not scaled up from a smaller picture.
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32),
              AppIconImage(qRound(32 * ratio)));
}

}  // namespace
