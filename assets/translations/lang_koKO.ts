<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>CLanguageString</name>
    <message>
        <source>TEXT_DOWNLOADING</source>
        <translation>다운로드 중...</translation>
    </message>
    <message>
        <source>TEXT_CURRENT_PROGRESS</source>
        <translation>현재 진행률:</translation>
    </message>
    <message>
        <source>TEXT_EXIT</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>TEXT_RETRY</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>TEXT_INSTALLING</source>
        <translation>설치 중…</translation>
    </message>
    <message>
        <source>TEXT_INSTALL_FAILED</source>
        <translation>소프트웨어 업데이트에 실패했습니다.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE</source>
        <translation>페어링 실패</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_TITLE_FAILED_TO_DOWNLOAD</source>
        <translation>다운로드 실패</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_INFO</source>
        <translation>Velmo 장치가 연결할 준비가 되었는지 확인하십시오. 그래도 연결할 수 없으면 %1을(를) 다시 페어링하십시오.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_MAPPING</source>
        <translation>사용 중인 소프트웨어가 이 Velmo 장치와 호환되지 않습니다.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_DEVICE_NO_SUPPORT_FILE</source>
        <translation>인터넷에 연결할 수 있을 때 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>TEXT_PAIRING_FAILED_REPAIR</source>
        <translation>다시 페어링</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_WIFI_CONNECTING</source>
        <translation>검색 및 연결 중...</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SSID_LIST_INFO</source>
        <translation>다시 연결할 올바른 네트워크를 선택하십시오.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_ADD</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_SCAN_SCAN</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>TEXT_SAVE</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>TEXT_CANCEL</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>TEXT_WEP_PROTECT</source>
        <translation>WEP로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_WPA_PROTECT</source>
        <translation>WPA PSK로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_WPA2_PROTECT</source>
        <translation>WPA2 PSK로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_PROTECT</source>
        <translation>WPA / WPA2 PSK로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_WPA_802_PROTECT</source>
        <translation>WPA (802.1x)로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_WPA2_802_PROTECT</source>
        <translation>WPA2 (802.1x)로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_WPA_WPA2_802_PROTECT</source>
        <translation>WPA / WPA2 (802.1x)로 보호됨</translation>
    </message>
    <message>
        <source>TEXT_MANUAL_SETTING</source>
        <translation>수동 구성</translation>
    </message>
    <message>
        <source>TEXT_NONE</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>TEXT_NETWORK_SSID</source>
        <translation>네트워크 SSID</translation>
    </message>
    <message>
        <source>TEXT_SECURITY</source>
        <translation>보안</translation>
    </message>
    <message>
        <source>TEXT_IP_ADDRESS</source>
        <translation>IP 주소</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_INFORMATION</source>
        <translation>필수 정보</translation>
    </message>
    <message>
        <source>TEXT_REQUIRED_MSG</source>
        <translation>WiFi 네트워크 "%1"의 암호를 입력하십시오</translation>
    </message>
    <message>
        <source>TEXT_802_REQUIRED_MSG</source>
        <translation>WiFi 네트워크 "%1"에는 EAP-PEAP 방식의 %2 엔터프라이즈 인증이 필요합니다. 보안 자격 증명을 입력하십시오.</translation>
    </message>
    <message>
        <source>TEXT_COMFIRM_IP_ADDRESS</source>
        <translation>개방형 WiFi 네트워크 "%1"을(를) 선택했습니다.</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP_MSG</source>
        <translation>연결할 Velmo 장치의 IP 주소를 입력하십시오</translation>
    </message>
    <message>
        <source>TEXT_DEVICE_IP</source>
        <translation>장치 IP</translation>
    </message>
    <message>
        <source>TEXT_PASSWORD</source>
        <translation>암호</translation>
    </message>
    <message>
        <source>TEXT_SHOW_PASSWORD</source>
        <translation>암호 표시</translation>
    </message>
    <message>
        <source>TEXT_RESCAN</source>
        <translation>다시 검색</translation>
    </message>
    <message>
        <source>TEXT_APPLY</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>TEXT_SSID_OVER_LENGTH_32</source>
        <translation>SSID의 최대 길이는 32자입니다.</translation>
    </message>
    <message>
        <source>TEXT_SSID_TO_LONG</source>
        <translation>SSID가 너무 깁니다.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_SSID</source>
        <translation>SSID는 비워 둘 수 없습니다.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_PASSWORD</source>
        <translation>잘못된 암호입니다.</translation>
    </message>
    <message>
        <source>TEXT_INVALID_IP</source>
        <translation>잘못된 IP 주소입니다.</translation>
    </message>
    <message>
        <source>TEXT_CLOSE</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOADING_PACKAGE</source>
        <translation>패키지 다운로드 중…</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_PORT_FAILED</source>
        <translation>%1이(가) 과열되었거나 알 수 없는 오류가 발생했을 수 있습니다. 장치를 분리하고 5분 동안 기다린 후 다시 연결하여 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_REQUIRE_DRIVER</source>
        <translation>드라이버 필요</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER</source>
        <translation>%1을(를) 작동하려면 전용 드라이버가 필요합니다. 계속하려면 드라이버를 설치하십시오.</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_NO_DRIVER_NO_INSTALL_EXE</source>
        <translation>%1을(를) 작동하려면 전용 드라이버가 필요합니다. 계속하려면 드라이버를 다운로드하여 설치하십시오.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>TEXT_INSTALL</source>
        <translation>설치</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_TITLE</source>
        <translation>계속하려면 암호를 입력하십시오</translation>
    </message>
    <message>
        <source>TEXT_ENTER_PW_ERROR</source>
        <translation>암호가 틀렸습니다. 다시 시도하시겠습니까?</translation>
    </message>
    <message>
        <source>TEXT_OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>TEXT_CONNECT_FAILED</source>
        <translation>연결 실패</translation>
    </message>
    <message>
        <source>TEXT_INCOMPATIBLE_SOFTWARE</source>
        <translation>호환되지 않는 소프트웨어입니다.</translation>
    </message>
    <message>
        <source>TEXT_SAVING</source>
        <translation>저장 중...</translation>
    </message>
    <message>
        <source>TEXT_LAUNCH_APPLICATION</source>
        <translation>응용 프로그램 실행</translation>
    </message>
    <message>
        <source>TEXT_KESTRO_ZIVE_VX30</source>
        <translation>KestroX</translation>
    </message>
    <message>
        <source>TEXT_SECURITY_MODE_USER_NAME</source>
        <translation>사용자 이름</translation>
    </message>
    <message>
        <source>TEXT_INVALID_USER_NAME</source>
        <translation>잘못된 사용자 이름입니다.</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_1</source>
        <translation>곧 연결해 드리겠습니다!</translation>
    </message>
    <message>
        <source>TEXT_DOWNLOAD_INFO_2</source>
        <translation>처음 사용을 위해 KestroZive 패키지를 불러오는 중</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_1</source>
        <translation>너무 오래 걸리나요?</translation>
    </message>
    <message>
        <source>TEXT_CHANGE_DOWNLOAD_TO_DEVICE_2</source>
        <translation>로컬 Velmo 장치에서 불러와 보십시오</translation>
    </message>
    <message>
        <source>TEXT_VERSION</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>TEXT_FIRMWARE_VERSION</source>
        <translation>%1 펌웨어 버전</translation>
    </message>
</context>
</TS>
