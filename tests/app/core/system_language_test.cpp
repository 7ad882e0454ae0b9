// The program's language follows the machine's user-interface language on both flavours: the
// Windows body asks for the user's language id, the macOS body for the preferred languages and
// the current locale, and both read the same machine setting.
#include <gtest/gtest.h>

#include <ostream>

#include "core/system_language.h"
#include "kestro_test/temporary_machine.h"

namespace {

struct MachineLanguageCase {
    uint16_t uiLanguage;
    Languages_ID expected;
    uint16_t systemLanguage = 0x0409;
};

void PrintTo(const MachineLanguageCase& c, std::ostream* os) {
    *os << "0x" << std::hex << c.uiLanguage << " (system 0x" << c.systemLanguage << std::dec
        << ") -> " << c.expected;
}

class SystemLanguageTest : public testing::TestWithParam<MachineLanguageCase> {};

TEST_P(SystemLanguageTest, FollowsTheUsersInterfaceLanguage) {
    kestro::test::TemporaryMachine machine;
    machine.builder()
        .uiLanguage(GetParam().uiLanguage)
        .systemLanguage(GetParam().systemLanguage)
        .save();
    EXPECT_EQ(systemLanguageId(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Machines, SystemLanguageTest,
                         testing::Values(MachineLanguageCase{0x0409, LANGUAGES_ID_EN_US},
                                         MachineLanguageCase{0x0804, LANGUAGES_ID_ZH_SIMPLIFIED},
                                         MachineLanguageCase{0x0404, LANGUAGES_ID_ZH_TRADITIONAL},
                                         MachineLanguageCase{0x0c04, LANGUAGES_ID_ZH_TRADITIONAL},
                                         MachineLanguageCase{0x0413, LANGUAGES_ID_NL_NL},
                                         // No translation: English.
                                         MachineLanguageCase{0x0416, LANGUAGES_ID_EN_US},
                                         MachineLanguageCase{0x0000, LANGUAGES_ID_EN_US},
                                         // A user without a language: the system's decides.
                                         MachineLanguageCase{0x0000, LANGUAGES_ID_DE_DE, 0x0407},
                                         MachineLanguageCase{0x0413, LANGUAGES_ID_NL_NL, 0x0407}));

}  // namespace
