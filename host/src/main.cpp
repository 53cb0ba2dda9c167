// The reader's entry point: everything happens in the start-up routine.
#include "lib/startup.h"

int main() { lumaroc::run(); }
