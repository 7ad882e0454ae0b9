#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "core/kestro_lib_api.h"
#include "core/language_string.h"
#include "core/platform_paths.h"
#include "core/system_util.h"
#include "qt_test_application.h"
#include "ui/wifi_connecting_widget.h"
#include "update/update_service_settings.h"
#include "update/zra_update_handler.h"
#include "updater_fixture.h"
#include "zra_standin.h"

#ifdef TARPEX_WINDOWS_FLAVOUR
#include "kestro_win32/power.h"
#else
#include "kestro_macos/power_assertions.h"
#endif

namespace kestro::test {

namespace fs = std::filesystem;

QString textOf(unsigned id) {
    return CLanguageString::getInstance()->getMultiStr(id);
}

void MainWindowTest::SetUp() {
    ensureQtWidgetApplication();
    machine_.builder()
        .uiLanguage(machineUiLanguage())
        .add(machine::Shape::KestroEmeaVx20, {.drive = "E:", .volume = "KESTROZIVE"});
    const machine::Machine& machine = machine_.builder().save();
    // The binding chooses the language from the machine and looks for the service library in
    // the test program's folder, which has none.
    ASSERT_FALSE(CKestroLibApi::getInstance()->loadlibraryIsSuccess());
    volume_ = machine.volumeFolder(machine.volumes().front());
    programFolder_ = volume_ / "tarpex";
    fs::create_directories(programFolder_);
    fs::create_directories(volume_ / ".Configure");
    // The binding's start creates the data folder.
    fs::create_directories(dataFolder());
    QDir::setCurrent(QString::fromStdString(programFolder_.string()));
    setUpdateService(unreachableAddress());
}

void MainWindowTest::TearDown() {
    endMachineProcesses();
}

void MainWindowTest::setUpdateService(const std::string& base, const std::string& caFile) {
    qputenv("TARPEX_UPDATE_SERVER", QByteArray::fromStdString(base));
    qputenv("TARPEX_UPDATE_FALLBACK", QByteArray::fromStdString(unreachableAddress()));
    qputenv("TARPEX_UPDATE_CA_FILE", QByteArray::fromStdString(caFile));
    // The program reads the system's certificate store once, at its first request to the
    // service. Read here, it does not eat into the bound of the window's first request or of this
    // fixture's waits, which a busy machine reading a hundred certificates would.
    if (!caFile.empty()) {
        UpdateServiceSettings::fromEnvironment().sslConfiguration();
    }
}

testing::AssertionResult MainWindowTest::openWindow(bool waitForCheck) {
    updaterResults_ = std::make_unique<UpdaterSignalRelay>(*CZRAUpdateHandler::getInstance());
    const UpdaterSignalRelay* const results = updaterResults_.get();
    checkSpy_ = std::make_unique<QSignalSpy>(results, &UpdaterSignalRelay::checkResult);
    downloadSpy_ = std::make_unique<QSignalSpy>(results, &UpdaterSignalRelay::downloadResult);
    installSpy_ = std::make_unique<QSignalSpy>(results, &UpdaterSignalRelay::installResult);
    window_ = std::make_unique<MainWindow>(nullptr, nullptr, 0);
    windowCreated();
    window_->show();
    if (!waitForCheck) {
        return testing::AssertionSuccess();
    }
    if (!waitFor([&] { return checkSpy_->count() == 1; })) {
        return testing::AssertionFailure() << "the update check never answered";
    }
    // Without a package from the service the window turns to the receiver; the dongle's link
    // state is unknown yet, so it waits on the connecting page.
    if (checkSpy_->at(0).at(0).toInt() != 0 &&
        !waitFor([&] { return visiblePage<CKestroWifiConnectingWidget>() != nullptr; })) {
        return testing::AssertionFailure() << "the connecting page never showed";
    }
    return testing::AssertionSuccess();
}

QStringList MainWindowTest::visibleTexts() const {
    QStringList texts;
    for (const QWidget* widget : window_->findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!label->text().isEmpty()) {
                texts << label->text();
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            if (!button->text().isEmpty()) {
                texts << button->text();
            }
        }
    }
    return texts;
}

bool MainWindowTest::click(const QString& text) const {
    QPushButton* const target = button(text);
    if (target == nullptr) {
        return false;
    }
    target->click();
    return true;
}

void MainWindowTest::saveScreenshot(const std::string& name) const {
    const fs::path folder =
        fs::path(TARPEX_SCREENSHOT_FOLDER) / (kWindowsFlavour ? "windows" : "macos");
    fs::create_directories(folder);
    windowImage().save(QString::fromStdString((folder / (name + ".png")).string()));
}

QImage MainWindowTest::windowImage() const {
    QCoreApplication::processEvents();
    return window_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool MainWindowTest::displayKeptAwake() {
#ifdef TARPEX_WINDOWS_FLAVOUR
    return (win32::currentThreadExecutionState() & ES_DISPLAY_REQUIRED) != 0;
#else
    return !macos::heldPowerAssertions().empty();
#endif
}

fs::path MainWindowTest::dataFolder() const {
    return platformPath(CSystemUtil::getInstance()->getDataPath()).toStdString();
}

fs::path MainWindowTest::runFlag() const {
    return dataFolder() / "appRunning~";
}

}  // namespace kestro::test
