<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_STR_ID_UPGRADE_KESTRO</source>
        <translation>Kestro Upgrade App</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO</source>
        <translation>Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_X</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_ZIVE</source>
        <translation>KestroZive</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_ONE</source>
        <translation>KestroOne</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PLUG_USB</source>
        <translation>Please plug in Kestro&apos;s USB cable</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_DEVICE</source>
        <translation>%1 Kestro found.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_MULTI_DEVICE</source>
        <translation>%1 Kestros found.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_NO_REMOVE_DEVICE</source>
        <translation>Please do NOT remove any Kestro units during upgrade. Otherwise Kestro units may be damaged.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNPLUG_ALL_KESTRO</source>
        <translation>You can unplug all Kestro units now.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_READ_ONLY</source>
        <translation>This unit is read-only and can not be updated. You may contanct your IT adminitrators for assistance.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_SUCCESS</source>
        <translation>Installation Succeeded</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_PROGRESS</source>
        <translation>Current Progress:</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_FAILED</source>
        <translation>Software Update Failed.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCAN</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCANNING</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_START</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DOWNLOADING</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SW_IS_NEW</source>
        <translation>This is up-to-date.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNZIP_STARTING</source>
        <translation>Starting …</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPGRADE_SUCCESS</source>
        <translation>Upgrade completed successfully.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_VERSION</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_COPYRIGHT_CONTENT</source>
        <translation>This App allows you to perform software upgrade on multiple Kestro units at the same time.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ALL_IS_NEW</source>
        <translation>Your software is up-to-date.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SAVE</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_APPLY</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_BACK</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RETRY</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPDATE</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_DEVICE</source>
        <translation>Selected: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_MULTI_DEVICE</source>
        <translation>Selected: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNSELECT_ALL</source>
        <translation>Unselect All</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_ALL</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_SETTING_LOCK</source>
        <translation>Multi Kestro Settings Lock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION</source>
        <translation>%1 Settings Lock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Multi Kestro %1 Settings Lock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_NAME</source>
        <translation>Kestro Dongle</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DISABLE_PROTECTION</source>
        <translation>Disable Lock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENABLE_PROTECTION</source>
        <translation>Enable Lock</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_TO_CONTINUE</source>
        <translation>Enter Password to Continue</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE</source>
        <translation>Please enter the passwords for the locked Kestro(s)</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_HERE</source>
        <translation>Enter password here</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_MULTI_PW_HERE</source>
        <translation>Enter %1 password here</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_WRONG</source>
        <translation>Wrong password. Try again?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PASSWORD</source>
        <translation>Create a password</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM_PASSWORD</source>
        <translation>Confirm your password</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_WRONG</source>
        <translation>Password should have at least 8 characters and contain A-Z, a-z and 0-9.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_NOT_MATCH</source>
        <translation>Passwords don&apos;t match. Try again?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_SUCCESS</source>
        <translation>Settings Lock successful</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SUCCESS</source>
        <translation>Password Set successfully</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK_SUCCESS</source>
        <translation>Settings Lock disabled successfully</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_FAILED</source>
        <translation>Settings Lock failed</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED</source>
        <translation>Incorrect password, failed to disable Settings Lock.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_LOCK_FAILED</source>
        <translation>Incorrect password, failed to update password.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED</source>
        <translation>Settings Lock update failed</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_WRITING</source>
        <translation>Settings Lock is updating…</translation>
    </message>
</context>
</TS>
