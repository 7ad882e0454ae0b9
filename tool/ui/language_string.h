// The update tool's user-interface texts: 61 numbered texts whose keys are translated in the
// context "CLanguageString" of the translator the main window installs. The tool's own table;
// the main program's uses other numbers and keys.
#pragma once

#include <QString>

// Each text in order; the position in the list is the text number.
#define MENDOR_LANGUAGE_TEXT_KEYS(KEY)                \
    KEY(TEXT_STR_ID_UPGRADE_KESTRO)                   \
    KEY(TEXT_STR_ID_KESTRO)                           \
    KEY(TEXT_STR_ID_KESTRO_X)                         \
    KEY(TEXT_STR_ID_KESTRO_ZIVE)                      \
    KEY(TEXT_STR_ID_KESTRO_ONE)                       \
    KEY(TEXT_STR_ID_PLUG_USB)                         \
    KEY(TEXT_STR_ID_FIND_DEVICE)                      \
    KEY(TEXT_STR_ID_FIND_MULTI_DEVICE)                \
    KEY(TEXT_STR_ID_NO_REMOVE_DEVICE)                 \
    KEY(TEXT_STR_ID_UNPLUG_ALL_KESTRO)                \
    KEY(TEXT_STR_ID_READ_ONLY)                        \
    KEY(TEXT_STR_ID_INSTALL_SUCCESS)                  \
    KEY(TEXT_STR_ID_INSTALL_PROGRESS)                 \
    KEY(TEXT_STR_ID_INSTALL_FAILED)                   \
    KEY(TEXT_STR_ID_SCAN)                             \
    KEY(TEXT_STR_ID_SCANNING)                         \
    KEY(TEXT_STR_ID_START)                            \
    KEY(TEXT_STR_ID_DOWNLOADING)                      \
    KEY(TEXT_STR_ID_SW_IS_NEW)                        \
    KEY(TEXT_STR_ID_UNZIP_STARTING)                   \
    KEY(TEXT_STR_ID_UPGRADE_SUCCESS)                  \
    KEY(TEXT_STR_ID_VERSION)                          \
    KEY(TEXT_STR_ID_COPYRIGHT_CONTENT)                \
    KEY(TEXT_STR_ID_ALL_IS_NEW)                       \
    KEY(TEXT_STR_ID_CANCEL)                           \
    KEY(TEXT_STR_ID_SAVE)                             \
    KEY(TEXT_STR_ID_APPLY)                            \
    KEY(TEXT_STR_ID_CONFIRM)                          \
    KEY(TEXT_STR_ID_OK)                               \
    KEY(TEXT_STR_ID_BACK)                             \
    KEY(TEXT_STR_ID_RETRY)                            \
    KEY(TEXT_STR_ID_UPDATE)                           \
    KEY(TEXT_STR_ID_SELECT_DEVICE)                    \
    KEY(TEXT_STR_ID_SELECT_MULTI_DEVICE)              \
    KEY(TEXT_STR_ID_UNSELECT_ALL)                     \
    KEY(TEXT_STR_ID_SELECT_ALL)                       \
    KEY(TEXT_STR_ID_MULTI_SETTING_LOCK)               \
    KEY(TEXT_STR_ID_LOCK)                             \
    KEY(TEXT_STR_ID_UNLOCK)                           \
    KEY(TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION)       \
    KEY(TEXT_STR_ID_MULTI_KESTRO_SETTINGS_PROTECTION) \
    KEY(TEXT_STR_ID_MULTI_KESTRO_NAME)                \
    KEY(TEXT_STR_ID_DISABLE_PROTECTION)               \
    KEY(TEXT_STR_ID_ENABLE_PROTECTION)                \
    KEY(TEXT_STR_ID_ENTER_PW_TO_CONTINUE)             \
    KEY(TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE)          \
    KEY(TEXT_STR_ID_ENTER_PW_HERE)                    \
    KEY(TEXT_STR_ID_ENTER_MULTI_PW_HERE)              \
    KEY(TEXT_STR_ID_ENTER_PW_WRONG)                   \
    KEY(TEXT_STR_ID_CREATE_PASSWORD)                  \
    KEY(TEXT_STR_ID_CONFIRM_PASSWORD)                 \
    KEY(TEXT_STR_ID_CREATE_PW_WRONG)                  \
    KEY(TEXT_STR_ID_CREATE_PW_NOT_MATCH)              \
    KEY(TEXT_STR_ID_SETTINGS_LOCK_SUCCESS)            \
    KEY(TEXT_STR_ID_LOCK_SUCCESS)                     \
    KEY(TEXT_STR_ID_UNLOCK_SUCCESS)                   \
    KEY(TEXT_STR_ID_SETTINGS_LOCK_FAILED)             \
    KEY(TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED)           \
    KEY(TEXT_STR_ID_PW_WRONG_LOCK_FAILED)             \
    KEY(TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED)       \
    KEY(TEXT_STR_ID_LOCK_SETTING_WRITING)

class CLanguageString {
  public:
#define MENDOR_LANGUAGE_TEXT_ENUM(key) key,
    enum TextId : unsigned { MENDOR_LANGUAGE_TEXT_KEYS(MENDOR_LANGUAGE_TEXT_ENUM) TEXT_ID_COUNT };
#undef MENDOR_LANGUAGE_TEXT_ENUM

    // The text of `id` in the installed translation (its key where none translates it); empty
    // for a number outside the table.
    static QString getMultiStr(unsigned id);
    // The key of `id`, or null outside the table.
    static const char* textKey(unsigned id);
};
