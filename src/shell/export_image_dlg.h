#pragma once
// The "Export Image" dialog: the whole map or the part the view shows, and how many hexes a
// side one pixel stands for; it shows the picture's size as the choice changes. OK leaves the
// chosen area for Area().

#include "framework/dialog.h"
#include "image/map_image.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CExportImageDlg : public CDialog {
    Q_OBJECT

public:
    // `visible` is the part the view shows, within the mapWidth x mapHeight map.
    CExportImageDlg(int mapWidth, int mapHeight, const MapImageArea& visible,
                    QWidget* pParent = nullptr);

    void accept() override;

    // What OK took.
    const MapImageArea& Area() const { return m_area; }

    // The choices, the size shown and the buttons, for tests to press and read.
    QRadioButton* WholeButton() const { return m_pWhole; }
    QRadioButton* VisibleButton() const { return m_pVisible; }
    QSpinBox* HexesPerPixelSpin() const { return m_spinHexesPerPixel; }
    QLabel* PictureSizeLabel() const { return m_pPictureSize; }
    QPushButton* OkButton() const { return m_pOK; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    // The area the choices give now.
    MapImageArea Chosen() const;
    void ShowPictureSize();

    QRadioButton* m_pWhole;
    QRadioButton* m_pVisible;
    QSpinBox* m_spinHexesPerPixel;
    QLabel* m_pPictureSize;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;

    // What OK took.
    MapImageArea m_area;

    MapImageArea m_whole;
    MapImageArea m_visible;
};
