/* A host of the service library written against its public header only, as the main program
 * is: it makes its own folder the current folder, loads the library by base name from there,
 * checks entry 0, starts the library with its two callbacks and drives the keypad and LED
 * entries. The callbacks print the codes they receive; commands come from the standard input,
 * one a line, and each prints its result:
 *   led-on MASK VALUE, led-off MASK, led-flash MASK VALUE PERIOD, led-cycle MODE COUNT INTERVAL,
 *   connected 0|1, keypad-model, device-info, quit
 * Exit codes: 0 after quit, 2 when the library cannot be loaded, 3 when its table is refused. */
#include <dlfcn.h>
#include <inttypes.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tessaro/service_api.h"

#define HOST_PATH_SIZE 4096
#define HOST_LINE_SIZE 256

typedef tZd_KestroServiceFunc* (*tHost_FuncGet)(void);

/* The library's one export, from the library file `baseName` in `folder`; NULL when the file
 * cannot be loaded or lacks the export. The library stays loaded for the life of the process. */
static tHost_FuncGet loadServiceLibrary(const char* folder, const char* baseName) {
    char path[HOST_PATH_SIZE];
    if (snprintf(path, sizeof path, "%s/%s", folder, baseName) >= (int)sizeof path) {
        return NULL;
    }
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return NULL;
    }
    tHost_FuncGet funcGet = NULL;
    *(void**)&funcGet = dlsym(library, "KestroServiceAPI_FuncGet");
    return funcGet;
}

static tZd_KestroServiceFunc* gTable = NULL;

static void printLine(const char* format, uint32_t value) {
    printf(format, value);
    fflush(stdout);
}

static void onButton(uint32_t code) {
    printLine("button 0x%02" PRIx32 "\n", code);
}

static void onWifiResponse(uint32_t code) {
    printLine("wifi %" PRIu32 "\n", code);
}

/* The folder part of `path`, or "." when it has none. */
static void folderOf(const char* path, char* folder, size_t size) {
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    if (backslash != NULL && (slash == NULL || backslash > slash)) {
        slash = backslash;
    }
    if (slash == NULL || (size_t)(slash - path) >= size) {
        snprintf(folder, size, ".");
        return;
    }
    memcpy(folder, path, (size_t)(slash - path));
    folder[slash - path] = '\0';
}

/* The table is refused unless entry 0 tells version 7 or the size of 70 entries. */
static int acceptTable(void) {
    uint32_t version = 0;
    uint32_t tableSize = 0;
    ((tZd_KestroService_GetLibStVersion)gTable[ZD_KESTRO_SLOT_GET_LIB_ST_VERSION])(&version,
                                                                                   &tableSize);
    printf("version = %" PRIu32 " size = %" PRIu32 "\n", version, tableSize);
    fflush(stdout);
    return version == ZD_KESTRO_SERVICE_API_VERSION ||
           tableSize == ZD_KESTRO_SERVICE_API_ENTRIES * sizeof(tZd_KestroServiceFunc);
}

static void printDeviceInfo(void) {
    uint8_t deviceType = 0;
    char vid[5] = {0};
    char pid[5] = {0};
    char serialNumber[256] = {0};
    uint32_t serialNumberLen = 0;
    char diskPath[1024] = {0};
    uint32_t diskPathLen = 0;
    const int32_t result =
        ((tZd_KestroService_LicenseGetDeviceInfo)gTable[ZD_KESTRO_SLOT_LICENSE_GET_DEVICE_INFO])(
            &deviceType, vid, pid, serialNumber, &serialNumberLen, diskPath, &diskPathLen);
    printf("device-info = 0x%08" PRIx32 " type = %u vid = %.4s pid = %.4s serial = %.*s\n",
           (uint32_t)result, deviceType, vid, pid, (int)serialNumberLen, serialNumber);
    fflush(stdout);
}

/* Runs one command line; 0 once the line asked to quit. */
static int runCommand(const char* line) {
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    if (sscanf(line, "led-on %u %u", &a, &b) == 2) {
        printLine("led-on = 0x%08" PRIx32 "\n",
                  (uint32_t)((tZd_KestroService_SetLedOn)gTable[ZD_KESTRO_SLOT_SET_LED_ON])(a, b));
    } else if (sscanf(line, "led-off %u", &a) == 1) {
        printLine("led-off = 0x%08" PRIx32 "\n",
                  (uint32_t)((tZd_KestroService_SetLedOff)gTable[ZD_KESTRO_SLOT_SET_LED_OFF])(a));
    } else if (sscanf(line, "led-flash %u %u %u", &a, &b, &c) == 3) {
        printLine("led-flash = 0x%08" PRIx32 "\n",
                  (uint32_t)((tZd_KestroService_SetLedFlash)gTable[ZD_KESTRO_SLOT_SET_LED_FLASH])(
                      a, b, c));
    } else if (sscanf(line, "led-cycle %u %u %u", &a, &b, &c) == 3) {
        printLine("led-cycle = 0x%08" PRIx32 "\n",
                  (uint32_t)((tZd_KestroService_SetLedCycleFlash)
                                 gTable[ZD_KESTRO_SLOT_SET_LED_CYCLE_FLASH])(a, b, c));
    } else if (sscanf(line, "connected %u", &a) == 1) {
        printLine("connected = 0x%08" PRIx32 "\n",
                  (uint32_t)((tZd_KestroService_ReportConnectState)
                                 gTable[ZD_KESTRO_SLOT_REPORT_CONNECT_STATE])((uint8_t)a));
    } else if (strncmp(line, "keypad-model", 12) == 0) {
        printLine(
            "keypad-model = %" PRIu32 "\n",
            (uint32_t)((
                tZd_KestroService_GetInt)gTable[ZD_KESTRO_SLOT_GET_PLUGIN_KESTRO_DEVICE_MODEL])());
    } else if (strncmp(line, "device-info", 11) == 0) {
        printDeviceInfo();
    } else if (strncmp(line, "quit", 4) == 0) {
        return 0;
    } else {
        fprintf(stderr, "unknown command: %s", line);
    }
    return 1;
}

int main(int argc, char** argv) {
    char folder[HOST_PATH_SIZE];
    folderOf(argc > 0 ? argv[0] : "", folder, sizeof folder);
    if (chdir(folder) != 0) {
        return 2;
    }
    /* The own folder is now the current one. */
    const tHost_FuncGet funcGet = loadServiceLibrary(".", KESTRO_SERVICE_LIBRARY);
    if (funcGet == NULL) {
        return 2;
    }
    gTable = funcGet();
    if (!acceptTable()) {
        return 3;
    }

    zd_KestroServiceCallBackFuncTag callbacks = {onButton, onWifiResponse};
    zd_KestroServiceInitInfoTag initInfo = {0};
    const int32_t result =
        ((tZd_KestroService_Init)gTable[ZD_KESTRO_SLOT_INIT])(NULL, &callbacks, &initInfo);
    printLine("init = 0x%08" PRIx32 "\n", (uint32_t)result);
    printLine("model = %" PRIu32 "\n",
              (uint32_t)((tZd_KestroService_GetInt)gTable[ZD_KESTRO_SLOT_GET_DEVICE_MODEL])());
    printLine("wifi = %" PRIu32 "\n",
              (uint32_t)((tZd_KestroService_GetInt)gTable[ZD_KESTRO_SLOT_IS_KESTRO_WIFI_DEVICE])());

    char line[HOST_LINE_SIZE];
    while (fgets(line, sizeof line, stdin) != NULL && runCommand(line)) {
    }
    return 0;
}
