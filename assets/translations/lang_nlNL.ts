<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Downloaden...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Huidige voortgang:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Opnieuw proberen</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Installeren…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Software-update mislukt.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Koppelen mislukt</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Downloaden mislukt</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Controleer of het Velmo-apparaat klaar is om verbinding te maken. Als je nog steeds geen verbinding kunt maken, koppel %1 dan opnieuw.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Je software is niet compatibel met dit Velmo-apparaat.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Probeer het opnieuw wanneer je toegang tot internet hebt.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Opnieuw koppelen</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Zoeken en verbinden...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Kies het juiste netwerk om opnieuw verbinding te maken.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Toevoegen</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Beveiligd met WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Beveiligd met WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Beveiligd met WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Beveiligd met WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Beveiligd met WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Beveiligd met WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Beveiligd met WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Handmatige configuratie</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>Netwerk-SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Beveiliging</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP-adres</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Vereiste gegevens</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Voer het wachtwoord in van wifi-netwerk "%1"</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Wifi-netwerk "%1" vereist %2 Enterprise-verificatie via de EAP-PEAP-methode. Voer je beveiligingsgegevens in.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Je hebt het open wifi-netwerk "%1" geselecteerd.</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Voer het IP-adres in van het gewenste Velmo-apparaat</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>Apparaat-IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>wachtwoord tonen</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Opnieuw scannen</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Toepassen</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>De SSID mag maximaal 32 tekens lang zijn.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>De SSID is te lang.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>De SSID mag niet leeg zijn.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Ongeldig wachtwoord.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Ongeldig IP-adres.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Pakket downloaden…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Het apparaat %1 is mogelijk oververhit of heeft een onbekende fout ondervonden. Verwijder het, wacht 5 minuten, sluit het opnieuw aan en probeer het nogmaals.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Stuurprogramma vereist</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Het apparaat %1 heeft een specifiek stuurprogramma nodig om te werken. Installeer het stuurprogramma om door te gaan.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Het apparaat %1 heeft een specifiek stuurprogramma nodig om te werken. Download en installeer het stuurprogramma om door te gaan.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Downloaden</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Installeren</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Voer het wachtwoord in om door te gaan</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Onjuist wachtwoord. Opnieuw proberen?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Verbinding mislukt</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Incompatibele software.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Opslaan...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Applicatie starten</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Gebruikersnaam</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Ongeldige gebruikersnaam.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>We gaan je zo verbinden!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>KestroZive-pakket laden voor het eerste gebruik</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Duurt het te lang?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Probeer te laden vanaf je lokale Velmo-apparaat</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Versie</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Firmwareversie van %1</translation>
    </message>
</context>
</TS>
