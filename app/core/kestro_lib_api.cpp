/*
 * Loads the service library, accepts or rejects its function table and keeps the device facts read
 * through it. The constructor only loads and checks; init() must follow to hand over the callbacks
 * and to read the model, the Wi-Fi flag and the language. After acceptance, table calls go through
 * _entry, which yields null while m_loadSuccess is false, so a failed load still leaves an object
 * whose calls report failure.
 */
#include "core/kestro_lib_api.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTranslator>
#include <cstring>

#include "core/kestro_handler.h"
#include "core/kestro_lib_platform.h"
#include "core/language_choice.h"
#include "core/language_string.h"
#include "core/system_util.h"
#include "core/tarpex_log_categories.h"
#include "core/wifi_kestro_handler.h"

namespace {

constexpr char kLibraryBaseName[] = "libtessaro";
constexpr char kTableExport[] = "KestroServiceAPI_FuncGet";
// One pointer per entry, so the expected size follows the pointer width of the build: 8 bytes an
// entry on a 64-bit one.
constexpr uint32_t kExpectedTableSize = ZD_KESTRO_SERVICE_API_ENTRIES * sizeof(void*);

constexpr int kKestroXDeviceModel = 5;
constexpr int kKestroZiveDeviceModel = 4;

// The output sizes of the device-information entries.
constexpr size_t kIdTextSize = 5;
constexpr size_t kSerialNumberSize = 256;
constexpr size_t kDiskPathSize = 1024;

uint32_t hexadecimalId(const char (&text)[kIdTextSize]) {
    // The text may fill the array without a terminator, so the length is bounded by the array.
    // "1a2b" reads as 0x1A2B, which is 6699; a text that is not hexadecimal gives 0, like an empty
    // one.
    const QByteArray digits(text, static_cast<qsizetype>(strnlen(text, kIdTextSize)));
    return digits.isEmpty() ? 0 : digits.toUInt(nullptr, 16);
}

}  // namespace

CKestroLibApi* CKestroLibApi::getInstance() {
    static CKestroLibApi* const instance = new CKestroLibApi();
    return instance;
}

CKestroLibApi::CKestroLibApi() {
    setCurrentDirToModuleDir();
    qCDebug(tarpexCoreLog) << "path = " << QDir::currentPath();
    _loadLibrary();
}

// The library is looked for in the program's own folder only, by its base name: the platform's
// prefix and suffix rules complete the file name. It stays loaded for the process.
void CKestroLibApi::_loadLibrary() {
    m_KestroServiceApiLib.setFileName(
        QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kLibraryBaseName)));
    if (!m_KestroServiceApiLib.load()) {
        qCDebug(tarpexCoreLog, "m_KestroServiceApiLib load failed\n");
        // Each early return leaves m_loadSuccess false, which is what makes the forwarders answer
        // with their failure values.
        return;
    }
    qCDebug(tarpexCoreLog, "m_KestroServiceApiLib load ok\n");
    using FuncGet = tZd_KestroServiceFunc* (*)();
    const auto funcGet = reinterpret_cast<FuncGet>(m_KestroServiceApiLib.resolve(kTableExport));
    if (funcGet == nullptr) {
        qCDebug(tarpexCoreLog, "CKestroLibApi : error1\n");
        return;
    }
    m_table = funcGet();
    if (m_table == nullptr) {
        qCDebug(tarpexCoreLog, "CKestroLibApi : error2\n");
        return;
    }
    // A rejected table leaves m_table non-null, so m_loadSuccess and not the pointer tells whether
    // entries may be used.
    m_loadSuccess = _acceptTable();
    if (!m_loadSuccess) {
        qCDebug(tarpexCoreLog, "CKestroLibApi : lib struct failed");
    }
}

// Both the version and the size must match: a table of another size may have fewer entries
// than the slots this program reads.
bool CKestroLibApi::_acceptTable() {
    // Read directly from the table, because _entry would still return null before the table is
    // accepted.
    const auto getVersion = reinterpret_cast<tZd_KestroService_GetLibStVersion>(
        m_table[ZD_KESTRO_SLOT_GET_LIB_ST_VERSION]);
    if (getVersion == nullptr) {
        return false;
    }
    uint32_t version = 0;
    uint32_t size = 0;
    getVersion(&version, &size);
    qCDebug(tarpexCoreLog, "CKestroLibApi : version = %d, size = %d\n",
            ZD_KESTRO_SERVICE_API_VERSION, kExpectedTableSize);
    qCDebug(tarpexCoreLog, "CKestroLibApi : stVersion = %d, stSize = %d\n", version, size);
    return version == ZD_KESTRO_SERVICE_API_VERSION && size == kExpectedTableSize;
}

