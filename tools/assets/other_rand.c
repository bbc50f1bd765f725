/* Another sequence of the C library's random numbers, for check_random.py: rand() and random()
 * give a xorshift sequence instead of the C library's, and srand() or srandom() seed it. A tool
 * that drew from the C library's numbers gives other bytes with this preloaded. */
#include <stdint.h>
#include <stdlib.h>

static uint32_t state = 2463534242u;

long random(void) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (long)(state >> 1);
}

int rand(void) {
    return (int)random();
}

void srandom(unsigned int seed) {
    state = seed ? seed : 2463534242u;
}

void srand(unsigned int seed) {
    srandom(seed);
}
