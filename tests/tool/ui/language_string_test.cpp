// The tool's text table and its English translation.
#include <gtest/gtest.h>

#include <QDir>
#include <QTranslator>

#include "language_string.h"
#include "main_window.h"
#include "mendor_test_application.h"

namespace {

// Pins texts to their numbers, so inserting or moving an entry in the table shows up here. With 61
// entries the valid numbers are 0 to 60, and 61 is the first one outside: it gives an empty text
// and a null key.
TEST(MendorLanguageString, NumbersMapToTheirKeysAndEnglishTexts) {
    kestro::test::installEnglishTexts();
    EXPECT_EQ(CLanguageString::TEXT_ID_COUNT, 61u);
    EXPECT_STREQ(CLanguageString::textKey(0), "TEXT_STR_ID_UPGRADE_KESTRO");
    EXPECT_STREQ(CLanguageString::textKey(60), "TEXT_STR_ID_LOCK_SETTING_WRITING");
    EXPECT_EQ(CLanguageString::getMultiStr(0), QStringLiteral("Kestro Upgrade App"));
    EXPECT_EQ(CLanguageString::getMultiStr(48), QStringLiteral("Wrong password. Try again?"));
    EXPECT_EQ(CLanguageString::getMultiStr(60), QStringLiteral("Settings Lock is updating…"));
    EXPECT_EQ(CLanguageString::getMultiStr(5), QStringLiteral("Please plug in Kestro's USB cable"));
    // This text holds a placeholder, which the argument 3 fills.
    EXPECT_EQ(CLanguageString::getMultiStr(6).arg(3), QStringLiteral("3 Kestro found."));
    EXPECT_TRUE(CLanguageString::getMultiStr(61).isEmpty());
    EXPECT_EQ(CLanguageString::textKey(61), nullptr);
}

// Several types share a name: a plain stick is presented as Kestro, and the WW and LA types are
// both KestroX.
TEST(MendorLanguageString, ProductNamesFollowTheDeviceType) {
    kestro::test::installEnglishTexts();
    MainWindow window;
    const std::pair<KestroDeviceType, const char*> cases[] = {
        {KestroDeviceType::USB, "Kestro"},       {KestroDeviceType::Kestro, "Kestro"},
        {KestroDeviceType::KestroWW, "KestroX"}, {KestroDeviceType::KestroEMEA, "KestroZive"},
        {KestroDeviceType::KestroLA, "KestroX"}, {KestroDeviceType::KestroOne, "KestroOne"},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(window._getKestroProductName(type), QLatin1String(name));
    }
}

// Fourteen resources, each translating every key, keeping each text's placeholder, and giving
// text 48 in English everywhere.
TEST(MendorLanguageString, EveryResourceTranslatesEveryKey) {
    kestro::test::ensureWidgetApplication();
    const QStringList resources =
        QDir(QStringLiteral(":/")).entryList({QStringLiteral("lang_??_*.qm")}, QDir::Files);
    // An exact count, so adding or dropping a language means changing it; the names found are
    // printed on failure.
    ASSERT_EQ(resources.size(), 14) << resources.join(QLatin1Char(' ')).toStdString();
    // The reference for placeholders: each other language must have one in the same texts as
    // English.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/lang_01_enUS.qm")));
    for (const QString& resource : resources) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/") + resource)) << resource.toStdString();
        for (unsigned id = 0; id < CLanguageString::TEXT_ID_COUNT; ++id) {
            const char* key = CLanguageString::textKey(id);
            // Each translator is asked directly without being installed, so no other language can
            // fill a gap. QTranslator gives an empty text for a key it lacks, which the check
            // below catches.
            const QString text = translator.translate("CLanguageString", key);
            SCOPED_TRACE(resource.toStdString() + " " + key);
            EXPECT_FALSE(text.isEmpty());
            // Compares presence only, not position or number. A translation that lost its
            // placeholder would leave arg() nowhere to put the value.
            EXPECT_EQ(text.contains(QLatin1String("%1")),
                      english.translate("CLanguageString", key).contains(QLatin1String("%1")));
        }
        EXPECT_EQ(translator.translate("CLanguageString", "TEXT_STR_ID_ENTER_PW_WRONG"),
                  QStringLiteral("Wrong password. Try again?"));
    }
}

}  // namespace
