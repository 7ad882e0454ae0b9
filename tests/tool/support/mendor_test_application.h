// The widget application that the update tool's window tests run in, created once per process.
#pragma once

namespace kestro::test {

void ensureWidgetApplication();

// Installs the tool's English translation (its texts instead of their keys); once per process.
void installEnglishTexts();

}  // namespace kestro::test
