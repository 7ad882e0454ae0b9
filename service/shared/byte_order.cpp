/*
 * Converts 16- and 32-bit unsigned values to and from bytes in a stated order, big or little
 * endian. Shifts and arithmetic on single bytes make the result independent of the host's byte
 * order and of pointer alignment. Callers must supply two or four accessible bytes, as nothing is
 * checked.
 */
#include "util/zd_util.h"

extern "C" void zd_Util_ConvertShortToBytesBigEndian(uint16_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

extern "C" void zd_Util_ConvertIntToBytesBigEndian(uint32_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

extern "C" uint16_t zd_Util_ConvertBytesBigEndianToUnsignedShort(const uint8_t* p) {
    // Bytes 0x12 and 0x34 give 18 * 256 + 52 = 4660, which is 0x1234.
    return static_cast<uint16_t>(p[0] * 256 + p[1]);
}

extern "C" uint32_t zd_Util_ConvertBytesBigEndianToUnsignedInt(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, 0x80 shifted by 24 would reach the
    // sign bit.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

extern "C" void zd_Util_ConvertShortToBytesLittleEndian(uint16_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

extern "C" void zd_Util_ConvertIntToBytesLittleEndian(uint32_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

extern "C" uint32_t zd_Util_ConvertBytesLittleEndianToUnsignedInt(const uint8_t* p) {
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
