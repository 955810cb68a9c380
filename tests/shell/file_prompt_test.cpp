// SPDX-License-Identifier: MIT
// The real file prompt, not the tests' answer to it.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ui/file_dialog.h"
#include "support/gui_fixture.h"

namespace {

class FilePromptTest : public GuiTest {
protected:
    FilePromptTest() : m_saved(SetFileNameHandler(nullptr)) {}
    ~FilePromptTest() override { SetFileNameHandler(std::move(m_saved)); }

    // Opens the prompt over `window` and finishes it as the user's Cancel does, once the prompt
    // has gone as far as a closed dialog goes (its deferred deletion included).
    static QPointer<QFileDialog> promptAndCancel(QWidget& window, FilePromptKind kind,
                                                 const QString& suggestion)
    {
        QPointer<QFileDialog> shown;
        bool answered = false;
        PromptFileName(&window, kind, suggestion, [&](const QString& chosen) {
            answered = true;
            EXPECT_TRUE(chosen.isEmpty());
        });
        for (QFileDialog* dialog : window.findChildren<QFileDialog*>())
            if (dialog->isVisible())
                shown = dialog;
        EXPECT_NE(shown, nullptr);
        if (shown)
            shown->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(answered);
        return shown;
    }

    // Opens the prompt over `window`, its answer to go to `chosen`; the dialog's name field.
    static QLineEdit* promptForName(QWidget& window, FilePromptKind kind, const QString& suggestion,
                                    QString& chosen)
    {
        PromptFileName(&window, kind, suggestion,
                       [&chosen](const QString& path) { chosen = path; });
        auto* dialog = window.findChild<QFileDialog*>();
        return dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    }

private:
    FileNameHandler m_saved;
};

// Qt's dialog writes its own settings file, and puts it on disk, on the UI thread each time one
// is destroyed; the prompt keeps its dialog instead, which also keeps the folder it was in.
TEST_F(FilePromptTest, APromptWritesNoSettingsAndTheNextOpensInItsFolder)
{
    const std::filesystem::path qtSettings =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "QtProject.conf";
    std::filesystem::remove(qtSettings);
    std::filesystem::create_directory(dir.file("maps"));
    QWidget window;
    window.show();

    promptAndCancel(window, FilePromptKind::exportImage, path("maps/map.png"));
    const QPointer<QFileDialog> next = promptAndCancel(window, FilePromptKind::openMap, QString());
    EXPECT_FALSE(std::filesystem::exists(qtSettings));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->directory().absolutePath(), path("maps"));
    EXPECT_EQ(next->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(next->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(next->windowTitle(), "Open");
}

// Return on the name the completion list offers accepts the prompt with the list still up; the
// window's keys must work at once after it, its menus' mnemonics too.
TEST_F(FilePromptTest, TheWindowsKeysWorkRightAfterTheCompletionListAcceptsAName)
{
    std::ofstream(dir.file("island.map")) << "map";
    QMainWindow window;
    QMenu* fileMenu = window.menuBar()->addMenu("&File");
    fileMenu->addAction("New");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QString chosen;
    QLineEdit* name = promptForName(window, FilePromptKind::openMap, path("island.map"), chosen);
    ASSERT_NE(name, nullptr);
    auto* dialog = qobject_cast<QFileDialog*>(name->window());
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    // The list offers the files the dialog's model holds, which reads a folder on a thread of
    // its own; asked for the file, it holds it at once. The last letter typed shows the list.
    auto* files = qobject_cast<QFileSystemModel*>(name->completer()->model());
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(files->index(path("island.map")).isValid());
    name->setText(path("island.ma"));
    QTest::keyClick(name, Qt::Key_P);
    QAbstractItemView* list = name->completer()->popup();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(chosen, path("island.map"));
    ASSERT_FALSE(dialog->isVisible());

    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), fileMenu);
    fileMenu->hide();
}

// Each prompt's dialog lists its kind of file first and adds its suffix; one kept dialog
// changes all of it from one prompt to the next.
TEST_F(FilePromptTest, EachPromptOffersItsKindOfFileAndAddsItsSuffix)
{
    const QStringList maps = {"Map files (*.map)", "All files (*)"};
    const struct {
        FilePromptKind kind;
        const char* title;
        QStringList filters;
        const char* suffix;
        QFileDialog::AcceptMode mode;
    } rows[] = {
        {FilePromptKind::saveMap, "Save As", maps, "map", QFileDialog::AcceptSave},
        {FilePromptKind::exportImage,
         "Export Image",
         {"PNG images (*.png)"},
         "png",
         QFileDialog::AcceptSave},
        {FilePromptKind::openMap, "Open", maps, "", QFileDialog::AcceptOpen},
    };
    QWidget window;
    window.show();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        const QPointer<QFileDialog> dialog = promptAndCancel(window, r.kind, path("x"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), r.title);
        EXPECT_EQ(dialog->nameFilters(), r.filters);
        EXPECT_EQ(dialog->selectedNameFilter(), r.filters.front());
        EXPECT_EQ(dialog->defaultSuffix(), r.suffix);
        EXPECT_EQ(dialog->acceptMode(), r.mode);
        EXPECT_EQ(DescribeFilePrompt(r.kind).title, r.title);
    }
}

// A name typed without a suffix gets ".map", and the dialog asks before it replaces the file of
// that name, as it does for a name typed whole.
TEST_F(FilePromptTest, SaveAsAddsTheSuffixAndAsksAboutTheFileItNames)
{
    std::ofstream(dir.file("island.map")) << "map";
    QWidget window;
    window.show();
    const struct {
        const char* typed;
        QString chosen;
        bool asked;
    } rows[] = {
        {"island", path("island.map"), true},
        {"lagoon", path("lagoon.map"), false},
        {"notes.txt", path("notes.txt"), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        QString chosen;
        QLineEdit* name = promptForName(window, FilePromptKind::saveMap, path("x.map"), chosen);
        ASSERT_NE(name, nullptr);
        auto* dialog = qobject_cast<QFileDialog*>(name->window());
        name->setText(r.typed);
        QString question;
        QTimer::singleShot(0, [&question] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        static_cast<QDialog*>(dialog)->accept();  // as the dialog's Save button does
        QCoreApplication::processEvents();
        EXPECT_EQ(chosen, r.chosen);
        EXPECT_EQ(!question.isEmpty(), r.asked) << question.toStdString();
        if (r.asked) {
            EXPECT_TRUE(question.contains("island.map")) << question.toStdString();
        }
    }
}

}  // namespace
