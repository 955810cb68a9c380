// SPDX-License-Identifier: MIT
// What scaled screens showed: a widget painted from inside another one's paint (which crashes
// there), toolbar pictures blown up from 1x ones, a zoom box too narrow for its text, and the
// status bar's widgets placed over one another.

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <functional>

#include "doc/corvane_doc.h"
#include "ui/status_bar.h"
#include "res/images.h"
#include "shell_fixture.h"

namespace {

QString Describe(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// Watches every paint of the application: which widgets were painted, and each paint that
// arrived while another widget was inside its own paint event.
class PaintRecorder : public QObject {
public:
    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    QStringList nested;
    std::vector<const QWidget*> painted;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        painted.push_back(widget);
        for (const QWidget* other : QApplication::allWidgets())
            if (other != widget && other->testAttribute(Qt::WA_WState_InPaintEvent))
                nested << Describe(widget) + " inside " + Describe(other);
        return false;
    }
    bool wasPainted(const QWidget* w) const
    {
        return std::find(painted.begin(), painted.end(), w) != painted.end();
    }
};

// Whether what the window holds for the screen at the widget's place is the widget as it draws
// itself now: what the user sees is up to date. The widget is drawn again at the same place and
// ratio, so that fractional ratios round alike; gradients may still round one step apart, and
// the edge pixels, which a fractional ratio shares with the neighbours, are left out.
bool ShownAsDrawn(QWidget* w)
{
    QBackingStore* store = w->window()->backingStore();
    const auto* held = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!held)
        return false;
    const QImage shown = held->convertToFormat(QImage::Format_RGB32);
    QImage drawn(shown.size(), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(shown.devicePixelRatio());
    drawn.fill(Qt::magenta);
    const QRect place(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    w->render(&drawn, place.topLeft());
    const qreal ratio = shown.devicePixelRatio();
    const QRect inner = QRectF(QPointF(place.topLeft()) * ratio, QSizeF(place.size()) * ratio)
                            .toAlignedRect()
                            .adjusted(1, 1, -1, -1);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                std::abs(qBlue(a) - qBlue(b)) > 2)
                return false;
        }
    return !inner.isEmpty();
}

// The label of a status pane.
QWidget* Pane(StatusBar* bar, int index)
{
    return bar->Pane(index);
}

// A window narrower than the panes cuts the last of them: wide enough for them all.
void WidenForThePanes(QWidget* window, StatusBar* bar)
{
    window->resize(std::max(window->width(), bar->sizeHint().width() + 50), window->height());
    RunUntilIdle();
}

// A window with a status bar and a widget that runs one action from inside its paint, as the
// map view sets the cursor's panes from its paint.
class PaintingWindow : public QWidget {
public:
    class Probe : public QWidget {
    public:
        std::function<void()> duringPaint;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter(this).fillRect(rect(), Qt::black);
            if (auto action = std::exchange(duringPaint, nullptr))
                action();
        }
    };

    PaintingWindow()
    {
        probe = new Probe;
        probe->setObjectName("probe");
        statusBar = new StatusBar;
        const unsigned ids[] = {ID_INDICATOR_XPOS, ID_INDICATOR_MAPSIZE};
        statusBar->SetIndicators(ids, 2);
        statusBar->SetPaneWidth(0, 100);
        statusBar->SetPaneWidth(1, 200);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(probe, 1);
        layout->addWidget(statusBar);
        resize(400, 200);
    }
    QWidget* pane(int index) { return Pane(statusBar, index); }

    Probe* probe;
    StatusBar* statusBar;
};

class ScaledScreenTest : public ShellTest {};

TEST_F(ScaledScreenTest, APaneTextSetFromAPaintRepaintsTheLabelOnlyAfterThePaint)
{
    PaintingWindow window;
    window.show();
    RunUntilIdle();

    PaintRecorder recorder;
    window.probe->duringPaint = [&] { window.statusBar->SetPaneText(0, "X Pos: 0042"); };
    window.probe->update();
    RunUntilIdle();

    EXPECT_FALSE(window.probe->duringPaint) << "the probe was not painted";
    EXPECT_EQ(recorder.nested.join(", ").toStdString(), "");
    QWidget* pane = window.pane(0);
    ASSERT_TRUE(pane);
    EXPECT_TRUE(recorder.wasPainted(pane));
    EXPECT_TRUE(ShownAsDrawn(pane));
    EXPECT_EQ(window.statusBar->GetPaneText(0), "X Pos: 0042");
}

