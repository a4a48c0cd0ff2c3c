// The game executable. Opens the window and runs the frame loop.
int main() { return 0; }
