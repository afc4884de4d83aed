// The PNG decoder is compiled here from stb's header rather than taken from
// the system library, so that the sanitizers and the fuzzer see inside it,
// and with every format but PNG left out: nothing else is ever decoded.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
