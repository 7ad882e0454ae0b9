// On Windows this header makes DEFINE_GUID define the interface class GUIDs in the including
// file. The stand-in defines its GUIDs once in its library, so here it only keeps the include
// lines of the calling code the same.
#pragma once
