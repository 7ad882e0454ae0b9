<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>ダウンロード中...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>現在の進捗状況：</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>インストール中…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>ソフトウェアの更新に失敗しました。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>ペアリングに失敗しました</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>ダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Velmo デバイスの接続準備ができているか確認してください。それでも接続できない場合は、%1 をもう一度ペアリングしてください。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>お使いのソフトウェアはこの Velmo デバイスと互換性がありません。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>インターネットに接続できる環境で再試行してください。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>再ペアリング</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>検索して接続しています...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>再接続する正しいネットワークを選択してください。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>スキャン</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>WEP で保護</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>WPA PSK で保護</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>WPA2 PSK で保護</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>WPA / WPA2 PSK で保護</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>WPA (802.1x) で保護</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>WPA2 (802.1x) で保護</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>WPA / WPA2 (802.1x) で保護</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>手動設定</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>ネットワーク SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>セキュリティ</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP アドレス</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>必要な情報</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Wi-Fi ネットワーク「%1」のパスワードを入力してください</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Wi-Fi ネットワーク「%1」では、EAP-PEAP 方式による %2 エンタープライズ認証が必要です。セキュリティ資格情報を入力してください。</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>オープン Wi-Fi ネットワーク「%1」が選択されました。</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>接続先の Velmo デバイスの IP アドレスを入力してください</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>デバイス IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>パスワードを表示</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>再スキャン</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>SSID の最大長は 32 文字です。</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID が長すぎます。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID を入力してください。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>パスワードが無効です。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>IP アドレスが無効です。</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>パッケージをダウンロード中…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>%1 が過熱したか、不明なエラーが発生した可能性があります。取り外して 5 分待ってから、もう一度差し込んで再試行してください。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>ドライバーが必要です</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>%1 を動作させるには専用のドライバーが必要です。続行するにはドライバーをインストールしてください。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>%1 を動作させるには専用のドライバーが必要です。続行するにはドライバーをダウンロードしてインストールしてください。</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>続行するにはパスワードを入力してください</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>パスワードが違います。もう一度試しますか？</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>接続に失敗しました</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>互換性のないソフトウェアです。</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>保存中...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>アプリケーションを起動</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>ユーザー名が無効です。</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>まもなく接続します！</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>初回使用のため KestroZive パッケージを読み込んでいます</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>時間がかかりすぎていますか？</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>ローカルの Velmo デバイスから読み込んでみてください</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>%1 ファームウェアバージョン</translation>
    </message>
</context>
</TS>
