/*
 * Decides whether each part of a relative path would keep its own name on Windows.
 * windows_entry_name_is_plain() refuses any colon, splits the path at both kinds of slash and
 * stops at the first part that fails. Names are passed as pointer and length and need no
 * terminating null.
 */
#include "windows_file_name.h"

#include <string.h>

/* Kept in capitals, because windows_same_letters() raises only the letters of the name. */
static const char* const gp_aszDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};

/* The numbered ports: COM and LPT followed by one digit, where the superscript digits one to
 * three count as digits (in the Windows-1252 code page and in UTF-8). */
static const char* const gp_aszNumberedDevices[] = {"COM", "LPT"};

static int windows_to_upper(char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

static int windows_same_letters(const char* name, size_t length, const char* device) {
    size_t index;
    /* Equal lengths are required, so "CONSOLE" does not match "CON". */
    if (strlen(device) != length) {
        return 0;
    }
    for (index = 0; index < length; ++index) {
        if (windows_to_upper(name[index]) != device[index]) {
            return 0;
        }
    }
    return 1;
}

static int windows_is_superscript_digit(unsigned char c) {
    return c == 0xB9 || c == 0xB2 || c == 0xB3;
}

static int windows_is_port_number(const char* text, size_t length) {
    /* Plain char may be signed, and bytes such as 0xB9 would then compare as negative. */
    const unsigned char* bytes = (const unsigned char*)text;
    return (length == 1 &&
            ((bytes[0] >= '0' && bytes[0] <= '9') || windows_is_superscript_digit(bytes[0]))) ||
           (length == 2 && bytes[0] == 0xC2 && windows_is_superscript_digit(bytes[1]));
}

static int windows_is_device_name(const char* name, size_t length) {
    size_t index;
    for (index = 0; index < sizeof gp_aszDeviceNames / sizeof gp_aszDeviceNames[0]; ++index) {
        if (windows_same_letters(name, length, gp_aszDeviceNames[index])) {
            return 1;
        }
    }
    for (index = 0; index < sizeof gp_aszNumberedDevices / sizeof gp_aszNumberedDevices[0];
         ++index) {
        /* "COM1" matches; "COM" and "COM10" do not. */
        if (length > 3 && windows_same_letters(name, 3, gp_aszNumberedDevices[index]) &&
            windows_is_port_number(name + 3, length - 3)) {
            return 1;
        }
    }
    return 0;
}

static int windows_name_part_is_plain(const char* part, size_t length) {
    const char* dot;
    size_t base;
    /* "." is the folder itself, on every system. */
    if (length == 0 || (length == 1 && part[0] == '.')) {
        return 1;
    }
    /* This also refuses "..". */
    if (part[length - 1] == '.' || part[length - 1] == ' ') {
        return 0;
    }
    /* The device name counts without its extension and without the spaces before it. */
    dot = memchr(part, '.', length);
    base = dot != NULL ? (size_t)(dot - part) : length;
    /* "nul .txt" has its dot at 4; dropping the space leaves "nul", a device. */
    while (base > 0 && part[base - 1] == ' ') {
        --base;
    }
    return !windows_is_device_name(part, base);
}

int windows_entry_name_is_plain(const char* name, size_t length) {
    size_t start = 0;
    size_t end;
    if (memchr(name, ':', length) != NULL) {
        return 0;
    }
    /* `<=` also checks the empty part after a final slash. */
    while (start <= length) {
        for (end = start; end < length && name[end] != '/' && name[end] != '\\'; ++end) {
        }
        if (!windows_name_part_is_plain(name + start, end - start)) {
            return 0;
        }
        start = end + 1;
    }
    return 1;
}
