// Writes the PNG fuzz target's seeds into the folder named on the command
// line: small pictures of one to four channels.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const int sizes[][2] = {{1, 1}, {4, 3}, {17, 5}};
    for (int channels = 1; channels <= 4; ++channels) {
        for (const auto& size : sizes) {
            const int width = size[0];
            const int height = size[1];
            std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels));
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + channels);
            const std::string name = std::to_string(width) + "x" + std::to_string(height) + "_" +
                                     std::to_string(channels) + ".png";
            if (stbi_write_png((folder / name).c_str(), width, height, channels, pixels.data(), width * channels) == 0) {
                return 1;
            }
        }
    }
    return 0;
}
