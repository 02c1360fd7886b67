// The one translation unit that compiles stb's font rasteriser used by the GL backend (its image
// writer is the engine's image module's). It comes from the system's headers, so the project's
// warning flags do not apply to its body.
#define STB_TRUETYPE_IMPLEMENTATION
#include <cstdlib>
#include <stb/stb_truetype.h>
