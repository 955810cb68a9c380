// SPDX-License-Identifier: MIT
// The application icon: the files the desktop shows in its menu are the picture the editor's
// windows show.

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QXmlStreamReader>

#include "res/app_icon.h"
#include "res/images.h"

namespace {

TEST(AppIconTest, TheInstalledPngsAreThePictureTheWindowsShow)
{
    const QIcon icon = AppIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString path =
            QString("%1/%2x%2/apps/%3.png").arg(CORVANE_ICONS).arg(size).arg(kAppId);
        const QImage file(path);
        ASSERT_FALSE(file.isNull()) << path.toStdString();
        EXPECT_EQ(file.size(), QSize(size, size));
        const QImage fileArgb = file.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(fileArgb == AppIconImage(size).convertToFormat(QImage::Format_ARGB32));
        // The window icon has each size itself rather than scaling another one.
        EXPECT_TRUE(
            icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32) ==
            fileArgb);
    }
}

TEST(AppIconTest, TheScalableIconIsAWholeSvgDocument)
{
    QFile file(QString("%1/scalable/apps/%2.svg").arg(CORVANE_ICONS, kAppId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QString("svg"));
    EXPECT_EQ(xml.namespaceUri(), QString("http://www.w3.org/2000/svg"));
    EXPECT_EQ(xml.attributes().value("viewBox"), QString("0 0 32 32"));
    int shapes = 0;
    QStringList clips;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QString("polygon")) {
            ++shapes;
            clips << xml.attributes().value("clip-path").toString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Every shape and the clip outline; the clipped ones name the clip that is there.
    EXPECT_EQ(shapes, static_cast<int>(AppIconShapes().size()) + 1);
    for (const QString& clip : clips)
        EXPECT_TRUE(clip.isEmpty() || clip == "url(#inside)") << clip.toStdString();
}

}  // namespace
