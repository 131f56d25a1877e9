// Entry point. The application object comes with the window; until then, start and leave.
int main() { return 0; }
