<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_STR_ID_UPGRADE_KESTRO</source>
        <translation>Kestro Upgrade App</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO</source>
        <translation>Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_X</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_ZIVE</source>
        <translation>KestroZive</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_ONE</source>
        <translation>KestroOne</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PLUG_USB</source>
        <translation>Sluit de USB-kabel van de Kestro aan</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_DEVICE</source>
        <translation>%1 Kestro gevonden.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_MULTI_DEVICE</source>
        <translation>%1 Kestro&apos;s gevonden.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_NO_REMOVE_DEVICE</source>
        <translation>Verwijder GEEN Kestro-apparaten tijdens de upgrade. Anders kunnen Kestro-apparaten beschadigd raken.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNPLUG_ALL_KESTRO</source>
        <translation>U kunt nu alle Kestro-apparaten loskoppelen.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_READ_ONLY</source>
        <translation>Dit apparaat is alleen-lezen en kan niet worden bijgewerkt. Neem contact op met uw IT-beheerders.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_SUCCESS</source>
        <translation>Installatie geslaagd</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_PROGRESS</source>
        <translation>Huidige voortgang:</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_FAILED</source>
        <translation>Software-update mislukt.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCAN</source>
        <translation>Zoeken</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCANNING</source>
        <translation>Bezig met zoeken...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_START</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DOWNLOADING</source>
        <translation>Bezig met downloaden...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SW_IS_NEW</source>
        <translation>Dit is up-to-date.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNZIP_STARTING</source>
        <translation>Bezig met starten …</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPGRADE_SUCCESS</source>
        <translation>Upgrade voltooid.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_VERSION</source>
        <translation>Versie</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_COPYRIGHT_CONTENT</source>
        <translation>Met deze app kunt u de software van meerdere Kestro-apparaten tegelijk upgraden.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ALL_IS_NEW</source>
        <translation>Uw software is up-to-date.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CANCEL</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SAVE</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_APPLY</source>
        <translation>Toepassen</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_BACK</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RETRY</source>
        <translation>Opnieuw</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPDATE</source>
        <translation>Upgraden</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_DEVICE</source>
        <translation>Geselecteerd: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_MULTI_DEVICE</source>
        <translation>Geselecteerd: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNSELECT_ALL</source>
        <translation>Alles deselecteren</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_ALL</source>
        <translation>Alles selecteren</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_SETTING_LOCK</source>
        <translation>Instellingenvergrendeling voor meerdere Kestro&apos;s</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK</source>
        <translation>Vergrendelen</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK</source>
        <translation>Ontgrendelen</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION</source>
        <translation>%1 instellingenvergrendeling</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Instellingenvergrendeling voor meerdere Kestro %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_NAME</source>
        <translation>Kestro Dongle</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DISABLE_PROTECTION</source>
        <translation>Vergrendeling uitschakelen</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENABLE_PROTECTION</source>
        <translation>Vergrendeling inschakelen</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_TO_CONTINUE</source>
        <translation>Voer het wachtwoord in om door te gaan</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE</source>
        <translation>Voer de wachtwoorden van de vergrendelde Kestro&apos;s in</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_HERE</source>
        <translation>Voer hier het wachtwoord in</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_MULTI_PW_HERE</source>
        <translation>Voer hier het %1 wachtwoord in</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_WRONG</source>
        <translation>Wrong password. Try again?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PASSWORD</source>
        <translation>Maak een wachtwoord</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM_PASSWORD</source>
        <translation>Bevestig uw wachtwoord</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_WRONG</source>
        <translation>Het wachtwoord moet minstens 8 tekens hebben en A-Z, a-z en 0-9 bevatten.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_NOT_MATCH</source>
        <translation>De wachtwoorden komen niet overeen. Opnieuw proberen?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_SUCCESS</source>
        <translation>Instellingenvergrendeling geslaagd</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SUCCESS</source>
        <translation>Wachtwoord ingesteld</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK_SUCCESS</source>
        <translation>Instellingenvergrendeling uitgeschakeld</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_FAILED</source>
        <translation>Instellingenvergrendeling mislukt</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED</source>
        <translation>Onjuist wachtwoord, instellingenvergrendeling kon niet worden uitgeschakeld.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_LOCK_FAILED</source>
        <translation>Onjuist wachtwoord, wachtwoord kon niet worden bijgewerkt.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED</source>
        <translation>Bijwerken van instellingenvergrendeling mislukt</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_WRITING</source>
        <translation>Instellingenvergrendeling wordt bijgewerkt…</translation>
    </message>
</context>
</TS>
