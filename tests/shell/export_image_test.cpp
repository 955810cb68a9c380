// SPDX-License-Identifier: MIT
// File > Export Image on the whole editor: the dialog's choices reach the picture, which is
// written as the document's long work and read back here; Escape and Cancel stop it.

#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QLabel>
#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>

#include "ui/status_bar.h"
#include "shell/export_image_dlg.h"
#include "shell/image_export.h"
#include "shell_fixture.h"

namespace {

// A map whose hexes say where they are: the terrain steps along the row and down the column,
// so a picture shifted by a hex either way shows other colours.
std::string PatternMap(int width, int height)
{
    const char kinds[] = ".'\"^~%@#&:";  // ten colours told apart
    std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += kinds[(x + 3 * y) % 10];
            text += '0';
        }
        text += '\n';
    }
    return text + "-1\n-1 -1 -1 -1\n";
}

// The colour the picture gives hex (x, y) of PatternMap, as 0xRRGGBB.
QRgb PatternColour(int x, int y)
{
    const QRgb colours[] = {0x000000, 0x00C800, 0x009600, 0x969600, 0x00FFFF,
                            0xFFFF00, 0xFFFFFF, 0xC8C8C8, 0xFF0000, 0x969696};
    return colours[(x + 3 * y) % 10];
}

class ExportImageTest : public ShellTest {
protected:
    void SetUp() override
    {
        dir.write("m.txt", PatternMap(kWidth, kHeight));
        start({path("m.txt")});
        ASSERT_EQ(doc->GetWidth(), kWidth);
    }
    // Answers the "Export Image" dialog: the visible part or the whole map, at n hexes a pixel.
    void thenExport(bool visible, int n)
    {
        answers.push_back([this, visible, n](Dialog& dlg) {
            auto* exportDlg = dynamic_cast<ExportImageDlg*>(&dlg);
            if (!exportDlg) {
                ADD_FAILURE() << "expected the Export Image dialog";
                return QDialog::Rejected;
            }
            (visible ? exportDlg->VisibleButton() : exportDlg->WholeButton())->setChecked(true);
            exportDlg->HexesPerPixelSpin()->setValue(n);
            shownSize = exportDlg->PictureSizeLabel()->text().toStdString();
            exportDlg->OnOK();
            chosen = exportDlg->Area();
            return exportDlg->GetResult();
        });
    }
    // Carries out the command and waits for the picture; what finished said.
    QList<QVariant> exportAndWait()
    {
        QSignalSpy done(frame->GetImageExport(), &ImageExport::finished);
        command(ID_FILE_EXPORT_IMAGE);
        if (done.isEmpty() && !done.wait(20000))
            return {};
        return done.takeFirst();
    }
    void expectPicture(const MapImageArea& area)
    {
        const QImage picture(path("m.png"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
        ASSERT_EQ(picture.width(), area.PixelWidth());
        ASSERT_EQ(picture.height(), area.PixelHeight());
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px)
                ASSERT_EQ(picture.pixel(px, py) & 0xFFFFFF,
                          PatternColour(area.x + px * area.hexesPerPixel,
                                        area.y + py * area.hexesPerPixel))
                    << px << "," << py;
    }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;
    std::string shownSize;
    MapImageArea chosen;
};

TEST_F(ExportImageTest, TheWholeMapAtAChosenScale)
{
    thenExport(false, 3);
    fileAnswers << path("m.png");
    const QList<QVariant> result = exportAndWait();
    ASSERT_EQ(result.size(), 2) << "the export never finished";
    EXPECT_TRUE(result[0].toBool()) << result[1].toString().toStdString();
    EXPECT_EQ(shownSize, "100 x 67 pixels");
    // The name is asked for under the command's own title, for a PNG picture.
    ASSERT_EQ(filePrompts.size(), 1u);
    EXPECT_EQ(filePrompts[0].title, "Export Image");
    EXPECT_EQ(filePrompts[0].filters, QStringList{"PNG images (*.png)"});
    EXPECT_EQ(filePrompts[0].defaultSuffix, "png");
    EXPECT_EQ(chosen.width, kWidth);
    expectPicture(chosen);
    EXPECT_TRUE(frame->Action(ID_FILE_EXPORT_IMAGE)->isEnabled());
    EXPECT_TRUE(boxes.empty());
}

// The progress borrowed the map-size pane; the view's redraw after the work gives it back.
TEST_F(ExportImageTest, TheMapSizePaneComesBackAfterTheExport)
{
    thenExport(false, 1);
    fileAnswers << path("m.png");
    ASSERT_EQ(exportAndWait().size(), 2);
    RunUntilIdle();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(3).toStdString(), "Map Size: 300 x 200");
}

