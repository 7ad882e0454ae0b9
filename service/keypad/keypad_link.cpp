/*
 * Guards the open keypad handle with one mutex, so that a write and a close never overlap. attach
 * publishes the handle, send uses it while plugged, and closeDevice takes it back; init must
 * succeed before any of them.
 */
#include "keypad/keypad_link.h"

#include "util/zd_util.h"

int32_t KeypadLink::init() {
    const int32_t result = zd_Util_ThreadLockInitialize(&mutex_);
    initialised_ = result == 0;
    return result;
}

void KeypadLink::destroy() {
    if (!initialised_) {
        return;
    }
    // Closing locks the mutex, so it must come before the mutex is destroyed.
    closeDevice();
    zd_Util_ThreadLockDestroy(&mutex_);
    initialised_ = false;
}

void KeypadLink::attach(hid_device* device, int32_t keypadModel) {
    pthread_mutex_lock(&mutex_);
    device_ = device;
    keypadModel_.store(keypadModel);
    plugged_.store(1);
    pthread_mutex_unlock(&mutex_);
}

void KeypadLink::closeDevice() {
    pthread_mutex_lock(&mutex_);
    plugged_.store(0);
    keypadModel_.store(ZD_KESTRO_KEYPAD_NONE);
    hid_device* device = device_;
    device_ = nullptr;
    hid_close(device);
    pthread_mutex_unlock(&mutex_);
}

int32_t KeypadLink::send(const KestroKeypadReport& report) {
    pthread_mutex_lock(&mutex_);
    if (plugged_.load() != 0 && device_ != nullptr) {
        hid_write(device_, reinterpret_cast<const unsigned char*>(&report), sizeof report);
    }
    pthread_mutex_unlock(&mutex_);
    return 0;
}
