// The language the user has chosen for the operating system's interface, as one of the program's
// languages. Each flavour has its own body: Windows asks for the user's interface language id,
// macOS reads the user's list of preferred languages and the system locale.
#pragma once

#include "core/languages_id.h"

Languages_ID systemLanguageId();
