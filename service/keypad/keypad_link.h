// The open keypad interface, shared by the monitor thread (which opens, reads and closes it)
// and the threads that send LED commands. The link mutex is held around every write and around
// closing, so a write never uses a handle that the monitor has closed.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "hid/hid.h"
#include "tessaro/kestro_keypad.h"

class KeypadLink {
  public:
    int32_t init();  // 0, or the lock initialiser's error
    void destroy();

    // Makes an opened interface the keypad: readable, writable, `keypadModel` reported.
    void attach(hid_device* device, int32_t keypadModel);
    // Forgets and closes the interface; the keypad model drops to 0.
    void closeDevice();

    // The handle for reading; only the monitor thread, which alone closes it, may use it.
    hid_device* readHandle() const { return device_; }
    bool plugged() const { return plugged_.load() != 0; }
    int32_t keypadModel() const { return keypadModel_.load(); }

    // Writes one report while the keypad is open; always 0 (a write without a keypad, or one
    // that fails, is dropped).
    int32_t send(const KestroKeypadReport& report);

  private:
    pthread_mutex_t mutex_{};
    bool initialised_ = false;
    hid_device* device_ = nullptr;  // written under mutex_ by the monitor thread only
    std::atomic<int32_t> plugged_{0};
    std::atomic<int32_t> keypadModel_{0};
};
