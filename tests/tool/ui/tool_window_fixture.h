// The update tool's window on a simulated machine with dongle stand-ins, as the user drives it:
// the Scan button, the pages it reaches, the list's selection controls. The package worker asks
// only a loopback address where nothing listens.
#pragma once

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <chrono>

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
};

}  // namespace kestro::test
