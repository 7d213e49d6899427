// Returns the constant 1 and reads or changes no state.
int FoundationSmoke() { return 1; }
