<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Wird heruntergeladen...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Aktueller Fortschritt:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Wird installiert…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Softwareaktualisierung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Kopplung fehlgeschlagen</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Prüfen Sie, ob das Velmo-Gerät verbindungsbereit ist. Wenn weiterhin keine Verbindung möglich ist, koppeln Sie %1 bitte erneut.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Ihre Software ist mit diesem Velmo-Gerät nicht kompatibel.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Bitte versuchen Sie es erneut, sobald Sie Zugang zum Internet haben.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Erneut koppeln</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Suchen und verbinden...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Bitte wählen Sie das richtige Netzwerk, um die Verbindung erneut herzustellen.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Gesichert mit WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Gesichert mit WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Gesichert mit WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Gesichert mit WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Gesichert mit WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Gesichert mit WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Gesichert mit WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Manuelle Konfiguration</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>Netzwerk-SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Erforderliche Angaben</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Geben Sie das Passwort des WLAN-Netzwerks „%1“ ein</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Das WLAN-Netzwerk „%1“ erfordert eine %2-Enterprise-Authentifizierung über die Methode EAP-PEAP. Bitte geben Sie Ihre Anmeldedaten ein.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Sie haben das offene WLAN-Netzwerk „%1“ ausgewählt.</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Geben Sie die IP-Adresse des gewünschten Velmo-Geräts ein</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>Geräte-IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>Die SSID darf höchstens 32 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>Die SSID ist zu lang.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>Die SSID darf nicht leer sein.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Ungültiges Passwort.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Ungültige IP-Adresse.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Paket wird heruntergeladen…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Das Gerät %1 ist möglicherweise überhitzt oder auf einen unbekannten Fehler gestoßen. Bitte entfernen Sie es, warten Sie 5 Minuten, stecken Sie es dann wieder ein und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Treiber erforderlich</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Das Gerät %1 benötigt für den Betrieb einen speziellen Treiber. Bitte installieren Sie den Treiber, um fortzufahren.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Das Gerät %1 benötigt für den Betrieb einen speziellen Treiber. Bitte laden Sie den Treiber herunter und installieren Sie ihn, um fortzufahren.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Zum Fortfahren Passwort eingeben</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Falsches Passwort. Erneut versuchen?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Inkompatible Software.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Wird gespeichert...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Anwendung starten</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Ungültiger Benutzername.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Gleich sind Sie verbunden!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>KestroZive-Paket wird für die erste Verwendung geladen</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Dauert es zu lange?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Versuchen Sie, vom lokalen Velmo-Gerät zu laden</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>%1-Firmwareversion</translation>
    </message>
</context>
</TS>
