<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Download in corso...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Avanzamento attuale:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Installazione in corso…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Aggiornamento del software non riuscito.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Associazione non riuscita</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Download non riuscito</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Verifica che il dispositivo Velmo sia pronto per la connessione. Se ancora non riesci a connetterti, associa di nuovo %1.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Il software in uso non è compatibile con questo dispositivo Velmo.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Riprova quando avrai accesso a Internet.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Associa di nuovo</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Ricerca e connessione in corso...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Scegli la rete corretta per connetterti di nuovo.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Protetta con WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Protetta con WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Protetta con WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Protetta con WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Protetta con WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Protetta con WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Protetta con WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Configurazione manuale</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>SSID di rete</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Sicurezza</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Informazioni richieste</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Inserisci la password della rete Wi-Fi "%1"</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>La rete Wi-Fi "%1" richiede l'autenticazione aziendale %2 tramite il metodo EAP-PEAP. Inserisci le tue credenziali di sicurezza.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Hai selezionato la rete Wi-Fi aperta "%1".</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Inserisci l'indirizzo IP del dispositivo Velmo desiderato</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>IP dispositivo</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>mostra password</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Ripeti ricerca</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>La lunghezza massima dell'SSID è 32.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>L'SSID è troppo lungo.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>L'SSID non può essere vuoto.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Password non valida.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Indirizzo IP non valido.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Download del pacchetto in corso…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Il dispositivo %1 potrebbe essersi surriscaldato o aver riscontrato un errore sconosciuto. Rimuovilo, attendi 5 minuti, ricollegalo e riprova.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Driver richiesto</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Il dispositivo %1 richiede un driver specifico per funzionare. Installa il driver per continuare.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Il dispositivo %1 richiede un driver specifico per funzionare. Scarica e installa il driver per continuare.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Installa</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Inserisci la password per continuare</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Password errata. Riprovare?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Connessione non riuscita</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Software non compatibile.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Salvataggio in corso...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Avvia applicazione</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Nome utente</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Nome utente non valido.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Stiamo per connetterti!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Caricamento del pacchetto KestroZive per il primo utilizzo</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Ci vuole troppo tempo?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Prova a caricarlo dal dispositivo Velmo locale</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Versione firmware di %1</translation>
    </message>
</context>
</TS>
