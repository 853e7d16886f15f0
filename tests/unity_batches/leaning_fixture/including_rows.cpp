/*
 * Prints one fixed line and brings in cstdio for its batch-mate.
 */
#include <cstdio>

void print_including_rows() { std::printf("including 3\n"); }
