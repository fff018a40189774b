/* The start-up floor: a program that only prints a line. */
#include <stdio.h>

int main(void) {
  puts("floor");
  return 0;
}
