/*
 * Talks to one dongle over two HID interfaces, selected by report size: the keypad for LED
 * reports, the Wi-Fi interface for queries and transfers. Queries, LED reports and transfers each
 * get their port through openWithRetries and hold it in a HidDeviceHandle, so it closes on every
 * return path and no handle is kept between calls. query repeats a request until a matching reply
 * arrives and passes that to the caller's decoder; streamFile cuts a file into numbered frames for
 * both kinds of transfer. All of it blocks the calling thread.
 */
#include "install_hid_link.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <memory>
#include <vector>

#include "core/platform_paths.h"
#include "core/program_time.h"
#include "hid/hid_device_tree.h"
#include "hid_device_handle.h"
#include "kestro_hid_open.h"
#include "kestro_usb_ids.h"
#include "keypad/keypad_report.h"
#include "mendor_log_categories.h"

using namespace kestro_usb;

namespace {

constexpr int kOpenAttempts = 10;
constexpr int kOpenPauseMs = 2000;
constexpr int kQueryReadTimeoutMs = 2000;
constexpr int kQuerySilentReadsMax = 10;
constexpr int kQueryStrayCountLimit = 4;
// However a dongle mixes silence with frames of other requests, a query ends after this many
// cycles.
constexpr int kQueryCyclesMax = 64;
constexpr unsigned kKeypadReportSize = sizeof(KestroKeypadReport);
constexpr uint32_t kAllLeds = 0xFF;
constexpr uint8_t kLedFlash = 3;
constexpr int kSearchDepth = 2;
constexpr uint32_t kBlockBytes = ZD_WIFI_FRAME_FW_CHUNK_MAX;
constexpr uint32_t kFirmwareBlocksMax = 0xFFFF;  // the block number has 16 bits
constexpr qint64 kProgressReportMs = 500;

// The type alone is not enough to open a KestroOne: its interfaces are looked up by devicePath and
// product id, so both must be filled in and fit.
bool isKestroOne(const InstallDeviceFacts& device) {
    return device.type == KestroDeviceType::KestroOne && !device.devicePath.isEmpty() &&
           device.vid == kVendorId &&
           (device.pid == kKestroOneVx15 || device.pid == kKestroOneVx25);
}

bool writeFrame(hid_device* device, const uint8_t* frame) {
    // hid_write returns the number of bytes written or -1, so a short write counts as a failure
    // too.
    return hid_write(device, frame, ZD_WIFI_FRAME_SIZE) == static_cast<int>(ZD_WIFI_FRAME_SIZE);
}

}  // namespace

// Sends `file` in blocks numbered from 1, each carrying up to 2032 of its `size` bytes; progress
// at most every 500 ms and once at the end.
bool KestroInstallLink::streamFile(hid_device* device, QFile& file, qint64 size,
                                   const BlockEncoder& encode, const char* readFailed,
                                   const char* writeFailed, const Progress& progress) {
    // One buffer serves all blocks; encode fills it anew before each write.
    std::vector<uint8_t> frame(ZD_WIFI_FRAME_SIZE);
    const ProgramStopwatch clock;
    qint64 lastReportMs = 0;
    uint32_t block = 1;
    for (qint64 sent = 0; sent < size; ++block) {
        // The last read asks only for what is left: with 2032-byte blocks, a 5000-byte file goes
        // out as 2032, 2032 and 936 bytes, numbered 1 to 3.
        const QByteArray piece = file.read(qMin<qint64>(size - sent, kBlockBytes));
        // An empty read before `size` is reached means an error or a file that has become shorter.
        // Without this exit the loop would not advance.
        if (piece.isEmpty()) {
            qCDebug(mendorEngineLog, "%s", readFailed);
            return false;
        }
        encode(frame.data(), block, static_cast<uint32_t>(size),
               reinterpret_cast<const uint8_t*>(piece.constData()),
               static_cast<uint32_t>(piece.size()));
        if (!writeFrame(device, frame.data())) {
            qCDebug(mendorEngineLog, "%s", writeFailed);
            return false;
        }
        // Counts the bytes really read, so a short read shifts the following blocks but loses
        // nothing.
        sent += piece.size();
        // `sent == size` makes the last block report whatever the time, so a transfer shorter than
        // 500 ms still reports its end. An empty `progress` is skipped.
        if (progress && (clock.elapsedMs() - lastReportMs > kProgressReportMs || sent == size)) {
            lastReportMs = clock.elapsedMs();
            progress(sent, size);
        }
    }
    // True means that every frame was written; nothing is read back from the dongle here.
    return true;
}