void CKestroLibApi::init(char* diskPath, zd_KestroServiceInitInfoTag* initInfo) {
    // The callbacks sit in a member, so the address given to the library stays valid after init()
    // returns. Both are set before the start, since the library may call back at once.
    m_callbacks.pUsbSendPressButton = CKestroHandler_getKestroButtonCB;
    m_callbacks.pWifiResponse = CWifiKestroHandler_getResponseCB;
    if (const auto start = _entry<tZd_KestroService_Init>(ZD_KESTRO_SLOT_INIT)) {
        start(diskPath, &m_callbacks, initInfo);
    }
    const auto getModel = _entry<tZd_KestroService_GetInt>(ZD_KESTRO_SLOT_GET_DEVICE_MODEL);
    m_deviceModel = getModel != nullptr ? getModel() : 0;
    // Model 0 covers both a missing entry and a library that reports 0; either counts as a start
    // from a hard disk.
    m_isAppFromHDD = m_deviceModel == 0;
    m_isWifiKestro = kestroWifi_IsKestroWifiDevice() != 0;
    // A language asked for before init() was chosen with model 0. Clearing the cache makes the
    // next line choose again with the model just read.
    m_languageId = -1;
    getSystemLanguageID();
    CSystemUtil* const util = CSystemUtil::getInstance();
    util->createFolder(util->getDataPath());
    qCDebug(tarpexCoreLog, " model = %d, isHDD = %d, isWifiKestro = %d", m_deviceModel,
            m_isAppFromHDD, m_isWifiKestro);
}

Languages_ID CKestroLibApi::getSystemLanguageID() {
    if (m_languageId < 0) {
        m_languageId = chooseLanguage(m_deviceModel);
    }
    return static_cast<Languages_ID>(m_languageId);
}

void CKestroLibApi::intallTranslator(Languages_ID id, QTranslator& translator) {
    loadTranslation(id, translator);
}

QString CKestroLibApi::getDeviceMoelString() {
    switch (m_deviceModel) {
        case kKestroXDeviceModel:
            return QStringLiteral("KestroX");
        case kKestroZiveDeviceModel:
            return QStringLiteral("KestroZive");
        // Any other model, 0 included, gets the translated text.
        default:
            return CLanguageString::getInstance()->getMultiStr(
                CLanguageString::TEXT_KESTRO_ZIVE_VX30);
    }
}

void CKestroLibApi::setPowerState(bool on) {
    // The held flag and the id travel in a temporary record and are written back, so the next call
    // starts from the state this one left.
    PowerAssertion assertion{m_powerAssertionHeld, m_powerAssertionId};
    applyPowerState(on, assertion);
    m_powerAssertionHeld = assertion.held;
    m_powerAssertionId = assertion.id;
}

bool CKestroLibApi::getDeviceInfoFromPath(const QString& folder, uint8_t& deviceType,
                                          uint32_t& vendorId, uint32_t& productId) {
    deviceType = 0;
    vendorId = 0;
    productId = 0;
    const auto lookup = _entry<tZd_KestroService_LicenseGetDeviceInfoFromPath>(
        ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO_FROM_PATH);
    if (lookup == nullptr) {
        return false;
    }
    // Results go into locals first; the caller's outputs are filled only after the lookup has
    // returned 0.
    uint8_t type = 0;
    char vid[kIdTextSize] = {};
    char pid[kIdTextSize] = {};
    char serialNumber[kSerialNumberSize] = {};
    uint32_t serialNumberLength = 0;
    char diskPath[kDiskPathSize] = {};
    uint32_t diskPathLength = 0;
    const QByteArray path = folder.toLatin1();
    // The buffers are passed without their capacities, so their sizes must cover the most the
    // library writes.
    if (lookup(path.constData(), &type, vid, pid, serialNumber, &serialNumberLength, diskPath,
               &diskPathLength) != 0) {
        return false;
    }
    deviceType = type;
    vendorId = hexadecimalId(vid);
    productId = hexadecimalId(pid);
    return true;
}
