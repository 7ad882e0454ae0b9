<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da_DK" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Downloader...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Aktuel status:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Afslut</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Prøv igen</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Installerer…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Softwareopdateringen mislykkedes.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Parring mislykkedes</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Download mislykkedes</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Kontrollér, at Velmo-enheden er klar til at oprette forbindelse. Hvis du stadig ikke kan oprette forbindelse, skal du parre %1 igen.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Din software er ikke kompatibel med denne Velmo-enhed.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Prøv igen, når du har adgang til internettet.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Par igen</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Søger og opretter forbindelse...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Vælg det rigtige netværk for at oprette forbindelse igen.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Tilføj</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Gem</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Sikret med WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Sikret med WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Sikret med WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Sikret med WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Sikret med WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Sikret med WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Sikret med WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Manuel konfiguration</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Ingen</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>Netværks-SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Sikkerhed</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP-adresse</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Påkrævede oplysninger</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Indtast adgangskoden til Wi-Fi-netværket "%1"</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Wi-Fi-netværket "%1" kræver %2 Enterprise-godkendelse via EAP-PEAP-metoden. Indtast dine sikkerhedsoplysninger.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Du har valgt det åbne Wi-Fi-netværk "%1".</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Indtast IP-adressen på den ønskede Velmo-enhed</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>Enheds-IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Adgangskode</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>vis adgangskode</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Scan igen</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Anvend</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>SSID må højst være på 32 tegn.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID er for langt.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID må ikke være tomt.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Ugyldig adgangskode.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Ugyldig IP-adresse.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Luk</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Downloader pakke…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Enheden %1 er muligvis blevet overophedet eller er stødt på en ukendt fejl. Tag den ud, vent 5 minutter, sæt den i igen, og prøv igen.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Driver påkrævet</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Enheden %1 kræver en bestemt driver for at fungere. Installer driveren for at fortsætte.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Enheden %1 kræver en bestemt driver for at fungere. Download og installer driveren for at fortsætte.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Indtast adgangskode for at fortsætte</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Forkert adgangskode. Vil du prøve igen?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Der kunne ikke oprettes forbindelse</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Inkompatibel software.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Gemmer...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Start program</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Brugernavn</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Ugyldigt brugernavn.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Vi er lige ved at forbinde dig!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Indlæser KestroZive-pakken til første brug</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Tager det for lang tid?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Prøv at indlæse fra din lokale Velmo-enhed</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Firmwareversion for %1</translation>
    </message>
</context>
</TS>
