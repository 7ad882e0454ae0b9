<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Pobieranie...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Bieżący postęp:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Ponów</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Instalowanie…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Aktualizacja oprogramowania nie powiodła się.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Parowanie nie powiodło się</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Pobieranie nie powiodło się</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Sprawdź, czy urządzenie Velmo jest gotowe do połączenia. Jeśli nadal nie można nawiązać połączenia, sparuj ponownie urządzenie %1.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Twoje oprogramowanie jest niezgodne z tym urządzeniem Velmo.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Spróbuj ponownie, gdy będziesz mieć dostęp do Internetu.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Sparuj ponownie</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Wyszukiwanie i łączenie...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Wybierz właściwą sieć, aby połączyć się ponownie.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Skanuj</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Zabezpieczona przez WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Zabezpieczona przez WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Zabezpieczona przez WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Zabezpieczona przez WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Zabezpieczona przez WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Zabezpieczona przez WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Zabezpieczona przez WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Konfiguracja ręczna</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Brak</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>SSID sieci</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Zabezpieczenia</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>Adres IP</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Wymagane informacje</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Wprowadź hasło sieci Wi-Fi „%1”</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Sieć Wi-Fi „%1” wymaga uwierzytelniania korporacyjnego %2 metodą EAP-PEAP. Wprowadź swoje poświadczenia zabezpieczeń.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Wybrano otwartą sieć Wi-Fi „%1”.</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Wprowadź adres IP docelowego urządzenia Velmo</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>IP urządzenia</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Hasło</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>pokaż hasło</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Skanuj ponownie</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Zastosuj</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>Maksymalna długość SSID to 32 znaki.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID jest za długi.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID nie może być pusty.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Nieprawidłowe hasło.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Nieprawidłowy adres IP.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Pobieranie pakietu…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Urządzenie %1 mogło się przegrzać lub napotkać nieznany błąd. Odłącz je, odczekaj 5 minut, podłącz ponownie i spróbuj jeszcze raz.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Wymagany sterownik</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Urządzenie %1 wymaga do działania specjalnego sterownika. Zainstaluj sterownik, aby kontynuować.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Urządzenie %1 wymaga do działania specjalnego sterownika. Pobierz i zainstaluj sterownik, aby kontynuować.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Pobierz</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Zainstaluj</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Wprowadź hasło, aby kontynuować</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Nieprawidłowe hasło. Spróbować ponownie?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Nie udało się połączyć</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Niezgodne oprogramowanie.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Zapisywanie...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Uruchom aplikację</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Nazwa użytkownika</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Nieprawidłowa nazwa użytkownika.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Za chwilę Cię połączymy!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Wczytywanie pakietu KestroZive przy pierwszym użyciu</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Trwa to zbyt długo?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Spróbuj wczytać z lokalnego urządzenia Velmo</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Wersja</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Wersja oprogramowania układowego %1</translation>
    </message>
</context>
</TS>
