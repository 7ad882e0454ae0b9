// Names of the registry planes and of common registry keys.
#pragma once

#define kIOServicePlane "IOService"
