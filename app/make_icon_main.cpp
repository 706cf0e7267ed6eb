// jellyglide-icon: writes the application's icon as a PNG, so the package's icon comes from the
// same art code as the game. Usage: jellyglide-icon OUT.png [SIZE]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/content/app_icon.h"
#include "platform/render/png_file.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "%s: the size must be 16 to 1024 pixels\n", argv[0]);
    return 2;
  }
  return jg::WritePng(jg::DrawAppIcon(size), argv[1]) ? 0 : 1;
}