// Calls `open` until it returns a device. The caller owns the raw pointer and has to close it,
// which the methods here do by wrapping it in a HidDeviceHandle.
hid_device* KestroInstallLink::openWithRetries(const std::function<hid_device*()>& open,
                                               const char* found) {
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        if (hid_device* device = open()) {
            qCDebug(mendorEngineLog, "%s", found);
            return device;
        }
        // The pause follows each failed attempt, the tenth included, so a missing interface costs
        // ten pauses of nominally 2 s, about 20 s, before null is returned.
        QThread::msleep(static_cast<unsigned long>(hostTimerMs(kOpenPauseMs)));
    }
    return nullptr;
}

hid_device* KestroInstallLink::_openKestroLedPort() {
    const InstallDeviceFacts& device = m_device;
    const QByteArray root = device.appFolderPath.toLatin1();
    const QByteArray path = device.devicePath.toLatin1();
    // The lambda captures the local byte arrays by reference, which holds because openWithRetries
    // runs it before returning. A null from one of its checks is retried like an interface that
    // was not found.
    return openWithRetries(
        [&]() -> hid_device* {
            if (device.type == KestroDeviceType::KestroOne) {
                return isKestroOne(device)
                           ? hid_openForReportSizeAndHidCompositeForWin(
                                 kVendorId, device.pid, kKeypadReportSize, kKeypadReportSize,
                                 path.constData(), kSearchDepth, kSearchDepth)
                           : nullptr;
            }
            if (root.isEmpty()) {
                return nullptr;
            }
            // For this type the keypad is searched under its own product id, kKestroKeypad, not
            // under device.pid, which kestroDeviceTypeOf maps from the storage id. The other types
            // use their own ids.
            if (device.type == KestroDeviceType::Kestro) {
                return hid_openForReportSizeAndHubForWin(
                    kVendorId, kKestroKeypad, kKeypadReportSize, kKeypadReportSize,
                    root.constData(), kSearchDepth, kSearchDepth);
            }
            return kestro_openBehindVolume(device.vid, device.pid, device.appFolderPath,
                                           kKeypadReportSize);
        },
        "_openKestroLedPort : find hidHandle");
}

// Picks the interface whose reports are ZD_WIFI_FRAME_SIZE long. A KestroOne is found by its
// device path, the other types through the volume in appFolderPath, so an empty folder gives null.
hid_device* KestroInstallLink::_openKestroZiveWifiPort() {
    const InstallDeviceFacts& device = m_device;
    const QByteArray path = device.devicePath.toLatin1();
    return openWithRetries(
        [&]() -> hid_device* {
            if (device.type == KestroDeviceType::KestroOne) {
                return isKestroOne(device) ? hid_openForReportSizeAndDevicePathForWin(
                                                 kVendorId, device.pid, ZD_WIFI_FRAME_SIZE,
                                                 ZD_WIFI_FRAME_SIZE, path.constData())
                                           : nullptr;
            }
            return device.appFolderPath.isEmpty()
                       ? nullptr
                       : kestro_openBehindVolume(device.vid, device.pid, device.appFolderPath,
                                                 ZD_WIFI_FRAME_SIZE);
        },
        "_openKestroZiveWifiPort : find hidHandle");
}

