// The real file prompt, not the tests' answer to it.

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "framework/file_dialog.h"
#include "support/gui_fixture.h"

namespace {

class FilePromptTest : public GuiTest {
protected:
    FilePromptTest() : m_saved(SetFileNameHandler(nullptr)) {}
    ~FilePromptTest() override { SetFileNameHandler(std::move(m_saved)); }

    // Opens the prompt over `window` and finishes it as the user's Cancel does, once the prompt
    // has gone as far as a closed dialog goes (its deferred deletion included).
    static QPointer<QFileDialog> promptAndCancel(QWidget& window, bool bOpen,
                                                 const QString& suggestion)
    {
        QPointer<QFileDialog> shown;
        bool answered = false;
        PromptFileName(&window, bOpen, suggestion, [&](const QString& chosen) {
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

    promptAndCancel(window, false, path("maps/map.png"));
    const QPointer<QFileDialog> next = promptAndCancel(window, true, QString());
    EXPECT_FALSE(std::filesystem::exists(qtSettings));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->directory().absolutePath(), path("maps"));
    EXPECT_EQ(next->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(next->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(next->windowTitle(), "Open");
}

}  // namespace
