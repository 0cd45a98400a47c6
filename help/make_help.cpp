// make_help FRONT_END SOURCE OUTPUT: writes the help page of FRONT_END
// ("window" or "page") made of SOURCE (help/help_page.h) to OUTPUT. Run by
// the build; a fault in the source stops it with the fault named.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "help/help_page.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::string_view(argv[1]) != "window" &&
                    std::string_view(argv[1]) != "page")) {
    std::fprintf(stderr, "usage: make_help window|page SOURCE OUTPUT\n");
    return 2;
  }
  const quillmark::FrontEnd front_end = std::string_view(argv[1]) == "window"
                                            ? quillmark::FrontEnd::kWindow
                                            : quillmark::FrontEnd::kPage;
  try {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read it");
    std::stringstream source;
    source << in.rdbuf();
    const std::string page = quillmark::MakeHelpPage(source.str(), front_end);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_help: %s: %s\n", argv[2], error.what());
    return 1;
  }
  return 0;
}
