/*
 * The first differing part decides: {2, 0, 0} against {1, 9, 9} returns 1, as does equality.
 */
#include "util/zd_util.h"

extern "C" int32_t zd_Util_checkIsSupportVersion(const uint32_t a[3], const uint32_t b[3]) {
    for (int part = 0; part < 3; ++part) {
        if (a[part] < b[part]) {
            return 0;
        }
        if (a[part] > b[part]) {
            return 1;
        }
    }
    return 1;
}
