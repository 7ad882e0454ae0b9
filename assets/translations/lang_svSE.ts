<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Hämtar...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Aktuellt förlopp:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Försök igen</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Installerar…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Programuppdateringen misslyckades.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Parkopplingen misslyckades</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Det gick inte att hämta</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Kontrollera att Velmo-enheten är redo att ansluta. Om det fortfarande inte går att ansluta parkopplar du %1 igen.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Programvaran är inte kompatibel med den här Velmo-enheten.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Försök igen när du har tillgång till internet.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Parkoppla igen</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Söker och ansluter...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Välj rätt nätverk för att ansluta igen.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Lägg till</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Sök</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Skyddat med WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Skyddat med WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Skyddat med WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Skyddat med WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Skyddat med WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Skyddat med WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Skyddat med WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Manuell konfiguration</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Ingen</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>Nätverkets SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Säkerhet</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP-adress</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Obligatorisk information</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Ange lösenordet för wifi-nätverket ”%1”</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Wifi-nätverket ”%1” kräver %2 Enterprise-autentisering via EAP-PEAP. Ange dina inloggningsuppgifter.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Du har valt det öppna wifi-nätverket ”%1”.</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Ange IP-adressen till den avsedda Velmo-enheten</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>Enhetens IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Lösenord</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>visa lösenord</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Sök igen</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Verkställ</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>SSID får vara högst 32 tecken långt.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID är för långt.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID får inte vara tomt.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Ogiltigt lösenord.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Ogiltig IP-adress.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Hämtar paket…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Enheten %1 kan ha överhettats eller stött på ett okänt fel. Ta bort den, vänta i 5 minuter, anslut den igen och försök på nytt.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Drivrutin krävs</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Enheten %1 kräver en särskild drivrutin för att fungera. Installera drivrutinen för att fortsätta.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Enheten %1 kräver en särskild drivrutin för att fungera. Hämta och installera drivrutinen för att fortsätta.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Hämta</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Installera</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Ange lösenord för att fortsätta</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Fel lösenord. Försöka igen?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Det gick inte att ansluta</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Inkompatibel programvara.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Sparar...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Starta program</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Användarnamn</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Ogiltigt användarnamn.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Snart är du ansluten!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Läser in KestroZive-paketet för första användningen</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Tar det för lång tid?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Försök läsa in från din lokala Velmo-enhet</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Firmwareversion för %1</translation>
    </message>
</context>
</TS>
