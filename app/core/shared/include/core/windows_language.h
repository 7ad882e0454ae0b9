// The program's language for a Windows language id, shared by the main program and the update
// tool.
#pragma once

#include <cstdint>

#include "core/languages_id.h"

// The language for a Windows language id (primary language in the low 10 bits, sublanguage in
// the bits above). Chinese is simplified only for the sublanguage of China (2); every language
// without a translation of its own gives English.
Languages_ID languageForWindowsLangId(uint16_t windowsLangId);
