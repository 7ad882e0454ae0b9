// Registry keys of objects that have a BSD device.
#pragma once

#define kIOBSDNameKey "BSD Name"
