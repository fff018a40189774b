#include <cstdio>

int main() {
  std::puts("talvex");
  return 0;
}
