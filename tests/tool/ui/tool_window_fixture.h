// The update tool's window on a simulated machine with dongle stand-ins, as the user drives it:
// the Scan button, the pages it reaches, the list's selection controls. The package worker asks
// only a loopback address where nothing listens.
#pragma once

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "dongle_list_fixture.h"

namespace kestro::test {

inline constexpr int kPageWait = 30000;
inline constexpr std::chrono::seconds kReportWait{10};

class ToolWindowTest : public DongleListTest {
  protected:
    void SetUp() override;

    // Scans as the Scan button does and waits for the list page.
    void scan();
    // "Selected: n".
    static QString selectedText(int count);
    QCheckBox* selectAll() const;
    QPushButton* multiLockButton() const;
    // The background the window paints now.
    QImage background() const;
    // Adds processes of these image names to the machine's process table.
    void startProcesses(std::initializer_list<const char*> images);
    // The image names of the processes the machine runs.
    std::vector<std::string> runningImages();
    // Sends the dongle on `drive` ("E") an LED report the window never sends, over a connection
    // of its own, and waits until the dongle has carried it out. The dongle takes the reports of
    // its connections in the order they were opened, so every report the window sent before has
    // reached it too: a count read afterwards is final.
    void waitForEarlierReports(dongle::DongleFirmware& dongle, const std::string& drive);

  private:
    uint16_t m_markers = 0;
};

}  // namespace kestro::test
