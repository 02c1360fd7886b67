// The one translation unit that compiles stb's image writer (for every PNG the engine writes).
// It comes from the system's headers, so the project's warning flags do not apply to its body.
#include <cstdlib>
#include <new>

namespace {
// stb's image writer grows its buffers without looking at what realloc returns, and writes on
// past their end once memory runs out (a picture of the error screen after the lawn took it all
// corrupted the heap). Here an allocation that fails throws instead; EncodePng says so.
void* StbWriteMalloc(std::size_t size) {
    void* p = std::malloc(size);
    if (!p && size > 0) throw std::bad_alloc();
    return p;
}
void* StbWriteRealloc(void* old, std::size_t size) {
    void* p = std::realloc(old, size);
    if (!p && size > 0) throw std::bad_alloc();
    return p;
}
} // namespace

#define STBIW_MALLOC(size) StbWriteMalloc(size)
#define STBIW_REALLOC(p, size) StbWriteRealloc(p, size)
#define STBIW_FREE(p) std::free(p)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
