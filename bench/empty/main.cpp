// The baseline of the launch: it loads the libraries that adit loads, and does nothing.
int main() {}
