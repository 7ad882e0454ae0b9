#include "main_window.h"

#include "core/zra_setting_database.h"

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {}

MainWindow::~MainWindow() = default;
