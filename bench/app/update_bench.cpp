// The updater's hot paths against named references, in one run, printing the ratios:
//   - a package download from the update service stand-in over loopback HTTPS, against curl
//     fetching the same file from the same server (aim: at least 0.75 of curl's throughput),
//     against curl piped through tee into the file and through md5sum (the same work as ours;
//     aim: at least 1.2 of its throughput), and against the download's floor on this machine,
//     the longer of curl's time and the time the MD5 core takes over the same bytes (aim: at
//     most 1.15 times the floor). Medians over interleaved runs;
//   - verification (with the MD5 core, as the updater verifies) and installation of a 200 MiB
//     package, against md5sum and unzip on the same package; the median over interleaved runs;
//   - the peak memory of a 500 MiB download, each run in a process of its own (aim: at most
//     36 MiB in every run).
// Every side of a run starts with none of the files that the sides write on the disk, and reads
// its input from the same warm cache. The download's median ratio against curl comes last.
//
//   tarpex_update_bench [--download-megabytes N] [--download-runs N] [--install-megabytes N]
//                       [--install-runs N] [--memory-megabytes N] [--memory-runs N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/platform_paths.h"
#include "core/system_util.h"
#include "kestro/services/update_service.h"
#include "kestro_test/temporary_machine.h"
#include "loopback_receiver_connection.h"
#include "md5_core.h"
#include "update/zra_update_handler.h"
#include "updater_fixture.h"
#include "zra_test_packages.h"

namespace {

namespace fs = std::filesystem;
using kestro::test::testCertificate;

constexpr qint64 kMebibyte = 1024 * 1024;

// The update service stand-in in a process of its own, offering `package`.
class ServiceProcess {
  public:
    explicit ServiceProcess(const fs::path& package) {
        m_process.start(
            QStringLiteral(KESTRO_UPDATE_SERVICE_PROGRAM),
            {QString::fromStdString(testCertificate("server.pem").string()),
             QString::fromStdString(testCertificate("server.key").string()),
             QLatin1String(kestro::test::kProductCode), QString::fromStdString(package.string())});
        if (!m_process.waitForReadyRead(30000)) {
            throw std::runtime_error("the service stand-in did not start");
        }
        m_base = QString::fromLatin1(m_process.readLine()).trimmed();
    }
    ~ServiceProcess() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    const QString& base() const { return m_base; }

