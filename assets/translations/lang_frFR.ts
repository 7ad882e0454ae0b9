<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>Téléchargement...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>Progression actuelle :</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>Installation…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>Échec de la mise à jour du logiciel.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>Échec de l'appairage</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Vérifiez que l'appareil Velmo est prêt à se connecter. Si la connexion est toujours impossible, veuillez appairer à nouveau %1.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>Votre logiciel n'est pas compatible avec cet appareil Velmo.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>Veuillez réessayer lorsque vous aurez accès à Internet.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>Appairer à nouveau</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>Recherche et connexion...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>Veuillez choisir le bon réseau pour vous reconnecter.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>Sécurisé par WEP</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>Sécurisé par WPA PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>Sécurisé par WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>Sécurisé par WPA / WPA2 PSK</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>Sécurisé par WPA (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>Sécurisé par WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>Sécurisé par WPA / WPA2 (802.1x)</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>Configuration manuelle</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>SSID du réseau</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>Informations requises</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>Saisissez le mot de passe du réseau Wi-Fi « %1 »</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>Le réseau Wi-Fi « %1 » exige une authentification d'entreprise %2 par la méthode EAP-PEAP. Veuillez saisir vos identifiants de sécurité.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>Vous avez sélectionné le réseau Wi-Fi ouvert « %1 ».</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>Saisissez l'adresse IP de l'appareil Velmo souhaité</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>IP de l'appareil</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>afficher le mot de passe</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>Relancer la recherche</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>Le SSID ne peut pas dépasser 32 caractères.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>Le SSID est trop long.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>Le SSID ne peut pas être vide.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>Mot de passe non valide.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>Adresse IP non valide.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>Téléchargement du package…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>L'appareil %1 a peut-être surchauffé ou rencontré une erreur inconnue. Veuillez le retirer, patienter 5 minutes, puis le rebrancher et réessayer.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>Pilote requis</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>L'appareil %1 nécessite un pilote spécifique pour fonctionner. Veuillez installer le pilote pour continuer.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>L'appareil %1 nécessite un pilote spécifique pour fonctionner. Veuillez télécharger et installer le pilote pour continuer.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>Saisissez le mot de passe pour continuer</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>Mot de passe incorrect. Réessayer ?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>Logiciel incompatible.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>Enregistrement...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>Lancer l'application</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>Nom d'utilisateur non valide.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>Nous allons vous connecter dans un instant !</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>Chargement du package KestroZive pour une première utilisation</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>C'est trop long ?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>Essayez de le charger depuis votre appareil Velmo local</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>Version du firmware %1</translation>
    </message>
</context>
</TS>
