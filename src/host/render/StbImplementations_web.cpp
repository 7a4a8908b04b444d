// The desktop links Debian's stb library, which holds these implementations; the web build
// compiles them from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_PERLIN_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_perlin.h>
#include <stb_truetype.h>
// Without STB_VORBIS_HEADER_ONLY the header is the decoder itself.
#include <stb_vorbis.h>
