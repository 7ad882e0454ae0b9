<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Descargando...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Progreso actual:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Instalando…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Error al actualizar el software.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Error de emparejamiento</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Error en la descarga</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Compruebe que el dispositivo Velmo esté listo para conectarse. Si sigue sin poder conectarse, vuelva a emparejar %1.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Su software no es compatible con este dispositivo Velmo.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Vuelva a intentarlo cuando tenga acceso a Internet.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Emparejar de nuevo</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Buscando y conectando...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Elija la red correcta para volver a conectarse.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Protegida con WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Protegida con WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Protegida con WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Protegida con WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Protegida con WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Protegida con WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Protegida con WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Configuración manual</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>SSID de la red</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Seguridad</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Información obligatoria</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Introduzca la contraseña de la red Wi-Fi "%1"</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>La red Wi-Fi "%1" requiere autenticación empresarial %2 mediante el método EAP-PEAP. Introduzca sus credenciales de seguridad.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Ha seleccionado la red Wi-Fi abierta "%1".</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Introduzca la dirección IP del dispositivo Velmo de destino</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>IP del dispositivo</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>mostrar contraseña</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Volver a buscar</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>La longitud máxima del SSID es 32.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>El SSID es demasiado largo.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>El SSID no puede estar vacío.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Contraseña no válida.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Dirección IP no válida.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Descargando paquete…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>Es posible que el dispositivo %1 se haya sobrecalentado o haya sufrido un error desconocido. Retírelo, espere 5 minutos, vuelva a conectarlo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Controlador necesario</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>El dispositivo %1 necesita un controlador específico para funcionar. Instale el controlador para continuar.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>El dispositivo %1 necesita un controlador específico para funcionar. Descargue e instale el controlador para continuar.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Introduzca la contraseña para continuar</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Contraseña incorrecta. ¿Desea intentarlo de nuevo?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Error al conectar</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Software incompatible.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Guardando...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Iniciar aplicación</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Nombre de usuario</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Nombre de usuario no válido.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>¡Estamos a punto de conectarle!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Cargando el paquete KestroZive para el primer uso</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>¿Tarda demasiado?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Pruebe a cargarlo desde su dispositivo Velmo local</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Versión del firmware de %1</translation>
    </message>
</context>
</TS>
