// The scan list: the networks that the dongle found, one clickable row each, with Exit, Add
// (manual setting) and Scan buttons, a short instruction and an information button for the
// software-information bubble. It alternates between scanning (loading animation, no rows) and
// the result. Its holder widget, shown in a scroll area, keeps the page's height.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/wifi_kestro_records.h"
#include "ui/ssid_list_push_button.h"

class CImagePushButton;
class InfoBubble;
class QLabel;
class QMovie;
class QPushButton;

class CKestroScanSsidListWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CKestroScanSsidListWidget(QWidget* holder);
    ~CKestroScanSsidListWidget() override;

    void showScanning();
    void showScanResult(const QList<WifiKestro_SSID_Info>& list);
    void hide();

    // Where the rows begin (110, or 130 when the instruction takes two lines).
    int listTop() const { return m_listTop; }
    const QList<SsidButtonUITag*>& rows() const { return m_rows; }

  signals:
    void sigClose();
    void sigRequstSsidListSearch();
    void sigRequstManualSetting();
    void sigSelectSsid(QString qsSsid, unsigned char securityMode);

  public slots:
    void slot_CloseButton();
    void slot_AddButton();
    void slot_ScanButton();
    void slot_InfoButton();

  private:
    void _removeAllRows();
    void _setPageHeight(int height);
    CImagePushButton* _makeIconTextButton(const QRect& piece, unsigned textId,
                                          const QColor& hoverColour);

    QWidget* m_holder;
    QString m_fontFamily;
    QList<SsidButtonUITag*> m_rows;
    QLabel* m_instructionLabel;
    QPushButton* m_infoButton;
    std::unique_ptr<InfoBubble> m_bubble;
    CImagePushButton* m_exitButton;
    CImagePushButton* m_addButton;
    CImagePushButton* m_scanButton;
    QMovie* m_loadingMovie;
    QLabel* m_loadingLabel;
    int m_listTop = 110;
    int m_buttonRowY = 80;
};
