#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ambrix %s\n", AMBRIX_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: ambrix [--version] [--help] [--data DIR]\n");
            return 0;
        }
    }
    std::printf("ambrix %s\n", AMBRIX_VERSION);
    return 0;
}
