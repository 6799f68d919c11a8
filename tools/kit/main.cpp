// kitgen <data folder> <output folder> <stamp file>
// Makes the placeholder kit from the text sources of data/kit (Kit.h); the
// pack step lays the output over data/.
#include "Kit.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data folder> <output folder> <stamp file>\n", argv[0]);
        return 2;
    }
    Kit::Made made;
    std::string error;
    if (!Kit::Generate(argv[1], argv[2], made, error)) {
        std::fprintf(stderr, "kitgen: %s\n", error.c_str());
        return 1;
    }
    std::ofstream(argv[3], std::ios::trunc) << made.files << " files\n";
    std::printf("kitgen: %d files in %s\n", made.files, argv[2]);
    return 0;
}
