// Fontconfig, which Qt's font database loads, keeps its configuration caches for the life of the
// process and never frees them; under LeakSanitizer those would fail every test that uses fonts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
