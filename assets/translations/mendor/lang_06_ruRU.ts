<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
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
        <translation>Подключите USB-кабель Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_DEVICE</source>
        <translation>Найдено Kestro: %1.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_MULTI_DEVICE</source>
        <translation>Найдено Kestro: %1.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_NO_REMOVE_DEVICE</source>
        <translation>НЕ отключайте устройства Kestro во время обновления. Иначе устройства Kestro могут быть повреждены.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNPLUG_ALL_KESTRO</source>
        <translation>Теперь можно отключить все устройства Kestro.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_READ_ONLY</source>
        <translation>Это устройство доступно только для чтения и не может быть обновлено. Обратитесь к ИТ-администраторам.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_SUCCESS</source>
        <translation>Установка выполнена</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_PROGRESS</source>
        <translation>Текущий ход выполнения:</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_FAILED</source>
        <translation>Не удалось обновить программное обеспечение.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCAN</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCANNING</source>
        <translation>Идет поиск...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_START</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DOWNLOADING</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SW_IS_NEW</source>
        <translation>Установлена последняя версия.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNZIP_STARTING</source>
        <translation>Запуск …</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPGRADE_SUCCESS</source>
        <translation>Обновление успешно завершено.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_VERSION</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_COPYRIGHT_CONTENT</source>
        <translation>Это приложение позволяет обновлять программное обеспечение нескольких устройств Kestro одновременно.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ALL_IS_NEW</source>
        <translation>Ваше программное обеспечение обновлено.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CANCEL</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SAVE</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_APPLY</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_BACK</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RETRY</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPDATE</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_DEVICE</source>
        <translation>Выбрано: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_MULTI_DEVICE</source>
        <translation>Выбрано: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNSELECT_ALL</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_ALL</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_SETTING_LOCK</source>
        <translation>Блокировка настроек нескольких Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK</source>
        <translation>Заблокировать</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Блокировка настроек %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Блокировка настроек нескольких Kestro %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_NAME</source>
        <translation>Kestro Dongle</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DISABLE_PROTECTION</source>
        <translation>Отключить блокировку</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENABLE_PROTECTION</source>
        <translation>Включить блокировку</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_TO_CONTINUE</source>
        <translation>Введите пароль, чтобы продолжить</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE</source>
        <translation>Введите пароли заблокированных устройств Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_HERE</source>
        <translation>Введите пароль</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_MULTI_PW_HERE</source>
        <translation>Введите %1 пароль</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_WRONG</source>
        <translation>Wrong password. Try again?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PASSWORD</source>
        <translation>Создайте пароль</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM_PASSWORD</source>
        <translation>Подтвердите пароль</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_WRONG</source>
        <translation>Пароль должен содержать не менее 8 символов, включая A-Z, a-z и 0-9.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_NOT_MATCH</source>
        <translation>Пароли не совпадают. Повторить?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_SUCCESS</source>
        <translation>Блокировка настроек выполнена</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SUCCESS</source>
        <translation>Пароль успешно задан</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK_SUCCESS</source>
        <translation>Блокировка настроек успешно отключена</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_FAILED</source>
        <translation>Не удалось заблокировать настройки</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED</source>
        <translation>Неверный пароль, не удалось отключить блокировку настроек.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_LOCK_FAILED</source>
        <translation>Неверный пароль, не удалось обновить пароль.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED</source>
        <translation>Не удалось обновить блокировку настроек</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_WRITING</source>
        <translation>Обновление блокировки настроек…</translation>
    </message>
</context>
</TS>
