<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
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
        <translation>Collegare il cavo USB del Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_DEVICE</source>
        <translation>%1 Kestro trovato.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_MULTI_DEVICE</source>
        <translation>%1 Kestro trovati.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_NO_REMOVE_DEVICE</source>
        <translation>NON rimuovere alcun Kestro durante l&apos;aggiornamento. In caso contrario i Kestro potrebbero danneggiarsi.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNPLUG_ALL_KESTRO</source>
        <translation>Ora è possibile scollegare tutti i Kestro.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_READ_ONLY</source>
        <translation>Questa unità è di sola lettura e non può essere aggiornata. Rivolgersi agli amministratori IT.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_SUCCESS</source>
        <translation>Installazione riuscita</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_PROGRESS</source>
        <translation>Avanzamento attuale:</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_FAILED</source>
        <translation>Aggiornamento del software non riuscito.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCAN</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCANNING</source>
        <translation>Ricerca in corso...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_START</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DOWNLOADING</source>
        <translation>Download in corso...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SW_IS_NEW</source>
        <translation>Il software è aggiornato.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNZIP_STARTING</source>
        <translation>Avvio …</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPGRADE_SUCCESS</source>
        <translation>Aggiornamento completato correttamente.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_VERSION</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_COPYRIGHT_CONTENT</source>
        <translation>Questa app consente di aggiornare il software di più Kestro contemporaneamente.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ALL_IS_NEW</source>
        <translation>Il software è aggiornato.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CANCEL</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SAVE</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_APPLY</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_BACK</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RETRY</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPDATE</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_DEVICE</source>
        <translation>Selezionati: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_MULTI_DEVICE</source>
        <translation>Selezionati: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNSELECT_ALL</source>
        <translation>Deseleziona tutto</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_ALL</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_SETTING_LOCK</source>
        <translation>Blocco impostazioni di più Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK</source>
        <translation>Blocca</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK</source>
        <translation>Sblocca</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Blocco impostazioni %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Blocco impostazioni di più Kestro %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_NAME</source>
        <translation>Kestro Dongle</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DISABLE_PROTECTION</source>
        <translation>Disattiva blocco</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENABLE_PROTECTION</source>
        <translation>Attiva blocco</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_TO_CONTINUE</source>
        <translation>Immettere la password per continuare</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE</source>
        <translation>Immettere le password dei Kestro bloccati</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_HERE</source>
        <translation>Immettere la password qui</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_MULTI_PW_HERE</source>
        <translation>Immettere la %1 password qui</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_WRONG</source>
        <translation>Wrong password. Try again?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PASSWORD</source>
        <translation>Crea una password</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM_PASSWORD</source>
        <translation>Conferma la password</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_WRONG</source>
        <translation>La password deve contenere almeno 8 caratteri, con A-Z, a-z e 0-9.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_NOT_MATCH</source>
        <translation>Le password non corrispondono. Riprovare?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_SUCCESS</source>
        <translation>Blocco impostazioni riuscito</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SUCCESS</source>
        <translation>Password impostata correttamente</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK_SUCCESS</source>
        <translation>Blocco impostazioni disattivato correttamente</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_FAILED</source>
        <translation>Blocco impostazioni non riuscito</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED</source>
        <translation>Password errata, impossibile disattivare il blocco impostazioni.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_LOCK_FAILED</source>
        <translation>Password errata, impossibile aggiornare la password.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED</source>
        <translation>Aggiornamento del blocco impostazioni non riuscito</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_WRITING</source>
        <translation>Aggiornamento del blocco impostazioni…</translation>
    </message>
</context>
</TS>
