// Returns zero and does nothing else, taking no input.
int Placeholder() { return 0; }
