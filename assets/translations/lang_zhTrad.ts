<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>正在下載...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>目前進度：</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>正在安裝…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>軟體更新失敗。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>配對失敗</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>請確認 Velmo 裝置是否已準備好連線。若仍無法連線，請重新配對 %1。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>您的軟體與此 Velmo 裝置不相容。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>請在可連上網際網路時再試一次。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>重新配對</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>正在搜尋並連線...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>請選擇正確的網路以重新連線。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>已使用 WEP 加密</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>已使用 WPA PSK 加密</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>已使用 WPA2 PSK 加密</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>已使用 WPA / WPA2 PSK 加密</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>已使用 WPA (802.1x) 加密</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>已使用 WPA2 (802.1x) 加密</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>已使用 WPA / WPA2 (802.1x) 加密</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>手動設定</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>無</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>網路 SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>安全性</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP 位址</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>必要資訊</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>請輸入 WiFi 網路「%1」的密碼</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>WiFi 網路「%1」需要透過 EAP-PEAP 方式進行 %2 企業驗證。請輸入您的安全性憑證。</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>您已選擇開放式 WiFi 網路「%1」。</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>請輸入目標 Velmo 裝置的 IP 位址</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>裝置 IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>顯示密碼</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>重新掃描</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>SSID 長度上限為 32。</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID 過長。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID 不可空白。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>密碼無效。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>IP 位址無效。</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>正在下載套件…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>%1 可能過熱或發生未知錯誤。請將其拔除，等待 5 分鐘後再重新插入並重試。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>需要驅動程式</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>%1 需要特定的驅動程式才能運作。請安裝驅動程式以繼續。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>%1 需要特定的驅動程式才能運作。請下載並安裝驅動程式以繼續。</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>安裝</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>輸入密碼以繼續</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>密碼錯誤。要再試一次嗎？</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>連線失敗</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>軟體不相容。</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>正在儲存...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>啟動應用程式</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>使用者名稱無效。</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>即將為您連線！</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>首次使用，正在載入 KestroZive 套件</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>等候太久了嗎？</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>試試從本機 Velmo 裝置載入</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>%1 韌體版本</translation>
    </message>
</context>
</TS>
