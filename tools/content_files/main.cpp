// Usage: content_files
// Writes one relative PNG path per line to standard output: every decoration
// sprite, pack texture and underwater frame the game loads at start-up.
#include <cstdio>

#include "content/catalogue/external_art_files.h"

int main() {
    for (std::string_view path : vantrel::ExternalArtFiles()) {
        std::fwrite(path.data(), 1, path.size(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