  private:
    QProcess m_process;
    QString m_base;
};

std::unique_ptr<CZRAUpdateHandler> makeUpdater(const QString& base) {
    UpdaterParts parts;
    parts.receiverConnection = std::make_unique<kestro::test::LoopbackReceiverConnection>();
    parts.serviceSettings.production = {base, base};
    parts.serviceSettings.staging = {base, base};
    parts.serviceSettings.extraCertificateAuthorities =
        QString::fromStdString(testCertificate("ca.pem").string());
    return std::make_unique<CZRAUpdateHandler>(std::move(parts));
}

bool waitFor(QSignalSpy& spy) {
    return kestro::test::waitForSignals(spy, 1, 30 * 60 * 1000);
}

// Checks and downloads from `base`; returns the seconds the download command took, or -1.
double timedDownload(const QString& base) {
    auto updater = makeUpdater(base);
    QSignalSpy check(updater.get(), &CZRAUpdateHandler::sigUpdateCheckNewVersionResult);
    QSignalSpy download(updater.get(), &CZRAUpdateHandler::sigUpdateDownloadUpdateResult);
    updater->setUpdateActive(ZraUpdateCheck);
    if (!waitFor(check) || check.at(0).at(0).toInt() != 0) {
        return -1;
    }
    // The package of an earlier run goes before the clock starts, as curl's file does.
    CSystemUtil::getInstance()->deleteKestroZiveZraZipFile();
    QElapsedTimer clock;
    clock.start();
    updater->setUpdateActive(ZraUpdateDownloadFromService);
    if (!waitFor(download) || !download.at(0).at(0).toBool()) {
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

double timedProgram(const QString& program, const QStringList& arguments) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::cerr << program.toStdString()
                  << " failed: " << process.readAllStandardError().toStdString() << "\n";
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

fs::path hostPath(const QString& path) {
    return platformPath(path).toStdString();
}

void printRatio(const char* what, double ours, double reference, const char* aim) {
    std::printf("%-44s ours %8.3f s  reference %8.3f s  (%s)  ratio %5.2f\n", what, ours, reference,
                aim, ours > 0 ? reference / ours : 0.0);
}

// Seconds the MD5 core takes over `bytes` in blocks of the size the download hands over.
double md5CoreSeconds(const QByteArray& bytes) {
    constexpr qsizetype kBlock = 64 * 1024;
    QElapsedTimer clock;
    clock.start();
    vornik::MD5Context context;
    vornik::MD5Init(&context);
    for (qsizetype at = 0; at < bytes.size(); at += kBlock) {
        vornik::MD5Update(&context, bytes.constData() + at,
                          static_cast<std::size_t>(std::min(kBlock, bytes.size() - at)));
    }
    std::uint8_t digest[vornik::kMD5DigestSize];
    vornik::MD5Final(digest, &context);
    return clock.nsecsElapsed() / 1e9;
}

// Verifies as the updater does: the MD5 core over the package, in blocks of the size a download
// hands over. False when the file cannot be read.
bool hashFileWithTheMd5Core(const fs::path& package) {
    QFile file(QString::fromStdString(package.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray block(64 * 1024, Qt::Uninitialized);
    vornik::MD5Context context;
    vornik::MD5Init(&context);
    qint64 read = 0;
    while ((read = file.read(block.data(), block.size())) > 0) {
        vornik::MD5Update(&context, block.constData(), static_cast<std::size_t>(read));
    }
    std::uint8_t digest[vornik::kMD5DigestSize];
    vornik::MD5Final(digest, &context);
    return read == 0;
}

QByteArray contentOf(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Writes a package of `megabytes` for a timed phase and then flushes every file written so far
// (this package, and the gigabytes of the phases before): the kernel's write-back of earlier
// bytes would otherwise fall on whichever timed command runs while it lasts.
void writeTimedPackage(const fs::path& package, qint64 megabytes) {
    kestro::test::writeLargeFlavourPackage(package, size_t(megabytes * kMebibyte));
    ::sync();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Removes the file of every download side: each side starts with none of them on the disk, so
// that none writes over another's file (tee would truncate what curl wrote) or waits for the
// write-back of another's bytes.
void removeDownloadedFiles(const fs::path& curlFile) {
    CSystemUtil::getInstance()->deleteKestroZiveZraZipFile();
    fs::remove(curlFile);
}

// Each run times our download, curl saving the file, curl through tee and md5sum (the same
// work as ours: store and hash) and the MD5 core over the same bytes, one after the other, so a
// change of the machine's load falls on all alike. The medians of the ratios close the runs: on
// a busy machine single runs scatter widely. Returns the median ratio against curl.
double benchDownload(const fs::path& work, qint64 megabytes, qint64 runs) {
    const fs::path package = work / "download.zip";
    writeTimedPackage(package, megabytes);
    const QByteArray bytes = contentOf(package);
    ServiceProcess service(package);
    const QString url = service.base() + QStringLiteral("/api/download/file/17");
    const QString caFile = QString::fromStdString(testCertificate("ca.pem").string());
    const fs::path curlPath = work / "curl.zip";
    const QString curlFile = QString::fromStdString(curlPath.string());
    const QString pipeline = QStringLiteral("curl -sSf --cacert '%1' '%2' | tee '%3' | md5sum")
                                 .arg(caFile, url, curlFile);
    std::vector<double> toCurl;
    std::vector<double> toPipeline;
    std::vector<double> toFloor;
    for (qint64 run = 0; run < runs; ++run) {
        removeDownloadedFiles(curlPath);
        const double ours = timedDownload(service.base());
        removeDownloadedFiles(curlPath);
        const double curl = timedProgram(
            QStringLiteral("curl"), {QStringLiteral("-sSf"), QStringLiteral("--cacert"), caFile,
                                     QStringLiteral("-o"), curlFile, url});
        removeDownloadedFiles(curlPath);
        const double curlHashing = timedProgram(
            QStringLiteral("bash"),
            {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), pipeline});
        const double hashing = md5CoreSeconds(bytes);
        const double floor = std::max(curl, hashing);
        printRatio("download over loopback HTTPS (throughput)", ours, curl, "aim >= 0.75");
        printRatio("  against curl | tee FILE | md5sum", ours, curlHashing, "aim >= 1.20");
        std::printf(
            "%-44s ours %8.3f s  floor %8.3f s  (curl %.3f s, MD5 core %.3f s; aim <= "
            "1.15)  time/floor %5.2f\n",
            "  against the download's floor", ours, floor, curl, hashing,
            floor > 0 ? ours / floor : 0.0);
        toCurl.push_back(ours > 0 ? curl / ours : 0);
        toPipeline.push_back(ours > 0 ? curlHashing / ours : 0);
        toFloor.push_back(floor > 0 ? ours / floor : 0);
    }
    std::printf(
        "%-44s median time/floor %5.2f (aim <= 1.15), median ratio %5.2f against the "
        "pipeline (aim >= 1.20), %lld runs\n",
        "download over loopback HTTPS", median(toFloor), median(toPipeline), runs);
    removeDownloadedFiles(curlPath);
    return median(toCurl);
}

// Removes what every install side wrote: each side starts with neither installation on the
// disk.
void removeInstalledFiles(const fs::path& unpacked) {
    fs::remove_all(hostPath(CSystemUtil::getInstance()->getKestroZiveZRAInHddPath()));
    fs::remove_all(unpacked);
}

// Seconds our verification and installation of `package` take, or -1.
double timedInstall(const fs::path& package) {
    auto updater = makeUpdater(QStringLiteral("https://127.0.0.1:1"));
    QSignalSpy install(updater.get(), &CZRAUpdateHandler::sigInstallFileResult);
    QElapsedTimer clock;
    clock.start();
    if (!hashFileWithTheMd5Core(package)) {
        std::cerr << "cannot hash the package\n";
        return -1;
    }
    updater->setUpdateActive(ZraUpdateInstall);
    if (!waitFor(install) || !install.at(0).at(0).toBool()) {
        std::cerr << "installation failed\n";
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

// Seconds md5sum and unzip take over `package` into `unpacked`, or -1.
double timedReferenceInstall(const fs::path& package, const fs::path& unpacked) {
    const QString packageName = QString::fromStdString(package.string());
    const QString unpackedName = QString::fromStdString(unpacked.string());
    const double hashing = timedProgram(QStringLiteral("md5sum"), {packageName});
#ifdef KESTRO_FLAVOUR_WINDOWS
    const double unpacking = timedProgram(
        QStringLiteral("unzip"), {QStringLiteral("-qo"), packageName, QStringLiteral("kestroZra/*"),
                                  QStringLiteral("-d"), unpackedName});
#else
    double unpacking =
        timedProgram(QStringLiteral("unzip"),
                     {QStringLiteral("-qo"), packageName, QStringLiteral("kestroZra/Orbalo.zip"),
                      QStringLiteral("-d"), unpackedName});
    if (unpacking >= 0) {
        const double inner = timedProgram(
            QStringLiteral("unzip"),
            {QStringLiteral("-qo"), unpackedName + QStringLiteral("/kestroZra/Orbalo.zip"),
             QStringLiteral("-d"), unpackedName});
        unpacking = inner < 0 ? -1 : unpacking + inner;
    }
#endif
    return hashing < 0 || unpacking < 0 ? -1 : hashing + unpacking;
}

// Each run times our verification and installation, then md5sum and unzip on the same
// package; prints each run's ratio and their median.
void benchInstall(const fs::path& work, qint64 megabytes, qint64 runs) {
    CSystemUtil* util = CSystemUtil::getInstance();
    fs::create_directories(hostPath(util->getDataPath()));
    const fs::path package = hostPath(util->getKestroZiveZraZipFilePath());
    writeTimedPackage(package, megabytes);
    const fs::path unpacked = work / "unzip";
    std::vector<double> ratios;
    for (qint64 run = 0; run < runs; ++run) {
        removeInstalledFiles(unpacked);
        const double ours = timedInstall(package);
        removeInstalledFiles(unpacked);
        const double reference = timedReferenceInstall(package, unpacked);
        if (ours < 0 || reference < 0) {
            return;
        }
        std::printf("%-44s ours %8.3f s  reference %8.3f s  ratio %5.2f\n",
                    "verify and unpack (time, ours / reference)", ours, reference,
                    ours / reference);
        ratios.push_back(ours / reference);
    }
    std::printf("%-44s median ratio %5.2f, %lld runs\n", "verify and unpack", median(ratios), runs);
    removeInstalledFiles(unpacked);
}

// Run in a process of its own: downloads and prints the process's peak resident size.
int downloadForMemory(const fs::path& package) {
    ServiceProcess service(package);
    if (timedDownload(service.base()) < 0) {
        std::cerr << "download failed\n";
        return 1;
    }
    // The high-water mark of this process's own memory (getrusage would count the parent's
    // memory copied at fork as well).
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            std::printf("%s\n", line.mid(6).trimmed().split(' ').first().constData());  // kB
        }
    }
    return 0;
}

// Each run downloads in a process of its own; prints every run's peak and the largest.
void benchMemory(const fs::path& work, qint64 megabytes, qint64 runs, const QString& self) {
    constexpr double kAimMebibytes = 36;
    const fs::path package = work / "memory.zip";
    kestro::test::writeLargeFlavourPackage(package, size_t(megabytes * kMebibyte));
    double largest = 0;
    for (qint64 run = 0; run < runs; ++run) {
        QProcess child;
        child.start(self, {QStringLiteral("--download-for-memory"),
                           QString::fromStdString(package.string())});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::cerr << "the download process failed: "
                      << child.readAllStandardError().toStdString() << "\n";
            return;
        }
        const double peakMebibytes = child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
        largest = std::max(largest, peakMebibytes);
        std::printf("%-44s %8.1f MiB for %lld MiB  (aim <= %.0f MiB)\n",
                    "peak memory of a download", peakMebibytes, megabytes, kAimMebibytes);
    }
    std::printf("%-44s %8.1f MiB, largest of %lld runs  (%s)\n", "peak memory of a download",
                largest, runs,
                largest <= kAimMebibytes ? "every run within the aim" : "above the aim");
    fs::remove(package);
}

qint64 option(const QStringList& arguments, const char* name, qint64 fallback) {
    const qsizetype at = arguments.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toLongLong() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    kestro::test::TemporaryMachine machine;
    machine.builder().save();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--download-for-memory")) {
        return downloadForMemory(arguments.at(2).toStdString());
    }
    kestro::test::TemporaryFolder work;
    benchMemory(work.path(), option(arguments, "--memory-megabytes", 500),
                option(arguments, "--memory-runs", 9), application.applicationFilePath());
    benchInstall(work.path(), option(arguments, "--install-megabytes", 200),
                 option(arguments, "--install-runs", 9));
    const double toCurl = benchDownload(work.path(), option(arguments, "--download-megabytes", 200),
                                        option(arguments, "--download-runs", 9));
    std::printf("download ratio against curl (median, aim >= 0.75): %.2f\n", toCurl);
    return 0;
}
