<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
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
        <translation>Conecte el cable USB del Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_DEVICE</source>
        <translation>%1 Kestro encontrado.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_FIND_MULTI_DEVICE</source>
        <translation>%1 Kestros encontrados.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_NO_REMOVE_DEVICE</source>
        <translation>NO retire ninguna unidad Kestro durante la actualización. De lo contrario, las unidades Kestro podrían dañarse.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNPLUG_ALL_KESTRO</source>
        <translation>Ya puede desconectar todas las unidades Kestro.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_READ_ONLY</source>
        <translation>Esta unidad es de solo lectura y no se puede actualizar. Póngase en contacto con sus administradores de TI.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_SUCCESS</source>
        <translation>Instalación correcta</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_PROGRESS</source>
        <translation>Progreso actual:</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_INSTALL_FAILED</source>
        <translation>Error al actualizar el software.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCAN</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SCANNING</source>
        <translation>Buscando...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_START</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DOWNLOADING</source>
        <translation>Descargando...</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SW_IS_NEW</source>
        <translation>Está actualizado.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNZIP_STARTING</source>
        <translation>Iniciando …</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPGRADE_SUCCESS</source>
        <translation>Actualización completada correctamente.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_VERSION</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_COPYRIGHT_CONTENT</source>
        <translation>Esta aplicación le permite actualizar el software de varias unidades Kestro a la vez.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ALL_IS_NEW</source>
        <translation>Su software está actualizado.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CANCEL</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SAVE</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_APPLY</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_BACK</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RETRY</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UPDATE</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_DEVICE</source>
        <translation>Seleccionados: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_MULTI_DEVICE</source>
        <translation>Seleccionados: %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNSELECT_ALL</source>
        <translation>Deseleccionar todo</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SELECT_ALL</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_SETTING_LOCK</source>
        <translation>Bloqueo de ajustes de varios Kestro</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK</source>
        <translation>Desbloquear</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Bloqueo de ajustes de %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_SETTINGS_PROTECTION</source>
        <translation>Bloqueo de ajustes de varios Kestro %1</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_MULTI_KESTRO_NAME</source>
        <translation>Kestro Dongle</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_DISABLE_PROTECTION</source>
        <translation>Desactivar bloqueo</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENABLE_PROTECTION</source>
        <translation>Activar bloqueo</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_TO_CONTINUE</source>
        <translation>Introduzca la contraseña para continuar</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_RE_ENTER_PW_TO_CONTINUE</source>
        <translation>Introduzca las contraseñas de los Kestro bloqueados</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_HERE</source>
        <translation>Introduzca la contraseña aquí</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_MULTI_PW_HERE</source>
        <translation>Introduzca la %1 contraseña aquí</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_ENTER_PW_WRONG</source>
        <translation>Wrong password. Try again?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PASSWORD</source>
        <translation>Cree una contraseña</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CONFIRM_PASSWORD</source>
        <translation>Confirme la contraseña</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_WRONG</source>
        <translation>La contraseña debe tener al menos 8 caracteres y contener A-Z, a-z y 0-9.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_CREATE_PW_NOT_MATCH</source>
        <translation>Las contraseñas no coinciden. ¿Volver a intentarlo?</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_SUCCESS</source>
        <translation>Bloqueo de ajustes correcto</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SUCCESS</source>
        <translation>Contraseña establecida correctamente</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_UNLOCK_SUCCESS</source>
        <translation>Bloqueo de ajustes desactivado correctamente</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_SETTINGS_LOCK_FAILED</source>
        <translation>Error en el bloqueo de ajustes</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_UNLOCK_FAILED</source>
        <translation>Contraseña incorrecta; no se pudo desactivar el bloqueo de ajustes.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_PW_WRONG_LOCK_FAILED</source>
        <translation>Contraseña incorrecta; no se pudo actualizar la contraseña.</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_UPDATE_FAILED</source>
        <translation>Error al actualizar el bloqueo de ajustes</translation>
    </message>
    <message>
        <source>TEXT_STR_ID_LOCK_SETTING_WRITING</source>
        <translation>Actualizando el bloqueo de ajustes…</translation>
    </message>
</context>
</TS>
