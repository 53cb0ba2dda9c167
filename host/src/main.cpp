// The reader's entry point: everything happens in the start-up routine.
#include "app/startup/startup.h"

int main() { lumaroc::run(); }