TEST_F(ScaledScreenTest, AJobsProgressStandsInTheMapSizePaneAndMovesWhileTheViewPaints)
{
    start();
    StatusBar* bar = frame->GetStatusBar();
    WidenForThePanes(frame, bar);
    QLabel* text = bar->ProgressText();
    QProgressBar* progress = bar->ProgressBar();
    PaintRecorder recorder;
    std::vector<int> values;
    const auto moved = QObject::connect(doc, &CorvaneDoc::progressMoved, frame,
                                        [&] { values.push_back(progress->value()); });
    bool looked = false;
    const auto midway = QObject::connect(
        doc, &CorvaneDoc::workProgress, doc,
        [&](int pos, int high) {
            if (looked || pos < high / 2 || pos >= high)
                return;
            looked = true;
            // The worker waits: what it reported so far is laid out and on the screen, and the
            // view paints meanwhile.
            frame->ViewWidget()->update();
            RunUntilIdle();
            EXPECT_TRUE(text->isVisible());
            EXPECT_TRUE(progress->isVisible());
            EXPECT_EQ(text->text(), "Creating Map...");
            EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()));
            EXPECT_GT(progress->value(), progress->minimum());
            EXPECT_GT(progress->width(), 0);
            // The panes beside it (the one it stands in for is hidden) and Cancel.
            std::vector<QWidget*> others{static_cast<QWidget*>(bar->CancelButton())};
            for (int i = 0; i < bar->GetCount(); ++i)
                others.push_back(Pane(bar, i));
            for (QWidget* shown : {static_cast<QWidget*>(text), static_cast<QWidget*>(progress)}) {
                SCOPED_TRACE(Describe(shown).toStdString());
                const QRect place(shown->mapTo(bar, QPoint(0, 0)), shown->size());
                EXPECT_TRUE(bar->rect().contains(place));
                for (QWidget* other : others) {
                    ASSERT_TRUE(other);
                    const QRect otherPlace(other->mapTo(bar, QPoint(0, 0)), other->size());
                    EXPECT_FALSE(other->isVisible() && place.intersects(otherPlace))
                        << Describe(other).toStdString();
                }
            }
            EXPECT_TRUE(ShownAsDrawn(text));
            // The bar repaints once its fill has moved by a chunk; brought up to date, the
            // screen holds what it draws.
            progress->update();
            RunUntilIdle();
            EXPECT_TRUE(ShownAsDrawn(progress));
        },
        Qt::BlockingQueuedConnection);
    newMap(600, 400);
    QObject::disconnect(midway);
    QObject::disconnect(moved);
    ASSERT_TRUE(looked);
    EXPECT_EQ(recorder.nested.join(", ").toStdString(), "");
    EXPECT_GT(values.size(), 1U);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_FALSE(text->isVisible());
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ScaledScreenTest, TheEditorWithAMapPaintsEachWidgetOnItsOwnAndShowsTheCursorPanes)
{
    QFile map(path("small.map"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write("4 3\n.0'1\"2^3\n~0%1@2#3\n+0=1&2:3\n-1\n-1 -1 -1 -1\n");
    map.close();

    PaintRecorder recorder;
    start({path("small.map")});
    RunUntilIdle();
    WidenForThePanes(frame, frame->GetStatusBar());
    frame->ViewWidget()->update();
    RunUntilIdle();

    EXPECT_EQ(recorder.nested.join(", ").toStdString(), "");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(3), "Map Size: 4 x 3");
    for (int i = 0; i < frame->GetStatusBar()->GetCount(); ++i) {
        SCOPED_TRACE(i);
        QWidget* pane = Pane(frame->GetStatusBar(), i);
        ASSERT_TRUE(pane);
        EXPECT_TRUE(ShownAsDrawn(pane));
    }
}

TEST_F(ScaledScreenTest, ToolbarPicturesAreDrawnAtTwiceTheResolution)
{
    start();
    const QSize logical(kToolbarImageWidth, kToolbarImageHeight);
    // Pictures with slanted or round edges, which a blown-up 1x picture shows as steps.
    const QStringList round = {"Open (Ctrl+O)", "Clear (C)",  "Light Woods (L)", "Rough (R)",
                               "Bridge (D)",    "Pencil (P)", "Line (N)",        ""};
    int buttons = 0;
    for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots()) {
        if (!slot.action || slot.action->icon().isNull())
            continue;
        ++buttons;
        const QString tip = slot.action->toolTip();
        SCOPED_TRACE(tip.toStdString());
        const QIcon icon = slot.action->icon();
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QPixmap sharp = icon.pixmap(logical, 2.0, mode);
            EXPECT_EQ(sharp.size(), logical * 2);
            EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        }
        const QImage one = icon.pixmap(logical, 1.0).toImage();
        EXPECT_EQ(one.size(), logical);
        if (round.contains(tip)) {
            const QImage two = icon.pixmap(logical, 2.0).toImage().convertToFormat(one.format());
            QImage blownUp = one.scaled(logical * 2);
            blownUp.setDevicePixelRatio(2.0);
            EXPECT_NE(two, blownUp);
        }
    }
    EXPECT_EQ(buttons, 23);
}

TEST_F(ScaledScreenTest, BothCombosFitTheWidestZoomInTheirFont)
{
    start();
    MapToolBar* bar = frame->ToolBar();
    const QFont original = bar->font();
    // The toolbar's own font, and one half as large again as at 144 dots per inch.
    for (qreal scale : {1.0, 1.5, 2.5}) {
        SCOPED_TRACE(scale);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * scale);
        bar->setFont(font);
        RunUntilIdle();
        for (QComboBox* combo : {bar->ZoomBox(), bar->ElevationBox()}) {
            SCOPED_TRACE(combo->objectName().toStdString());
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.rect = QRect(QPoint(0, 0), combo->size());
            option.frame = true;
            option.subControls = QStyle::SC_All;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            const QFontMetrics metrics(combo->font());
            EXPECT_EQ(combo->font().pointSizeF(), font.pointSizeF());
            for (int i = 0; i < bar->ZoomBox()->count(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(bar->ZoomBox()->itemText(i)), field.width())
                    << bar->ZoomBox()->itemText(i).toStdString();
        }
        EXPECT_EQ(bar->ElevationBox()->width(), bar->ZoomBox()->width());
        EXPECT_EQ(bar->GetItemRect(4).width(), bar->ZoomBox()->width());
    }
}

}  // namespace
