// A simulated machine with a KestroZive dongle (drive E:, mounted as /Volumes/KESTROZIVE) whose
// volume holds the program, running from its folder there; what the test started on the
// machine is ended afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <filesystem>

#include "kestro/machine/current_machine.h"
#include "kestro_test/temporary_machine.h"
#include "qt_test_application.h"
#include "zra_standin.h"

class ProgramOnDongleTest : public testing::Test {
  protected:
    void SetUp() override {
        kestro::test::ensureQtApplication();
        machine_.builder().add(kestro::machine::Shape::KestroEmeaVx20,
                               {.drive = "E:", .volume = "KESTROZIVE"});
        const auto& machine = machine_.builder().save();
        volume_ = machine.volumeFolder(machine.volumes().front());
        programFolder_ = volume_ / "tarpex.app" / "Contents" / "MacOS";
        std::filesystem::create_directories(programFolder_);
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(programFolder_.string()));
    }

    void TearDown() override {
        kestro::test::endMachineProcesses();
        QDir::setCurrent(previousFolder_);
    }

    std::filesystem::path machineRoot() const { return machine_.root(); }

    kestro::test::TemporaryMachine machine_;
    std::filesystem::path volume_;
    std::filesystem::path programFolder_;
    QString previousFolder_;
};