// The request goes out again while nothing comes back (up to 11 times, 2 s apart); frames of
// other requests delay the answer but do not count as silence. `retryTimer` counts toward
// giving up while such frames keep coming.
bool KestroInstallLink::query(uint8_t function, const char* caller,
                              const std::function<bool(const tZd_WifiFrame_Reply&)>& evaluate) {
    // The port stays open for the whole exchange, so that repeated requests and late replies use
    // the same handle.
    const HidDeviceHandle port(_openKestroZiveWifiPort());
    if (!port) {
        qCDebug(mendorEngineLog, "%s : can't get device", caller);
        return false;
    }
    std::vector<uint8_t> request(ZD_WIFI_FRAME_SIZE);
    std::vector<uint8_t> reply(ZD_WIFI_FRAME_SIZE);
    zd_WifiFrame_EncodeEmpty(request.data(), ZD_WIFI_FAMILY_SYSTEM, function);
    // A negative value means that the request is sent in this cycle. Pure silence leaves it at -2,
    // so each silent cycle sends again, and the eleventh silent read gives up after about 22 s.
    int retryTimer = -2;
    int silentReads = 0;
    bool strayFrameSeen = false;
    for (int cycle = 1; cycle <= kQueryCyclesMax; ++cycle) {
        qCDebug(mendorEngineLog, "%s : %d , retryTimer = %d", caller, cycle, retryTimer);
        if (retryTimer < 0 && !writeFrame(port.get(), request.data())) {
            return false;
        }
        // Counting starts only after the first stray frame, one step per cycle and before the
        // read, so that a stray frame in the same cycle can take the step back.
        if (strayFrameSeen) {
            ++retryTimer;
        }
        const int read =
            hid_read_timeout(port.get(), reply.data(), reply.size(), kQueryReadTimeoutMs);
        tZd_WifiFrame_Reply frame;
        if (read < 0) {
            return false;
        }
        // A reply counts only if it decodes and matches both family and function; other frames are
        // strays. The first match ends the query, even when `evaluate` rejects it.
        if (read > 0 && zd_WifiFrame_Accept(reply.data(), static_cast<size_t>(read), &frame) &&
            frame.family == ZD_WIFI_FAMILY_SYSTEM && frame.function == function) {
            return evaluate(frame);
        }
        if (read > 0) {
            // The first stray sets -1, so the next cycle sends once more. Later strays undo the
            // step just counted, and only silence moves the count on: five silent reads after the
            // first stray take it through 0, 1, 2, 3 to 4.
            retryTimer = strayFrameSeen ? retryTimer - 1 : -1;
            strayFrameSeen = true;
        } else if (!strayFrameSeen && ++silentReads > kQuerySilentReadsMax) {
            return false;
        }
        if (retryTimer >= kQueryStrayCountLimit) {
            return false;
        }
    }
    // Reached when strays kept the count below its limit for all 64 cycles, at most 128 s of
    // reading.
    return false;
}

// `name` is assigned before it is checked, so it may hold a rejected text when the result is
// false; use it only on true.
bool KestroInstallLink::_getKestroZiveModuleName(QString& name) {
    static const QRegularExpression kModuleName(QStringLiteral("^[A-Za-z0-9]+$"));
    return query(ZD_WIFI_FUNC_MODULE_NAME, "_getKestroZiveModuleName",
                 [&](const tZd_WifiFrame_Reply& reply) {
                     const uint8_t* bytes = nullptr;
                     uint32_t count = 0;
                     if (!zd_WifiFrame_DecodeResultBytes(&reply, &bytes, &count)) {
                         return false;
                     }
                     const auto* text = reinterpret_cast<const char*>(bytes);
                     // strnlen stops at the first zero or at `count`, so the bytes need no
                     // terminator and padding after a zero is left out.
                     name = QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, count)));
                     return kModuleName.match(name).hasMatch();
                 });
}

bool KestroInstallLink::_getKestroZiveVersion(QString& version) {
    return query(ZD_WIFI_FUNC_SYSTEM_VERSION, "_getKestroZiveVersion",
                 [&](const tZd_WifiFrame_Reply& reply) {
                     uint8_t numbers[4] = {};
                     if (!zd_WifiFrame_DecodeSystemVersion(&reply, numbers)) {
                         return false;
                     }
                     version = QStringLiteral("%1.%2.%3.%4")
                                   .arg(numbers[0])
                                   .arg(numbers[1])
                                   .arg(numbers[2])
                                   .arg(numbers[3]);
                     return true;
                 });
}

void KestroInstallLink::writeLedReport(const KestroKeypadReport& report) {
    // Returns before the port is opened; otherwise a device without a keypad would hold up the
    // caller through all the open attempts.
    if (m_device.type == KestroDeviceType::USB) {
        return;
    }
    const HidDeviceHandle port(_openKestroLedPort());
    if (port) {
        // The result is not looked at: a lost LED report does not stop an install. Each report
        // opens the port afresh, so a missing keypad makes every call wait out the retries.
        hid_write(port.get(), reinterpret_cast<const unsigned char*>(&report), kKeypadReportSize);
    }
}

