// quenlark-cli: the phrase counter without windows.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "quenlark-cli: counting is not available yet\n");
  return 2;
}
