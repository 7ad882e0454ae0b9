// The about panel of the update tool: shown over the dimmed main window when its logo is
// clicked, with the tool's title, version and description.
#pragma once

#include <QMainWindow>
#include <QPixmap>

class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

class CopyrightWindow : public QMainWindow {
    Q_OBJECT

  public:
    CopyrightWindow(const QString& fontFamily, QWidget* parent);

    // Covers a width x height area with the panel centred in it.
    void setWindowSize(int width, int height);

  signals:
    void sigCopyrightWindowClose();

  public slots:
    void slot_CloseButton();

  private:
    QWidget* m_pCentralWidget;
    QWidget* m_pPanelWidget;
    QVBoxLayout* m_pPanelLayout;
    QPixmap m_background;
    QPushButton* m_pCloseButton;
    QLabel* m_pIconLabel;
    QLabel* m_pSpacerLabel;
    QLabel* m_pTitleLabel;
    QLabel* m_pVersionLabel;
    QLabel* m_pCopyrightLabel;
    QLabel* m_pDescriptionLabel;
    QVBoxLayout* m_pOuterLayout;
    QSpacerItem* m_pTopSpacer;
    QSpacerItem* m_pBottomSpacer;
};
