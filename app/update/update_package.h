// The package the updater's jobs work on: what the last version query of the update web service
// offered, and the MD5 that the last MD5 read gave, from the service or from the receiver. Both
// persist between commands. Worker thread only.
#pragma once

#include <QString>
#include <cstdint>

struct UpdatePackage {
    uint32_t m_nInfoId = 0;  // 0: no package offered
    QString m_qsVersion;     // handed on as the download result's version
    QString m_qsAppName;
    // The size the service announced; a receiver download overwrites it with the Content-Length
    // it received.
    uint32_t m_nAppSize = 0;
    // The expected MD5, 32 hexadecimal characters.
    QString m_qsMD5Info;

    // Forgets the offered package (the MD5 stays).
    void resetDescription() {
        m_nInfoId = 0;
        m_qsVersion.clear();
        m_qsAppName.clear();
        m_nAppSize = 0;
    }
};
