<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Текущий прогресс:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Установка…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Не удалось обновить программное обеспечение.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Ошибка сопряжения</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Не удалось загрузить</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Убедитесь, что устройство Velmo готово к подключению. Если подключиться по-прежнему не удаётся, выполните повторное сопряжение %1.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Ваше программное обеспечение несовместимо с этим устройством Velmo.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Повторите попытку, когда появится доступ к Интернету.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Повторить сопряжение</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Поиск и подключение...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Выберите правильную сеть для повторного подключения.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Защита WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Защита WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Защита WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Защита WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Защита WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Защита WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Защита WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Ручная настройка</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>SSID сети</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Безопасность</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Необходимые сведения</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Введите пароль сети Wi-Fi «%1»</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Сеть Wi-Fi «%1» требует корпоративной аутентификации %2 по методу EAP-PEAP. Введите свои учётные данные.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Вы выбрали открытую сеть Wi-Fi «%1».</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Введите IP-адрес нужного устройства Velmo</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>IP устройства</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>показать пароль</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Повторить поиск</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>Максимальная длина SSID — 32 символа.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>Слишком длинный SSID.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID не может быть пустым.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Недопустимый пароль.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Недопустимый IP-адрес.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Загрузка пакета…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Возможно, устройство %1 перегрелось или в нём произошла неизвестная ошибка. Извлеките его, подождите 5 минут, затем подключите снова и повторите попытку.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Требуется драйвер</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>Для работы устройства %1 требуется специальный драйвер. Чтобы продолжить, установите драйвер.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>Для работы устройства %1 требуется специальный драйвер. Чтобы продолжить, загрузите и установите драйвер.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Введите пароль, чтобы продолжить</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Неверный пароль. Повторить попытку?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Не удалось подключиться</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Несовместимое программное обеспечение.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Сохранение...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Запустить приложение</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Недопустимое имя пользователя.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Сейчас мы вас подключим!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Загрузка пакета KestroZive для первого использования</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>Слишком долго?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Попробуйте загрузить с локального устройства Velmo</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Версия прошивки %1</translation>
    </message>
</context>
</TS>
