/* The C library's random numbers for the programs the data generators run (external.py preloads
 * this into each of them).
 *
 * espeak-ng draws the breath noise of its voice variants from rand(), and other speech tools draw
 * from rand() or random() too, so their output follows whatever state that shared sequence is in.
 * Here every process gets one fixed sequence from its start: rand() and random() give the
 * sequence the C library gives when it is seeded with 1 (its documented default, and what the
 * tools saw when nothing disturbed them, so the data files keep their bytes), and srand() or
 * srandom() with any seed start it afresh, so that a tool seeding from the clock changes
 * nothing either. */
#include <stdint.h>
#include <stdlib.h>

/* The C library's additive feedback generator: r[i] = r[i - 31] + r[i - 3], its table filled
 * from the seed by the Lehmer generator 16807 * x mod (2^31 - 1), the first 310 values
 * skipped, and each value given shifted right by one. */
enum { DEGREE = 31, SEPARATION = 3, SKIPPED = 310 };

static uint32_t table[DEGREE];
static int front, rear;
static int seeded;

static uint32_t next(void) {
    table[front] += table[rear];
    uint32_t value = table[front] >> 1;
    front = (front + 1) % DEGREE;
    rear = (rear + 1) % DEGREE;
    return value;
}

static void start(void) {
    int32_t word = 1;
    table[0] = (uint32_t)word;
    for (int i = 1; i < DEGREE; i++) {
        int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        table[i] = (uint32_t)word;
    }
    front = SEPARATION;
    rear = 0;
    for (int i = 0; i < SKIPPED; i++)
        next();
    seeded = 1;
}

long random(void) {
    if (!seeded) start();
    return (long)next();
}

int rand(void) {
    return (int)random();
}

void srandom(unsigned int seed) {
    (void)seed;
    start();
}

void srand(unsigned int seed) {
    srandom(seed);
}
