// Leak checking under the address sanitizer of the executables that may make a GL context: the
// test binaries, the simulator (screenshots) and the desktop game; mf_sanitizer_defaults adds this
// file to each of them in that build. The system's EGL driver allocates a small block once, on the
// first eglInitialize, and keeps it in its own globals; eglTerminate then unloads the driver, so at
// exit the block is referenced by nothing the leak checker can still see and it reports a leak that
// is neither ours nor real. Its stack (driver code, no frame pointers) ends before any frame a
// suppression could name, so instead libraries stay loaded: the checker then finds the block where
// the driver keeps it.
#if defined(__SANITIZE_ADDRESS__)
#define MOWFORGE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOWFORGE_ASAN 1
#endif
#endif

#ifdef MOWFORGE_ASAN
extern "C" int dlclose(void*) noexcept {
    return 0;
}
#endif
