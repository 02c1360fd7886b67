// The one translation unit that compiles stb's implementations used by the GL backend. They come
// from the system's headers, so the project's warning flags do not apply to their bodies.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
