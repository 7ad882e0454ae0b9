/* LeakSanitizer settings of the host program in the sanitizer builds. At exit the library's
 * threads still run; scanning their thread-local storage, which holds blocks of libraries loaded
 * with dlopen (the macOS stand-in's per-thread run loops), crashes this toolchain's leak checker.
 * The host is therefore checked without using thread-local storage as roots, and the C runtime's
 * per-thread destructor records, which only thread-local storage refers to, are not leaks. */
const char* __lsan_default_options(void) {
    return "use_tls=0";
}

const char* __lsan_default_suppressions(void) {
    return "leak:__cxa_thread_atexit_impl\n";
}
