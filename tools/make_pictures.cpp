// make_pictures <out-dir> [--mock <file.png>]: writes font.png, graphics.png
// and icon.png into out-dir; with --mock also a sheet of mock screens
// composed from them, for looking at the pictures together.
#include <cstdio>
#include <string>

#include "pictures/mock_screens.h"
#include "pictures/pictures.h"

int main(int argc, char** argv) {
  const bool mock = argc == 4 && std::string(argv[2]) == "--mock";
  if (argc != 2 && !mock) {
    std::fprintf(stderr, "usage: make_pictures <out-dir> [--mock <file.png>]\n");
    return 2;
  }
  std::string error = pic::write_pictures(argv[1]);
  if (error.empty() && mock) error = pic::write_mock_screens(argv[1], argv[3]);
  if (!error.empty()) {
    std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
