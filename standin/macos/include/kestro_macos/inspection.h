// Questions for tests that only a stand-in can answer: how many objects are alive, so that a
// test can prove that code under test released everything it obtained.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// CoreFoundation objects (constants excluded) that have not been released to zero.
long kestro_CFLiveObjectCount(void);
// IOKit object handles that still hold references.
long kestro_IOLiveObjectCount(void);

#ifdef __cplusplus
}
#endif
