// SPDX-License-Identifier: MIT
#pragma once
// The "Export Image" dialog: the whole map or the part the view shows, and how many hexes a
// side one pixel stands for; it shows the picture's size as the choice changes. OK leaves the
// chosen area for Area().

#include "ui/dialog.h"
#include "image/map_image.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class ExportImageDlg : public Dialog {
    Q_OBJECT

public:
    // `visible` is the part the view shows, within the mapWidth x mapHeight map.
    ExportImageDlg(int mapWidth, int mapHeight, const MapImageArea& visible,
                    QWidget* parent = nullptr);

    void accept() override;

    // What OK took.
    const MapImageArea& Area() const { return m_area; }

    // The choices, the size shown and the buttons, for tests to press and read.
    QRadioButton* WholeButton() const { return m_wholeButton; }
    QRadioButton* VisibleButton() const { return m_visibleButton; }
    QSpinBox* HexesPerPixelSpin() const { return m_spinHexesPerPixel; }
    QLabel* PictureSizeLabel() const { return m_pictureSize; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    // The area the choices give now.
    MapImageArea Chosen() const;
    void ShowPictureSize();

    QRadioButton* m_wholeButton;
    QRadioButton* m_visibleButton;
    QSpinBox* m_spinHexesPerPixel;
    QLabel* m_pictureSize;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    // What OK took.
    MapImageArea m_area;

    MapImageArea m_whole;
    MapImageArea m_visible;
};
