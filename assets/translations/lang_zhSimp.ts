<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>当前进度：</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>正在安装…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>软件更新失败。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>配对失败</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>请检查 Velmo 设备是否已准备好连接。如果仍然无法连接，请重新配对 %1。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>您的软件与此 Velmo 设备不兼容。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>请在可以访问互联网时重试。</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>重新配对</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>正在搜索并连接...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>请选择正确的网络重新连接。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>保存</translation>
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
        <translation>手动配置</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>无</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>网络 SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>安全性</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>必填信息</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>请输入 WiFi 网络“%1”的密码</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>WiFi 网络“%1”需要通过 EAP-PEAP 方式进行 %2 企业级身份验证。请输入您的安全凭据。</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>您已选择开放的 WiFi 网络“%1”。</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>请输入目标 Velmo 设备的 IP 地址</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>设备 IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>重新扫描</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>SSID 最大长度为 32。</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID 过长。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID 不能为空。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>密码无效。</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>IP 地址无效。</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>正在下载软件包…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>%1 可能过热或遇到未知错误。请将其拔下，等待 5 分钟后重新插入并重试。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>需要驱动程序</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>%1 需要特定的驱动程序才能运行。请安装驱动程序以继续。</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>%1 需要特定的驱动程序才能运行。请下载并安装驱动程序以继续。</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>输入密码以继续</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>密码错误。是否重试？</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>软件不兼容。</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>正在保存...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>启动应用程序</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>用户名无效。</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>即将为您连接！</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>首次使用，正在加载 KestroZive 软件包</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>等待时间过长？</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>尝试从本地 Velmo 设备加载</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>%1 固件版本</translation>
    </message>
</context>
</TS>
