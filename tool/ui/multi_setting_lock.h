// What the several-devices settings-lock flow starts from: the selected lockable devices whose
// lock has not been set in this flow, the product name that stands for all of them, and the
// passwords they hold. The main window opens the password-setting page when this is the flow's
// first step and none of them holds a password, else the page that asks for the passwords.
#pragma once

#include <QList>
#include <QStringList>

#include "kestro_device_info.h"

struct MultiSettingLockPlan {
    // Records taken, per type (index by KestroDeviceType) and in total.
    int countPerType[6] = {};
    int count = 0;
    // Records taken that hold no password.
    int withoutPassword = 0;
    // Their distinct passwords, case-sensitive, in first-seen order.
    QStringList passwords;
    // The text number (CLanguageString) of the product name for the page titles.
    unsigned productTextId = 0;
    // Whether the flow goes straight to the password-setting page.
    bool opensPasswordSetting = false;
};

// Takes the records that are selected, not yet done in this flow and of a lockable type.
MultiSettingLockPlan planMultiSettingLock(const QList<KestroDeviceInfoTag>& devices, bool bIsFirst);