void KestroInstallLink::_setKestroLedProgress(uint16_t value) {
    writeLedReport(zd_Kestro_Usb_LedFlashReport(kLedFlash, kAllLeds, 0, value));
}

void KestroInstallLink::_resetKestroLed() {
    writeLedReport(zd_Kestro_Usb_LedOffReport(kAllLeds));
}

bool KestroInstallLink::_updateKestroZiveFirmware(const QString& imagePath) {
    qCDebug(mendorEngineLog, "_updateKestroZiveFirmware >>>> ");
    QFile image(platformPath(imagePath));
    // QFile::size() works on the name before the file is opened and gives 0 for a missing file,
    // which the open below then reports.
    const qint64 size = image.size();
    const HidDeviceHandle port(_openKestroZiveWifiPort());
    if (!port) {
        qCDebug(mendorEngineLog, "_updateKestroZiveFirmware : can't get device");
        return false;
    }
    if (!image.open(QIODevice::ReadOnly)) {
        qCDebug(mendorEngineLog, "_updateKestroZiveFirmware : firmware file can't open");
        return false;
    }
    // Block numbers have 16 bits: a larger image cannot be numbered.
    if (size <= 0 || (size + kBlockBytes - 1) / kBlockBytes > kFirmwareBlocksMax) {
        qCDebug(mendorEngineLog, "_updateKestroZiveFirmware : firmware file size not supported");
        return false;
    }
    return streamFile(
        port.get(), image, size,
        [](uint8_t* frame, uint32_t block, uint32_t total, const uint8_t* data, uint32_t n) {
            // The cast loses nothing, because the size check above keeps block numbers within 16
            // bits.
            return zd_WifiFrame_EncodeFirmwareChunk(frame, static_cast<uint16_t>(block), total,
                                                    data, n);
        },
        "_updateKestroZiveFirmware : firmware file read failed",
        "_updateKestroZiveFirmware : hid write failed", nullptr);
}

bool KestroInstallLink::_updateKestroZiveAppFw(bool updateFirmware,
                                               const std::array<uint8_t, 4>& version,
                                               const QString& packagePath,
                                               const std::array<QString, 3>& names,
                                               const Progress& progress) {
    qCDebug(mendorEngineLog, "_updateKestroZiveAppFw >>>> ");
    QFile package(platformPath(packagePath));
    const qint64 size = package.size();
    const HidDeviceHandle port(_openKestroZiveWifiPort());
    if (!port) {
        qCDebug(mendorEngineLog, "_updateKestroZiveAppFw : can't get device");
        return false;
    }
    // Owns the Latin-1 copies that nameData points into, so it has to live until the announcement
    // is encoded.
    std::array<QByteArray, 3> nameBytes;
    const uint8_t* nameData[3] = {};
    uint32_t nameLengths[3] = {};
    for (size_t index = 0; index < names.size(); ++index) {
        nameBytes[index] = names[index].toLatin1();
        nameData[index] = reinterpret_cast<const uint8_t*>(nameBytes[index].constData());
        nameLengths[index] = static_cast<uint32_t>(nameBytes[index].size());
    }
    std::vector<uint8_t> frame(ZD_WIFI_FRAME_SIZE);
    // The announcement has to go out before the first block, on the same port, as it carries the
    // version, the names and whether firmware is included.
    if (zd_WifiFrame_EncodePackageAnnouncement(frame.data(), updateFirmware ? 1 : 0, version.data(),
                                               nameData, nameLengths) != ZD_WIFI_FRAME_OK ||
        !writeFrame(port.get(), frame.data())) {
        qCDebug(mendorEngineLog, "_updateKestroZiveAppFw : hid write failed - write config");
        return false;
    }
    if (!package.open(QIODevice::ReadOnly) || size <= 0) {
        qCDebug(mendorEngineLog, "_updateKestroZiveAppFw : firmware file can't open");
        return false;
    }
    // zd_WifiFrame_EncodePackageBlock takes the block number without narrowing, so the 16-bit
    // limit of a firmware image is not applied here.
    return streamFile(port.get(), package, size, zd_WifiFrame_EncodePackageBlock,
                      "_updateKestroZiveAppFw : firmware file read failed",
                      "_updateKestroZiveAppFw : hid write failed - write file", progress);
}
