/*
 * Answers the two Windows language queries from the settings of the current simulated machine.
 */
#include "kestro_win32/language.h"

#include "kestro/machine/current_machine.h"

extern "C" LANGID GetUserDefaultUILanguage(void) {
    return kestro::machine::currentMachine()->uiLanguage();
}

extern "C" LANGID GetSystemDefaultLangID(void) {
    return kestro::machine::currentMachine()->systemLanguage();
}
