#pragma once
// The Qt application object. A file error that escapes an event handler (the scratch file
// failing while the map is drawn or painted) is shown to the user instead of ending the
// program.

#include <QApplication>

class CCorvaneApplication : public QApplication {
public:
    CCorvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
