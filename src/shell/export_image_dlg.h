#pragma once
// The "Export Image" dialog: the whole map or the part the view shows, and how many hexes a
// side one pixel stands for; it shows the picture's size as the choice changes. OK leaves the
// chosen area in m_area.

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

    QRadioButton* m_pWhole;
    QRadioButton* m_pVisible;
    QSpinBox* m_spinHexesPerPixel;
    QLabel* m_pPictureSize;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;

    // What OK took.
    MapImageArea m_area;

private:
    // The area the choices give now.
    MapImageArea Chosen() const;
    void ShowPictureSize();

    MapImageArea m_whole;
    MapImageArea m_visible;
};