TEST_F(ExportImageTest, TheVisiblePartStartsWhereTheViewDoes)
{
    // Scrolled some way in, so that the part starts away from the corner.
    frame->ViewWidget()->horizontalScrollBar()->setValue(3 * 40);
    frame->ViewWidget()->verticalScrollBar()->setValue(2 * 30);
    ASSERT_EQ(view().GetVisibleUnits().left, 3 * 40);
    thenExport(true, 1);
    fileAnswers << path("m.png");
    const QList<QVariant> result = exportAndWait();
    ASSERT_EQ(result.size(), 2);
    EXPECT_TRUE(result[0].toBool()) << result[1].toString().toStdString();
    EXPECT_EQ(chosen.x, 40);
    EXPECT_EQ(chosen.y, 30);
    EXPECT_LT(chosen.width, kWidth - 40);
    EXPECT_LT(chosen.height, kHeight - 30);
    expectPicture(chosen);
}

TEST_F(ExportImageTest, AFailureIsShownAndACancelWritesNothing)
{
    thenExport(false, 1);
    fileAnswers << path("missing/m.png");
    const QList<QVariant> result = exportAndWait();
    ASSERT_EQ(result.size(), 2);
    EXPECT_FALSE(result[0].toBool());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing/m.png"), std::string::npos) << boxes[0];

    // Cancelling the file prompt, then the dialog.
    thenExport(false, 1);
    fileAnswers << QString();
    command(ID_FILE_EXPORT_IMAGE);
    answers.push_back([](Dialog& dlg) {
        dlg.OnCancel();
        return dlg.GetResult();
    });
    command(ID_FILE_EXPORT_IMAGE);
    RunUntilIdle();
    EXPECT_FALSE(QImage(path("m.png")).width() > 0);
    EXPECT_FALSE(frame->GetImageExport()->IsRunning());
}

TEST_F(ExportImageTest, EscapeOrCancelStopsTheExportAndTheFileStaysAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(MainFrame&)> cancel;
    };
    const Case cases[] = {
        {"Escape",
         [](MainFrame& f) { QTest::keyClick(f.ViewWidget()->mapArea(), Qt::Key_Escape); }},
        {"the Cancel button", [](MainFrame& f) { f.GetStatusBar()->CancelButton()->click(); }},
    };
    // The map cannot change while its picture is taken: what would touch it is greyed.
    const unsigned greyed[] = {ID_FILE_EXPORT_IMAGE, ID_FILE_SAVE, ID_FILE_OPEN,
                               ID_FILE_NEW,          ID_TOOL_PICK, ID_TERRAIN_WATER};
    const std::string before = "the picture before";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("m.png", before);
        bool cancelled = false;
        std::vector<bool> enabledDuring;
        bool busyDuring = false;
        const auto watch = QObject::connect(
            doc, &CorvaneDoc::workProgress, doc,
            [&](int pos, int high) {
                if (cancelled || pos < high / 2 || pos >= high)
                    return;
                cancelled = true;
                busyDuring = doc->IsBusy();
                for (unsigned id : greyed)
                    enabledDuring.push_back(frame->Action(id)->isEnabled());
                c.cancel(*frame);
            },
            Qt::BlockingQueuedConnection);
        thenExport(false, 1);
        fileAnswers << path("m.png");
        const QList<QVariant> result = exportAndWait();
        QObject::disconnect(watch);
        ASSERT_TRUE(cancelled) << "the export never reported a position midway";
        EXPECT_TRUE(busyDuring);
        EXPECT_EQ(enabledDuring, std::vector<bool>(std::size(greyed), false));
        ASSERT_EQ(result.size(), 2);
        EXPECT_FALSE(result[0].toBool());
        EXPECT_EQ(result[1].toString(), QString());  // a cancel is not a failure to report
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(ReadFile(path("m.png").toStdString()), before);
        // Nothing half-written is left beside it.
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"m.png", "m.txt"}));
        EXPECT_TRUE(frame->Action(ID_FILE_EXPORT_IMAGE)->isEnabled());
        EXPECT_FALSE(doc->IsBusy());
    }

    // Left alone, the same export writes the picture over the old file.
    thenExport(false, 1);
    fileAnswers << path("m.png");
    const QList<QVariant> result = exportAndWait();
    ASSERT_EQ(result.size(), 2);
    EXPECT_TRUE(result[0].toBool()) << result[1].toString().toStdString();
    expectPicture(chosen);
}

}  // namespace
