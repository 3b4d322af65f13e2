// The plug-in executable that the host CLI starts once per command.
int main() { return 0; }
