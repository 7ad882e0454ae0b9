<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Current Progress:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Installing…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Software Update Failed.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Failed pairing</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Failed to Download</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Check if the Velmo device is ready to connect. If you are still unable to connect, please re-pair %1.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Your software is incompatible with this Velmo device.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Please retry when you have access to the Internet.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Pair Again</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Searching and connecting...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Please choose correct network to connect again.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Secured with WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Secured with WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Secured with WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Secured with WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Secured with WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Secured with WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Secured with WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Manual Configuration</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>None</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>Network SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Required Information</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Enter the password of WiFi network "%1"</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>WiFi network "%1" requires %2 enterprise authentication via EAP-PEAP method. Please enter your security credentials.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>You have selected open WiFi network "%1".</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Enter the IP address of the intended Velmo device</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>Device IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>show password</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>Max length of SSID is 32.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID is too long.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID can't be empty.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Invalid password.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Invalid IP address.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Downloading Package…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>The %1 may overheat or encounter unknown error. Please remove it and wait for 5 minutes to plug it and try again.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Required Driver</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>The %1 requires specific driver to operate it. Please install the driver to continue.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>The %1 requires specific driver to operate it. Please download and install the driver to continue.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Enter Password to Continue</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Wrong password. Try again?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Failed to connect</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Incompatible software.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Launch Application</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Invalid username.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>We're about to connect you!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Loading KestroZive package for first-time usage</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Taking too long?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Try loading from your local Velmo device</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>%1 firmware version</translation>
    </message>
</context>
</TS>
